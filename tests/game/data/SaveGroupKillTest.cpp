// The game's own save groups killed with SIGKILL in the middle, again and again: a process saves
// the shop's, the win's and the mastery screen's groups round after round through the cloud
// records on the real local game service, and is killed at a random moment. After the next start
// has completed what the kill cut off, every group must be whole: its files all from one round,
// and none older than the last group that wrote them. VESPER_KILL_CYCLES sets the number of
// kills (the soak runs at least 300).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <random>

#include "game/data/DataSaver.h"
#include "game/data/GoogleCloudSave.h"
#include "services/gameservices/AtomicFile.h"
#include "services/gameservices/LocalGameServices.h"
#include "services/gameservices/SaveJournal.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

const char* const kDash[] = {"DashRed", "DashGreen", "DashYellow", "DashRGB"};
const char* const kWin[] = {"BT01", "BT02", "BT03", "BT04", "BT05", "BT06", "CurrentDash"};
const char* const kLevels[] = {"Mastery01", "Mastery02", "Mastery03",
                               "Mastery04", "Mastery05", "Mastery06"};

// Round r saves one group: r % 3 == 0 the mastery screen's, 1 the shop's, 2 the win's. Every
// value it writes holds r.
enum Kind { MasteryGroup, ShopGroup, WinGroup };
Kind kindOf(long r) {
    return static_cast<Kind>(r % 3);
}

[[noreturn]] void saveForever(const std::string& root, long firstRound, int ready) {
    Options o;
    o.dataDir = root;
    o.player = "alice";
    test::TestWorld w(o);
    w->system<LocalGameServices>()->settings.callbackDelay = 0;
    w.build(R"({"objects": [
        {"name": "Store", "components": [{"type": "DataSaver"}]},
        {"name": "Cloud", "components": [{"type": "GoogleCloudSave"}]}]})");
    w.step(3);  // the values have loaded: only loaded values are saved
    DataSaver& s = *DataSaver::instance;
    for (long r = firstRound;; ++r) {
        const int v = static_cast<int>(r);
        s.Gold = s.Crystal = v;
        switch (kindOf(r)) {
            case MasteryGroup:
                for (int k = 1; k <= 6; ++k) *s.Mastery(k) = v;
                GoogleCloudSave::instance->MasterySave();
                break;
            case ShopGroup:
                s.DashColorRPurchased = s.DashColorGPurchased = v;
                s.DashColorYPurchased = s.DashColorRGBPurchased = v;
                GoogleCloudSave::instance->ShopSave();
                break;
            case WinGroup:
                s.DashColorRPurchased = s.DashColorGPurchased = v;
                s.DashColorYPurchased = s.DashColorRGBPurchased = v;
                for (int n = 1; n <= 6; ++n) *s.StageBestTime(n) = static_cast<float>(v);
                s.currentdash = v;
                GoogleCloudSave::instance->Save();
                break;
        }
        if (r == firstRound) {
            const char byte = 1;
            (void)!write(ready, &byte, 1);
        }
        w.step(1);
    }
}

long valueOf(const std::string& folder, const char* name) {
    const std::string text = test::readFile(folder + "/" + name);
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' ? v : -1;
}

/// The round all of `names` hold, or -1 when they differ (a torn group).
template <size_t N>
long sameRound(const std::string& folder, const char* const (&names)[N], std::string& why) {
    const long first = valueOf(folder, names[0]);
    for (const char* n : names)
        if (valueOf(folder, n) != first) {
            why += std::string(names[0]) + " " + std::to_string(first) + " but " + n + " " +
                   std::to_string(valueOf(folder, n)) + "; ";
            return -1;
        }
    return first;
}

/// Why the groups in `folder` are not whole (empty when they are): each group's files hold one
/// round, and the group of the newest round (the round "Gold" holds) is wholly there.
std::string tornWhy(const std::string& folder) {
    std::string why;
    const long gold = valueOf(folder, "Gold");
    const long crystal = valueOf(folder, "Crystal");
    const long dash = sameRound(folder, kDash, why);
    const long win = sameRound(folder, kWin, why);
    const long levels = sameRound(folder, kLevels, why);
    if (crystal != gold)
        why += "Gold " + std::to_string(gold) + " but Crystal " + std::to_string(crystal) + "; ";
    const Kind last = kindOf(gold);
    if (last != MasteryGroup && dash != gold) why += "the dash colours are not the newest; ";
    if (last == WinGroup && win != gold) why += "the win's files are not the newest; ";
    if (last == MasteryGroup && levels != gold) why += "the levels are not the newest; ";
    return why;
}

TEST(SaveKill, ShopWinAndMasteryGroupsAreWholeAfterEveryKill) {
    const int cycles = test::killCycles();
    test::TempDir root;
    const std::string folder = root.file("alice");
    std::string error;
    ASSERT_TRUE(files::ensureFolder(folder, error));
    for (const char* n : {"Gold", "Crystal"})
        ASSERT_TRUE(files::writeAtomically(folder, n, "0", error));
    for (const char* n : kDash) ASSERT_TRUE(files::writeAtomically(folder, n, "0", error));
    for (const char* n : kLevels) ASSERT_TRUE(files::writeAtomically(folder, n, "0", error));
    for (const char* n : kWin) ASSERT_TRUE(files::writeAtomically(folder, n, "0", error));

    std::mt19937 random(30);
    std::uniform_int_distribution<int> pause(0, 15000);  // microseconds
    std::map<std::string, long> seen;
    long rounds = 3;
    int torn = 0, rawTorn = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        const unsigned pauseMicros = static_cast<unsigned>(pause(random));
        ASSERT_TRUE(test::killWhileSaving(
            [&](int ready) { saveForever(root.path(), rounds, ready); }, pauseMicros))
            << "the saving process ended on its own";

        // As the kill left the disk (a group may be cut in half here), then as the next start
        // finds it once it has completed or dropped what the kill cut off.
        rawTorn += !tornWhy(folder).empty();
        files::SaveJournal next(folder);
        std::vector<std::string> notes;
        ASSERT_TRUE(next.recover(notes)) << notes.front();
        std::string why = tornWhy(folder);
        const long gold = valueOf(folder, "Gold");
        for (const char* name : {"Gold", "DashRed", "BT01", "Mastery01"}) {
            const long value = valueOf(folder, name);
            if (value < seen[name]) why += std::string(name) + " went back; ";
            seen[name] = std::max(seen[name], value);
        }
        if (!why.empty()) {
            ++torn;
            ADD_FAILURE() << "cycle " << cycle << ": a torn group: " << why;
        }
        rounds = (std::max(rounds, gold + 1) / 3 + 1000) * 3;  // a mastery round starts each cycle
    }
    std::cout << "SaveKill: " << cycles << " kills inside shop, win and mastery saves; " << rawTorn
              << " cut a group in half on the disk, completed by the next start; " << torn
              << " torn groups\n";
    EXPECT_EQ(torn, 0);
}

}  // namespace
}  // namespace vesper
