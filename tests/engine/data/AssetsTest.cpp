// Assets are read through SDL_RWops (plain files here, the APK's assets on Android) by paths
// relative to the asset root, which they never leave.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/data/Assets.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

TEST(Assets, ReadsFilesUnderTheRootAndRefusesFoldersAndPathsOutOfIt) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() + "/config/empty");
    // The length is given because a string made from the bare literal would end at the first zero,
    // after five characters. Eight counts the seven written ones and the literal's own closing
    // zero.
    std::ofstream(dir.file("config/a.json"), std::ios::binary) << std::string("{\"x\":\0}", 8);
    std::ofstream(dir.file("config/nothing.txt"));
    // Written before the world is made, which finds the layer without a further call to load it.
    std::ofstream(dir.file("config/layers.json")) << R"({"layers": {"8": "Probe"}})";
    Options o;
    o.assetsDir = dir.path();
    test::TestWorld w(o);
    Assets& assets = w->assets();
    EXPECT_EQ(w->layers().find("Probe"), 8) << "the layer config is read as an asset";

    std::string text, err;
    ASSERT_TRUE(assets.readText("config/a.json", text, err)) << err;
    EXPECT_EQ(text, std::string("{\"x\":\0}", 8)) << "every byte, a zero among them";
    EXPECT_TRUE(assets.exists("config/a.json"));
    EXPECT_TRUE(assets.exists("config/nothing.txt")) << "an empty file is a file";
    // text still holds the eight bytes read above, so the next check also shows that an empty file
    // clears it.
    ASSERT_TRUE(assets.readText("config/nothing.txt", text, err)) << err;
    EXPECT_EQ(text, "");
    EXPECT_FALSE(assets.exists("config/empty")) << "a folder is no asset";
    EXPECT_FALSE(assets.readText("config/empty", text, err));
    EXPECT_FALSE(assets.exists("config/missing.json"));
    EXPECT_FALSE(assets.readText("config/missing.json", text, err));
    EXPECT_EQ(err, "assets/config/missing.json: cannot open the file");
    // The message differs from the one for a missing file: the path itself is refused, not a
    // failed attempt to open it.
    EXPECT_FALSE(assets.readText("../outside.json", text, err));
    EXPECT_EQ(err, "path '../outside.json' leaves the assets folder");
}

}  // namespace
}  // namespace vesper
