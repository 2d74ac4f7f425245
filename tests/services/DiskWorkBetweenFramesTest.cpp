// The game service without a disk thread (the browser's way): the same queue, run on the main
// thread at the start of each callback phase, in finishWork and when the service ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "services/gameservices/LocalGameServices.h"
#include "services/gameservices/SaveJournal.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

namespace fs = std::filesystem;
using test::readFile;

Options serviceOptions(const std::string& root, bool diskThread) {
    Options o;
    o.dataDir = root;
    o.player = "alice";
    o.serviceDiskThread = diskThread;
    return o;
}

// Every file of a folder (dot files too) with its text.
std::map<std::string, std::string> folderFiles(const std::string& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out[e.path().filename().string()] = readFile(e.path().string());
    return out;
}

struct Trace {
    std::vector<std::string> callbacks;  // "FRAME what"
    int syncs = 0;
    std::map<std::string, std::string> files;  // after the game ended
};

// A session's requests: reads of missing and saved values, save groups, a lone save, a score,
// a value set aside, a failed save; then saves still queued as the game ends.
Trace play(bool diskThread) {
    test::TempDir dir;
    Trace t;
    {
        test::TestWorld w(serviceOptions(dir.path(), diskThread));
        auto* gs = w->system<LocalGameServices>();
        EXPECT_EQ(gs->diskThread(), diskThread);
        auto note = [&](const std::string& what) {
            t.callbacks.push_back(std::to_string(w->time().frameCount) + " " + what);
        };
        auto load = [&](const std::string& name) {
            gs->LoadFile(name, [&, name](bool ok, const std::string& text) {
                note("load " + name + (ok ? " '" + text + "'" : " failed"));
            });
        };
        auto save = [&](const std::string& name, const std::string& text) {
            gs->SaveFile(name, text,
                         [&, name](bool ok) { note("save " + name + (ok ? "" : " failed")); });
        };
        gs->settings.fault = [](std::string_view call, const std::string& name) {
            return call == "SaveFile" && name == "DashRed" ? ServiceFault{ServiceFault::Fail}
                                                           : ServiceFault{};
        };
        load("Gold");
        {
            SaveGroup together(gs);
            save("Gold", "250");
            save("Crystal", "3");
            save("DashRed", "1");
        }
        save("BT01", "32.450");
        w.step(2);
        load("Gold");
        gs->ReportScore("stage1", 32450, [&](bool ok) { note(ok ? "score" : "score failed"); });
        w.stepSeconds(0.3f);
        std::ofstream(dir.path() + "/alice/BestRun01") << "not a run";
        gs->SetAsideFile("BestRun01");
        {
            SaveGroup together(gs);
            save("Gold", "300");
            save("BT01", "31.900");
        }
        w.stepSeconds(0.3f);
        t.syncs = gs->syncCount();
        save("BT02", "36.100");
        load("BT03");
        save("Crystal", "4");
    }
    // A file set aside is named after the second it was moved: the two runs may fall in
    // different seconds, so its name is compared without the time.
    for (auto& [name, text] : folderFiles(dir.path() + "/alice")) {
        if (name.rfind("BestRun01.", 0) == 0)
            t.files[name.substr(0, name.find('-') + 1) + "TIME"] = "(set aside) " + text;
        else
            t.files[name] = text;
    }
    return t;
}

