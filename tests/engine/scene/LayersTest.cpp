// The project layers and the sorting layers read from the layer config.
#include "engine/scene/Layers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/Harness.h"

namespace vesper {
namespace {

// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// the path is returned. Each call replaces the file of the call before.
std::string writeConfig(const test::TempDir& dir, const std::string& text) {
    const std::string path = dir.file("layers.json");
    std::ofstream(path) << text;
    return path;
}

TEST(Layers, TheGamesConfigGivesProjectAndSortingLayers) {
    test::TestWorld w;
    Layers& l = w->layers();
    EXPECT_EQ(l.find("Ground"), 6);
    EXPECT_FALSE(l.collide(l.find("Bullet"), l.find("Bullet")));
    EXPECT_TRUE(l.collide(l.find("Bullet"), l.find("Ground")));
    EXPECT_EQ(l.sortingLayers().front(), "Background");
    EXPECT_EQ(l.sortingLayers().back(), "Overlay");
    // Sorting layers compare by their index in the config's list, where an earlier name gives a
    // smaller number.
    EXPECT_LT(l.findSortingLayer("Tiles"), l.findSortingLayer("Player"));
    EXPECT_EQ(l.defaultSortingLayer(), l.findSortingLayer("Default"));
}

TEST(Layers, WithoutAConfigOnlyDefaultSorts) {
    Layers l;
    EXPECT_EQ(l.sortingLayers(), std::vector<std::string>{"Default"});
    // Default is the only entry, so its index is 0. An unknown name gives -1 instead.
    EXPECT_EQ(l.defaultSortingLayer(), 0);
    EXPECT_EQ(l.findSortingLayer("Tiles"), -1);
}

TEST(Layers, ABrokenConfigIsOneErrorAndChangesNothing) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Most cases pair a valid "layers" part with a fault further on, so a loader that applied
    // entries as it read them would leave Ground on layer 6 and fail the checks below.
    const Case cases[] = {
        {R"({"layers": {"6": "Ground"}, "sortingLayers": "Tiles"})",
         "sortingLayers: expected a list"},
        {R"({"layers": {"6": "Ground"}, "sortingLayers": ["Tiles", 3]})",
         "sortingLayers[1]: expected a name"},
        {R"({"layers": {"6": "Ground"}, "sortingLayers": ["Default", ""]})",
         "sortingLayers[1]: expected a name"},
        {R"({"layers": {"6": "Ground"}, "sortingLayers": ["Tiles", "Default", "Tiles"]})",
         "sortingLayers[2]: 'Tiles' is listed twice"},
        {R"({"layers": {"6": "Ground"}, "sortingLayers": ["Tiles", "Props"]})",
         "\"Default\" is missing"},
        {R"({"layers": {"6": "Ground"}, "ignoreCollisions": [["Ground", "Nowhere"]]})",
         "ignoreCollisions[0]: expected two known layers"},
        {R"({"layers": {"40": "Ground"}})", "layers: bad entry '40'"},
        {R"({"layers": {"6": "Ground"}, )", "layers.json"},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh object for each case, so the checks compare against the built-in defaults and
        // not against what an earlier case left.
        Layers l;
        std::string error;
        EXPECT_FALSE(l.loadFile(writeConfig(dir, c.text), error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_NE(error.find("layers.json"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        // Nothing of the file was taken.
        EXPECT_EQ(l.find("Ground"), -1);
        // Layer 6 is the number the texts give to Ground; layers collide unless a config says
        // otherwise.
        EXPECT_TRUE(l.collide(6, 6));
        EXPECT_EQ(l.sortingLayers(), std::vector<std::string>{"Default"});
    }
}

TEST(Layers, AWorldWithABrokenConfigReportsItOnceAndDrawsInDefault) {
    test::TempDir assets;
    std::filesystem::create_directories(assets.path() + "/config");
    std::ofstream(assets.path() + "/config/layers.json")
        << R"({"layers": {}, "sortingLayers": ["Tiles"]})";
    // Must exist before the world, because the config is read, and its error logged, while the
    // world is constructed.
    LogCapture log;
    World world(WorldConfig{assets.path()});
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("\"Default\" is missing"));
    EXPECT_EQ(world.layers().sortingLayers(), std::vector<std::string>{"Default"});
}

TEST(Layers, EveryWorldWarnsOnceOfAnUnknownSortingLayer) {
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // A new capture and a new world in each round: the second world must warn again, so the
        // memory of names already reported cannot be shared between worlds.
        LogCapture log;
        World world;
        Layers& l = world.layers();
        EXPECT_EQ(l.resolveSortingLayer("NoSuchSortingLayer"), l.defaultSortingLayer());
        EXPECT_EQ(l.resolveSortingLayer("NoSuchSortingLayer"), l.defaultSortingLayer());
        // This also proves that Effects is a known layer: for an unknown name findSortingLayer()
        // gives -1, while resolveSortingLayer() falls back to the default.
        EXPECT_EQ(l.resolveSortingLayer("Effects"), l.findSortingLayer("Effects"));
        EXPECT_EQ(log.countContaining("sorting layer 'NoSuchSortingLayer' is unknown"), 1);
    }
}

}  // namespace
}  // namespace vesper
