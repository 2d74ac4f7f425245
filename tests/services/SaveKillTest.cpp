// A process saving the game's values is killed (SIGKILL) at random moments, again and again, on
// one player folder: every value file must hold one whole value each time, never go back to an
// older one, and the next start of the game service must clear what the killed writes left.
// VESPER_KILL_CYCLES sets the number of kills (the soak runs many more).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "services/gameservices/AtomicFile.h"
#include "services/gameservices/LocalGameServices.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

const char* const kNames[] = {
    "BGMVolume", "SFXVolume", "Gold",    "Crystal",   "BT01",       "BT02",      "BT03",
    "BT04",      "BT05",      "BT06",    "Mastery01", "Mastery02",  "Mastery03", "Mastery04",
    "Mastery05", "Mastery06", "DashRed", "DashGreen", "DashYellow", "DashRGB",   "CurrentDash"};

std::string valueText(int round, const std::string& name) {
    return std::to_string(round) + ":" + name + ":" +
           std::string(static_cast<size_t>(round % 97), 'x') + ":end";
}

/// The round a whole value of `name` was written in, or -1 for a torn or foreign text.
int roundOf(const std::string& text, const std::string& name) {
    const size_t colon = text.find(':');
    if (colon == 0 || colon == std::string::npos) return -1;
    int round = 0;
    for (size_t i = 0; i < colon; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        round = round * 10 + (text[i] - '0');
    }
    return text == valueText(round, name) ? round : -1;
}

using vesper::test::readFile;

// The child: a game service saving every value round after round, each round's values written in
// one frame, until it is killed. It tells `ready` when its first round is under way.
[[noreturn]] void saveForever(const std::string& root, int firstRound, int ready) {
    Options o;
    o.dataDir = root;
    o.player = "alice";
    test::TestWorld w(o);
    auto* gs = w->system<LocalGameServices>();
    gs->settings.callbackDelay = 0;
    for (int round = firstRound;; ++round) {
        for (const char* n : kNames) gs->SaveFile(n, valueText(round, n));
        if (round == firstRound) {
            const char byte = 1;
            (void)!write(ready, &byte, 1);
        }
        w.step(1);
    }
}

TEST(SaveKill, AKilledSavingProcessLeavesEveryValueFileWhole) {
    const int cycles = test::killCycles();
    test::TempDir root;
    const std::string folder = root.file("alice");
    std::string error;
    ASSERT_TRUE(files::ensureFolder(folder, error));
    std::map<std::string, int> seen;
    for (const char* n : kNames) {
        ASSERT_TRUE(files::writeAtomically(folder, n, valueText(0, n), error)) << error;
        seen[n] = 0;
    }

    std::mt19937 random(22);
    std::uniform_int_distribution<int> pause(0, 40000);  // microseconds
    int rounds = 1;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        const unsigned pauseMicros = static_cast<unsigned>(pause(random));
        ASSERT_TRUE(test::killWhileSaving(
            [&](int ready) { saveForever(root.path(), rounds, ready); }, pauseMicros))
            << "the saving process ended on its own";
        for (const char* n : kNames) {
            const std::string text = readFile(folder + "/" + n);
            const int round = roundOf(text, n);
            ASSERT_GE(round, 0) << "cycle " << cycle << ": " << n << " holds '" << text << "'";
            ASSERT_GE(round, seen[n]) << "cycle " << cycle << ": " << n << " went back";
            seen[n] = round;
            rounds = std::max(rounds, round + 1);
        }
        rounds += 1000;  // the next process writes rounds that cannot be mistaken for these
    }

    // The next start reads whole values and sweeps every leftover.
    Options o;
    o.dataDir = root.path();
    o.player = "alice";
    test::TestWorld w(o);
    auto* gs = w->system<LocalGameServices>();
    int whole = 0;
    for (const char* n : kNames)
        gs->LoadFile(n, [&, name = std::string(n)](bool ok, const std::string& t) {
            // The start completes a save the last kill cut off: a value may be newer than seen.
            whole += ok && roundOf(t, name) >= seen[name];
        });
    w.stepSeconds(0.3f);
    EXPECT_EQ(whole, static_cast<int>(std::size(kNames)));
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string n = e.path().filename().string();
        EXPECT_TRUE(isValidServiceName(n)) << n << " left behind";
    }
}

}  // namespace
}  // namespace vesper