TEST(DiskWorkBetweenFrames, GivesTheSameCallbacksAtTheSameFramesAndTheSameFilesAsTheWorker) {
    const Trace worker = play(true);
    const Trace between = play(false);
    EXPECT_EQ(between.callbacks, worker.callbacks);
    EXPECT_EQ(between.syncs, worker.syncs) << "two syncs a group either way";
    EXPECT_EQ(between.files, worker.files);
    // What the session must have left, either way: the saves queued at the end are in, the
    // journal is gone, the broken run is kept aside.
    EXPECT_EQ(between.files.at("Gold"), "300");
    EXPECT_EQ(between.files.at("Crystal"), "4");
    EXPECT_EQ(between.files.at("BT02"), "36.100");
    EXPECT_EQ(between.files.count("DashRed"), 0u);
    EXPECT_EQ(between.files.count(files::kJournalName), 0u);
    EXPECT_EQ(between.files.count(files::kExitJournalName), 0u);
    size_t asides = 0;
    for (const auto& [name, text] : between.files) asides += text == "(set aside) not a run";
    EXPECT_EQ(asides, 1u);
    ASSERT_GE(between.callbacks.size(), 6u);
    EXPECT_EQ(between.callbacks[0].substr(between.callbacks[0].find(' ')), " load Gold ''");
    EXPECT_NE(std::find(between.callbacks.begin(), between.callbacks.end(),
                        between.callbacks[0].substr(0, between.callbacks[0].find(' ')) +
                            " save DashRed failed"),
              between.callbacks.end())
        << "a failed file of a group says so in the group's frame";
}

TEST(DiskWorkBetweenFrames, TheDiskIsTouchedInTheNextCallbackPhaseOrWhenTheGameFlushes) {
    test::TempDir dir;
    test::TestWorld w(serviceOptions(dir.path(), false));
    auto* gs = w->system<LocalGameServices>();
    const std::string gold = dir.path() + "/alice/Gold";
    bool saved = false;
    gs->SaveFile("Gold", "250", [&](bool ok) { saved = ok; });
    EXPECT_FALSE(fs::exists(gold)) << "nothing runs inside the request";
    w.step(1);
    EXPECT_EQ(readFile(gold), "250");
    EXPECT_FALSE(saved) << "the callback still keeps its delay";
    w.stepSeconds(0.1f);
    EXPECT_TRUE(saved);
    gs->SaveFile("Gold", "300");
    EXPECT_TRUE(gs->flush(0)) << "the way to the background writes at once";
    EXPECT_EQ(readFile(gold), "300");
}

TEST(DiskWorkBetweenFrames, LeavingSkipsTheReadsAndWritesTheQueuedSavesAsOneGroup) {
    test::TempDir dir;
    int jobs = 0;
    {
        test::TestWorld w(serviceOptions(dir.path(), false));
        auto* gs = w->system<LocalGameServices>();
        gs->settings.beforeDiskWork = [&jobs] { ++jobs; };
        bool called = false;
        for (const char* n : {"BT01", "BT02"})
            gs->LoadFile(n, [&](bool, const std::string&) { called = true; });
        for (int r = 1; r <= 3; ++r) {
            SaveGroup together(gs);
            gs->SaveFile("Gold", "g" + std::to_string(r), [&](bool) { called = true; });
            gs->SaveFile("Crystal", "c" + std::to_string(r));
        }
        gs->SaveFile("BT03", "39.216");
        EXPECT_FALSE(called);
    }
    EXPECT_EQ(jobs, 1) << "one journal for everything queued";
    const auto left = folderFiles(dir.path() + "/alice");
    EXPECT_EQ(left, (std::map<std::string, std::string>{
                        {"Gold", "g3"}, {"Crystal", "c3"}, {"BT03", "39.216"}}));
}

TEST(DiskWorkBetweenFrames, ASecondCopyReadsButNeverWritesAndSaysSo) {
    test::TempDir dir;
    test::TestWorld first(serviceOptions(dir.path(), false));
    auto* gs = first->system<LocalGameServices>();
    gs->SaveFile("Gold", "250");
    ASSERT_TRUE(gs->finishWork());
    test::TestWorld second(serviceOptions(dir.path(), false));
    auto* gs2 = second->system<LocalGameServices>();
    std::string gold = "-";
    int saved = -1;
    gs2->LoadFile("Gold", [&](bool, const std::string& t) { gold = t; });
    gs2->SaveFile("Gold", "999", [&](bool ok) { saved = ok; });
    second.stepSeconds(0.3f);
    EXPECT_EQ(gold, "250");
    EXPECT_EQ(saved, 0);
    EXPECT_TRUE(gs2->readOnly());
    EXPECT_TRUE(second.log().contains("another copy of the game is using the player folder"));
    EXPECT_EQ(readFile(dir.path() + "/alice/Gold"), "250");
}

}  // namespace
}  // namespace vesper
