// The lab scene through the real game binary: a turret's bullet hits the hero and the run ends,
// once, though the rest of the burst hits the hero too.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

TEST(HazardLab, ABulletOnTheHeroFailsTheRunOnce) {
    const test::GameRun run = test::runGame("--scene HazardLab --frames 600 --input " +
                                            test::fixturePath("hazard_lab_input.txt"));
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_EQ(test::countLines(run.log, "info: Failed"), 1) << run.log;
    EXPECT_EQ(test::countLines(run.log, "info: Clear"), 0) << run.log;
    EXPECT_EQ(run.log.find("error:"), std::string::npos) << run.log;
}

}  // namespace
}  // namespace vesper
