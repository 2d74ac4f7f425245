// The lab scene through the real game binary: a turret's bullet hits the hero and the run ends,
// once, though the rest of the burst hits the hero too; then the lab brings the hero back and the
// next life ends the same way.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

TEST(HazardLab, ABulletOnTheHeroFailsTheRunOnceAndTheHeroComesBack) {
    const test::GameRun run = test::runGame("--scene HazardLab --frames 600 --input " +
                                            test::fixturePath("hazard_lab_input.txt"));
    ASSERT_EQ(run.code, 0) << run.log;
    // The run's ends and the returns, in order: each life fails once, then the hero is back.
    std::string order;
    std::istringstream lines(run.log);
    for (std::string line; std::getline(lines, line);) {
        if (line == "info: Failed") order += 'F';
        if (line == "info: LabRestart: the hero is back") order += 'B';
    }
    EXPECT_EQ(order.substr(0, 4), "FBFB") << run.log;
    for (size_t i = 1; i < order.size(); ++i) EXPECT_NE(order[i], order[i - 1]) << order;
    EXPECT_EQ(test::countLines(run.log, "info: Clear"), 0) << run.log;
    EXPECT_EQ(run.log.find("error:"), std::string::npos) << run.log;
}

}  // namespace
}  // namespace vesper
