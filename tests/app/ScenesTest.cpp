// Every scene the game ships loads and plays its first seconds without a warning or an error:
// a broken reference, a missing asset or a misnamed field in any scene or prefab shows here.
// Stages play their first 10 s, past the countdown and into the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

std::vector<std::string> shippedScenes() {
    std::vector<std::string> names;
    const auto dir = std::filesystem::path(VESPER_SOURCE_DIR) / "assets" / "scenes";
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ShippedScene : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedScene, LoadsAndRunsCleanly) {
    test::TestWorld w;
    ASSERT_TRUE(w.loadScene(GetParam()));
    const bool stage = GetParam().rfind("Stage", 0) == 0;
    w.step(stage ? 600 : 200);
    std::string complaints;
    for (const LogLine& l : w.log().lines())
        if (l.level == LogLevel::Warning || l.level == LogLevel::Error) complaints += l.text + "\n";
    EXPECT_EQ(complaints, "");
}

INSTANTIATE_TEST_SUITE_P(Scenes, ShippedScene, ::testing::ValuesIn(shippedScenes()),
                         [](const ::testing::TestParamInfo<std::string>& scene) {
                             return scene.param;
                         });

}  // namespace
}  // namespace vesper
