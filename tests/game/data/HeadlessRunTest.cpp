// The game run from the command line, headless, keeps its values in the --data-dir folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/reflect/Reflect.h"
#include "tests/support/GameRun.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

namespace fs = std::filesystem;

using vesper::test::readFile;

TEST(HeadlessRun, ValuesLoadFromAndStayInTheDataFolder) {
    // The two folders are kept apart: assets is a small asset tree built by hand, data is what the
    // game gets as --data-dir.
    test::TempDir assets, data;
    const fs::path source = fs::path(VESPER_SOURCE_DIR) / "assets";
    fs::create_directories(assets.file("config"));
    fs::create_directories(assets.file("scenes"));
    // The run gets the repository's own config files, and only the scene below is made up.
    for (const char* f : {"layers.json", "services.json", "stages.json", "skills.json"})
        fs::copy_file(source / "config" / f, assets.file(std::string("config/") + f));
    // The file name is what --scene Saves refers to. The stream is a temporary, so the file is
    // flushed and closed at the end of this statement, before the game starts.
    std::ofstream(assets.file("scenes/Saves.json")) << R"({"objects": [
        {"name": "Store", "components": [{"type": "DataSaver"}]},
        {"name": "Cloud", "components": [{"type": "GoogleCloudSave"}]}]})";
    fs::create_directories(data.file("tester"));
    // Stored values lie at data folder, player, value name, with the bare text as content, so
    // "tester" has to match --player below.
    std::ofstream(data.file("tester/Gold")) << "250";
    // It must load as 65.2374. A parse that stopped at the comma would give 65, far outside the
    // 1e-4 allowed below.
    std::ofstream(data.file("tester/BT01"))
        << "65,2374";  // an old save from a decimal-comma device

    const test::GameRun r =
        test::runGame("--assets " + assets.path() + " --scene Saves --data-dir " + data.path() +
                      " --player tester --difficulty 2 --frames 500 --dump-at 499");
    ASSERT_EQ(r.code, 0) << r.log;
    // Checked first because at() throws when the frame was not dumped, which would lose the log.
    ASSERT_TRUE(r.dumps.count(499)) << r.log;
    const Json* saver = test::dumpedObject(r.dumps.at(499), "Store");
    ASSERT_NE(saver, nullptr) << r.dumps.at(499).dump();
    const Json store = (*saver)["components"]["DataSaver"];
    ASSERT_TRUE(store.is_object()) << saver->dump();
    EXPECT_EQ(store["Gold"], 250);
    EXPECT_NEAR(store["StageBestTime01"].get<double>(), 65.2374, 1e-4);
    EXPECT_EQ(store["CurrentDifficulty"], 2);
    EXPECT_EQ(store["Loaded"], true);
    // No file for this value was put in the folder, so the 1 comes from the game itself.
    EXPECT_EQ(store["currentdash"], 1);

    int files = 0;
    // The iterator does not descend, so a subfolder counts as one entry and fails the check on its
    // type. A leftover temporary file would raise the total.
    for (const auto& e : fs::directory_iterator(data.file("tester"))) {
        ++files;
        EXPECT_TRUE(e.is_regular_file()) << e.path();
    }
    // Two files were there before the run, so at least nineteen were written by it.
    EXPECT_EQ(files, 21) << "one file per value";
    EXPECT_EQ(readFile(data.file("tester/Gold")), "250");
    EXPECT_EQ(readFile(data.file("tester/Mastery01")), "");
}

// A hard clear whose stage best time could not be read (offline, a failing read): the run cannot
// be known to beat the stored best, so the stored best run is left alone.
TEST(HeadlessRun, AClearWhileTheBestTimeDidNotLoadKeepsTheStoredBestRun) {
    test::TempDir data;
    fs::create_directories(data.file("tester"));
    std::ofstream(data.file("tester/BT01")) << "30.5";
    // Plain words rather than a recorded run, so any rewrite of the file shows in the comparison.
    std::ofstream(data.file("tester/BestRun01")) << "the stored best run";
    const test::GameRun r = test::runGame(
        "--scene Stage1 --difficulty 3 --input " + test::fixturePath("stage1_d3.txt") +
        " --frames 2700 --data-dir " + data.path() + " --player tester --service-faults load=fail");
    ASSERT_EQ(r.code, 0) << r.log;
    // Without this the checks below would prove little: a run that never reached the clear would
    // leave both files alone too.
    EXPECT_NE(r.log.find("info: Clear"), std::string::npos) << r.log;
    EXPECT_EQ(readFile(data.file("tester/BestRun01")), "the stored best run");
    EXPECT_EQ(readFile(data.file("tester/BT01")), "30.5");
}

TEST(HeadlessRun, APlayerNameThatIsNotAFolderNameIsRefused) {
    test::TempDir data;
    // One name climbs to the parent, one holds a separator and one holds dots.
    for (const char* bad : {"../escape", "a/b", "name.with.dots"}) {
        const test::GameRun r =
            test::runGame("--frames 1 --data-dir " + data.path() + " --player " + bad);
        EXPECT_EQ(r.code, 2) << bad << ": " << r.log;
        EXPECT_NE(r.log.find("error: --player"), std::string::npos) << r.log;
    }
    // Looked at after all three runs: none may have made even a player's folder here.
    EXPECT_TRUE(fs::is_empty(data.path()));
}

}  // namespace
}  // namespace vesper
