// Save groups through the real local game service and its files: one request and two syncs per
// group, all old or all new after a crash at any point (completed by the next start), hostile
// journals, values too large to be values, and leaving the game with saves still queued.
#include "services/gameservices/SaveJournal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include "services/gameservices/LocalGameServices.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

namespace fs = std::filesystem;
using test::readFile;

// The folder outlives every world opened on it, because `dir` is declared before `w` and so is
// destroyed after it. That lets a second open() stand for the next start of the game on the same
// files. `gs` points into the current world and is stale from w.reset() until open() sets it
// again.
struct GroupFixture : ::testing::Test {
    test::TempDir dir;
    std::unique_ptr<test::TestWorld> w;
    LocalGameServices* gs = nullptr;

    void SetUp() override { open(); }
    void open() {
        // Without this reset the new world would be built before the assignment destroys the old
        // one, and two services would work on one folder.
        w.reset();
        Options o;
        o.dataDir = dir.path();
        o.player = "alice";
        w = std::make_unique<test::TestWorld>(o);
        gs = (*w)->system<LocalGameServices>();
    }
    std::string folder() const { return dir.path() + "/alice"; }
    std::string file(const std::string& name) const { return readFile(folder() + "/" + name); }
    bool exists(const std::string& name) const { return fs::exists(folder() + "/" + name); }
    /// Saves the shop's four files (one group) with texts of round `r`.
    void shop(int r, std::vector<int>* results = nullptr) {
        // The group lasts as long as this object, so it takes in all four saves and ends when
        // shop() returns.
        SaveGroup together(gs);
        // The order matters: the test of a crash between two files expects Gold to be replaced
        // already while DashRGB is still old.
        for (const char* n : {"Gold", "Crystal", "DashRed", "DashRGB"})
            gs->SaveFile(n, n + std::to_string(r), [results](bool ok) {
                // The pointer is copied into the callback, so the caller's vector must live until
                // the answers have arrived.
                if (results) results->push_back(ok);
            });
    }
    void expectRound(int r) {
        for (const char* n : {"Gold", "Crystal", "DashRed", "DashRGB"})
            EXPECT_EQ(file(n), n + std::to_string(r)) << n;
    }
};

