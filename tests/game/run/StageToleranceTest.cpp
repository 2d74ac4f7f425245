// The beginner's route tolerates timing error: each stage's committed beginner clear
// (tests/fixtures/stageN_d1.txt) is played in ten variants in which every input (a key's press
// with its release, a tap) moves by a seeded random 0 to 2 frames earlier or later, with the
// forgiving jumps off (the default). At least 8 of 10 must still clear stages 1 to 3, at least
// 6 of 10 stages 4 to 6. The variants of a stage run side by side in the shipped binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

constexpr int kVariants = 10;
constexpr int kMaxShift = 2;  // frames

/// A small generator of our own, so that the variants are the same with every standard library.
struct Shifts {
    uint64_t state;
    int next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state >> 33) % (2 * kMaxShift + 1)) - kMaxShift;
    }
};

struct Line {
    int frame;
    std::string rest;  // what follows the frame
};

/// The script with every input moved: a key's release moves with its press.
std::string shifted(const std::string& script, Shifts& shifts) {
    std::vector<Line> lines;
    std::map<std::string, int> held;  // key name -> the shift of its press
    std::istringstream in(script);
    for (std::string text; std::getline(in, text);) {
        if (text.size() < 2 || text[0] != '@') continue;
        const size_t space = text.find(' ');
        if (space == std::string::npos) continue;
        const int frame = std::stoi(text.substr(1, space - 1));
        const std::string rest = text.substr(space + 1);
        std::istringstream words(rest);
        std::string kind, name, state;
        words >> kind >> name >> state;
        int d = 0;
        if (kind == "key" && state == "up" && held.count(name)) {
            d = held[name];
            held.erase(name);
        } else {
            d = shifts.next();
            if (kind == "key" && state == "down") held[name] = d;
        }
        lines.push_back({std::max(0, frame + d), rest});
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.frame < b.frame; });
    std::string out;
    for (const Line& l : lines) out += "@" + std::to_string(l.frame) + " " + l.rest + "\n";
    return out;
}

class StageTolerance : public ::testing::TestWithParam<int> {};

TEST_P(StageTolerance, TheBeginnerClearSurvivesInputsTwoFramesOff) {
    const int stage = GetParam();
    const std::string path = test::fixturePath("stage" + std::to_string(stage) + "_d1.txt");
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    int last = 0;
    {
        std::istringstream lines(text.str());
        for (std::string l; std::getline(lines, l);)
            if (l.size() > 1 && l[0] == '@') last = std::max(last, std::atoi(l.c_str() + 1));
    }
    test::TempDir dir;
    Shifts shifts{static_cast<uint64_t>(stage) * 7919u + 1u};
    std::vector<std::future<test::GameRun>> runs;
    test::TempDir data[kVariants];
    for (int v = 0; v < kVariants; ++v) {
        const std::string variant = dir.path() + "/v" + std::to_string(v) + ".txt";
        std::ofstream(variant) << shifted(text.str(), shifts);
        runs.push_back(test::runGameAsync(
            "--scene Stage" + std::to_string(stage) + " --difficulty 1 --data-dir " +
            data[v].path() + " --input " + variant + " --frames " + std::to_string(last + 600)));
    }
    int cleared = 0;
    std::string outcomes;
    for (auto& r : runs) {
        const test::GameRun run = r.get();
        ASSERT_EQ(run.code, 0) << run.log;
        const bool ok = test::countLines(run.log, "info: Clear") == 1;
        cleared += ok;
        outcomes += ok ? 'o' : 'x';
    }
    const int needed = stage <= 3 ? 8 : 6;
    EXPECT_GE(cleared, needed) << outcomes;
}

INSTANTIATE_TEST_SUITE_P(Stages, StageTolerance, ::testing::Range(1, 7),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return "Stage" + std::to_string(p.param);
                         });

}  // namespace
}  // namespace vesper