TEST_F(GroupFixture, AGroupIsOneRequestWithTwoSyncsAndEveryFileGetsItsCallback) {
    shop(0);
    w->stepSeconds(0.2f);
    // Round 0 is finished by now, so the difference taken below is the cost of round 1 alone.
    const int before = gs->syncCount();
    std::vector<int> results;
    shop(1, &results);
    EXPECT_EQ(gs->pendingCount(), 1u) << "one request for the group";
    w->stepSeconds(0.2f);
    EXPECT_EQ(results, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(gs->syncCount() - before, 2) << "the journal and its folder, nothing per file";
    expectRound(1);
    EXPECT_TRUE(exists(files::kJournalName)) << "kept until the session ends";
    w.reset();
    EXPECT_FALSE(exists(files::kJournalName)) << "a clean exit makes the files last and removes it";
    expectRound(1);
}

// A crash at each point of a group: the next start finds the group all old or all new.
TEST_F(GroupFixture, ACrashAnywhereInAGroupLeavesItAllOldOrAllNewAfterTheNextStart) {
    struct Case {
        const char* name;
        bool beforeRename, betweenFiles;
        // A crash before the rename leaves no journal under its final name, so round 1 stands.
        // Between two files the journal is already in place, and the next start carries round 2
        // through.
        int after;  // the round the next start finds
    } cases[] = {{"before the journal's rename", true, false, 1},
                 {"between two files", false, true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The service has to be gone before its folder is deleted, so that nothing it does on exit
        // lands in the fresh one.
        w.reset();
        fs::remove_all(folder());
        open();
        shop(1);
        // Round 1 must be on the disk before a crash is switched on, or the crash would hit this
        // round instead of the next.
        ASSERT_TRUE(gs->finishWork());
        gs->settings.crashBeforeRename = c.beforeRename;
        gs->settings.crashBetweenFiles = c.betweenFiles;
        std::vector<int> results;
        shop(2, &results);
        w->stepSeconds(0.2f);
        // All four saves are answered with false, even for a file that already holds its new text.
        EXPECT_EQ(results, (std::vector<int>{0, 0, 0, 0})) << "the game keeps them to save again";
        if (c.betweenFiles) {
            EXPECT_EQ(file("Gold"), "Gold2") << "cut in half on the disk for now";
            EXPECT_EQ(file("DashRGB"), "DashRGB1");
        }
        open();  // the next start
        // The answer is ignored. The load gives the new service a request, and finishWork() waits
        // for it before the files are looked at.
        gs->LoadFile("Gold", [](bool, const std::string&) {});
        ASSERT_TRUE(gs->finishWork());
        expectRound(c.after);
        for (const auto& e : fs::directory_iterator(folder()))
            EXPECT_TRUE(isValidServiceName(e.path().filename().string()))
                << e.path().filename() << " left behind";
    }
}

TEST_F(GroupFixture, AJournalThatIsNotWholeIsDiscardedAndTheFilesAreLeftAlone) {
    shop(1);
    w.reset();
    std::map<std::string, std::string> values{{"Gold", "Gold9"}, {"Crystal", "Crystal9"}};
    const std::string whole = files::encodeJournal(values);
    // Three kinds of damage: the last five bytes missing, text that was never a journal, and the
    // byte at index 30 replaced, which leaves the length as it was.
    const std::string bad[] = {whole.substr(0, whole.size() - 5), "rubbish",
                               whole.substr(0, 30) + "X" + whole.substr(31)};
    for (const auto& text : bad) {
        std::ofstream(folder() + "/" + files::kJournalName, std::ios::binary) << text;
        open();
        gs->LoadFile("Gold", [](bool, const std::string&) {});
        w->stepSeconds(0.2f);
        // Each open() makes a world with its own log capture, so the message belongs to this text
        // and not to an earlier one.
        EXPECT_TRUE(w->log().contains("is not whole")) << text;
        EXPECT_FALSE(exists(files::kJournalName));
        expectRound(1);
    }
    // A whole one is completed.
    std::ofstream(folder() + "/" + files::kJournalName, std::ios::binary) << whole;
    open();
    gs->LoadFile("Gold", [](bool, const std::string&) {});
    w->stepSeconds(0.2f);
    EXPECT_EQ(file("Gold"), "Gold9");
    EXPECT_EQ(file("Crystal"), "Crystal9");
    // The journal names only Gold and Crystal, so completing it must not touch the other files.
    EXPECT_EQ(file("DashRed"), "DashRed1");
    EXPECT_TRUE(w->log().contains("completed a save an earlier run left unfinished"));
}

TEST(SaveJournalText, RoundTripsAnyTextAndRefusesForeignNames) {
    // The length 13 is given because the text holds a zero byte; without it the string would end
    // after the first three characters.
    std::map<std::string, std::string> values{
        {"Gold", "250"}, {"BestRun01", std::string("a\nb\0c end 00\n", 13)}, {"Empty", ""}};
    std::map<std::string, std::string> back;
    std::string error;
    ASSERT_TRUE(files::decodeJournal(files::encodeJournal(values), back, error)) << error;
    EXPECT_EQ(back, values);
    // The name is refused on reading, since a journal on the disk could otherwise lead a write out
    // of the player's folder.
    EXPECT_FALSE(files::decodeJournal(files::encodeJournal({{"../x", "1"}}), back, error));
}

TEST_F(GroupFixture, AValueTooLargeToBeOneIsSetAsideAndStartedAfresh) {
    fs::create_directories(folder());
    // The text is 2,097,155 bytes long: "250" and 2 MiB of spaces. It starts like a good value, so
    // its size is what rules it out.
    const std::string big = "250" + std::string(2 << 20, ' ');
    std::ofstream(folder() + "/Gold", std::ios::binary) << big;
    int calls = 0;
    // Starts as "-" so that an empty answer can be told from a callback that never ran.
    std::string text = "-";
    gs->LoadFile("Gold", [&](bool ok, const std::string& t) {
        calls += ok;
        text = t;
    });
    w->stepSeconds(0.2f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(text, "");
    EXPECT_EQ(w->log().count(LogLevel::Warning), 1);
    EXPECT_TRUE(w->log().contains("too large to be a value; kept as Gold.unreadable-"));
    int aside = 0;
    for (const auto& e : fs::directory_iterator(folder()))
        if (e.path().filename().string().rfind("Gold.unreadable-", 0) == 0) {
            ++aside;
            EXPECT_EQ(readFile(e.path().string()), big) << "nothing destroyed";
        }
    EXPECT_EQ(aside, 1);
    gs->SaveFile("Gold", "7");
    ASSERT_TRUE(gs->finishWork());
    EXPECT_EQ(file("Gold"), "7") << "the next save works";
}

// Leaving the game -----------------------------------------------------------------------------

TEST_F(GroupFixture, LeavingWithSavesQueuedOnASlowDiskFinishesThemAsOne) {
    // Every sync takes half a second: one group after another would take 1 s each.
    gs->settings.slowDisk = 0.5f;
    // Reads nobody waits for any more are skipped.
    for (const char* n : {"BT01", "BT02", "BT03"}) gs->LoadFile(n, [](bool, const std::string&) {});
    for (int r = 1; r <= 4; ++r) shop(r);
    // Destroying the world is the exit itself, so whatever is still queued has to reach the disk
    // in here. The check after it reads the files directly and needs no world.
    w.reset();
    expectRound(4);
}

TEST_F(GroupFixture, LeavingWhileTheDiskHangsKeepsTheQueuedSavesForTheNextStart) {
    shop(1);
    ASSERT_TRUE(gs->finishWork());
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    auto entered = std::make_shared<std::promise<void>>();
    // The hook holds its own copies of the future and the promise, because the worker running it
    // can outlive the world. The wait ends after 20 seconds at the latest, so a worker is never
    // stuck for good.
    gs->settings.beforeDiskWork = [gate, entered] {
        entered->set_value();
        gate.wait_for(std::chrono::seconds(20));
    };
    gs->LoadFile("BT01", [](bool, const std::string&) {});  // the disk hangs in this one
    // Only once the worker is inside the hook is it certain that the saves below queue up behind a
    // hanging disk.
    entered->get_future().wait();
    // A promise takes its value once and throws on a second set_value(), so the hook is removed
    // before more work is queued.
    gs->settings.beforeDiskWork = {};
    shop(2);
    shop(3);
    w.reset();  // returns although the disk does not answer
    EXPECT_TRUE(exists(files::kExitJournalName));
    // The value files still hold round 1, while rounds 2 and 3 wait in the exit journal.
    expectRound(1);
    release.set_value();
    // The old worker lets go of the folder once its read is done.
    for (int i = 0; i < 100; ++i) {
        const int fd = ::open(folder().c_str(), O_RDONLY | O_DIRECTORY);
        // LOCK_NB makes the attempt return at once instead of waiting. A lock won here is dropped
        // by the close() below, so the next start can take it. The loop tries for about 5 seconds,
        // 100 times 50 ms.
        const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        if (free) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    open();
    gs->LoadFile("Gold", [](bool, const std::string&) {});
    ASSERT_TRUE(gs->finishWork());
    // Of the two queued rounds the later one wins.
    expectRound(3);
    EXPECT_FALSE(exists(files::kExitJournalName));
}

}  // namespace
}  // namespace vesper
