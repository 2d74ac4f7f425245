/*
 * Runs the local game service against real files in a temporary folder: saving and loading values,
 * sign-in, injected faults, unusual files, a second running copy and leaderboards. Requests return
 * at once, and their callbacks arrive in later steps of the world, so the tests ask first, then
 * step time, then look at what the callbacks recorded. finishWork is used where the disk work has
 * to be complete before the next action. The leaderboard screen is checked through its rows and
 * through a painter that records what it draws.
 */
#include "services/gameservices/LocalGameServices.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "engine/render/ScreenPainter.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

using vesper::test::readFile;

// A world whose game service keeps its files in a fresh temporary folder.
struct ServiceFixture : ::testing::Test {
    test::TempDir dir;
    std::unique_ptr<test::TestWorld> w;
    LocalGameServices* gs = nullptr;

    void SetUp() override { open("alice"); }
    // Starts a new world on the same data folder, as a restart of the game would. The old world is
    // destroyed first, because a second live copy on one player's folder may only read. The gs
    // pointer belongs to the world and changes with each call.
    void open(const std::string& player) {
        w.reset();
        Options o;
        o.dataDir = dir.path();
        o.player = player;
        w = std::make_unique<test::TestWorld>(o);
        gs = (*w)->system<LocalGameServices>();
        ASSERT_NE(gs, nullptr);
    }
    // This is alice's folder whichever player is open, so tests that open another player spell out
    // the path.
    std::string folder() const { return dir.path() + "/alice"; }
    std::string file(const std::string& name) const { return folder() + "/" + name; }
    bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }
};

TEST_F(ServiceFixture, SaveThenLoadRoundTripsTheExactTextInALaterFrame) {
    bool saved = false;
    gs->SaveFile("BT03", "65.2374", [&](bool ok) { saved = ok; });
    std::string loaded = "-";
    bool loadOk = false;
    // The load is requested right after the save, without waiting, so getting the new text back
    // shows that requests on a file are carried out in order.
    gs->LoadFile("BT03", [&](bool ok, const std::string& text) {
        loadOk = ok;
        loaded = text;
    });
    EXPECT_FALSE(saved) << "no callback inside the request";
    w->step(1);
    EXPECT_FALSE(saved) << "the usual delay has not passed";
    w->stepSeconds(0.1f);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(loadOk);
    EXPECT_EQ(loaded, "65.2374");
    EXPECT_EQ(readFile(file("BT03")), "65.2374");
}

TEST_F(ServiceFixture, LoadOfAMissingFileCreatesItEmptyAndSucceeds) {
    int calls = 0;
    bool ok = false;
    std::string text = "-";
    gs->LoadFile("Mastery04", [&](bool success, const std::string& t) {
        ++calls;
        ok = success;
        text = t;
    });
    w->stepSeconds(1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, "");
    ASSERT_TRUE(exists("Mastery04"));
    EXPECT_EQ(std::filesystem::file_size(file("Mastery04")), 0u);
}

TEST_F(ServiceFixture, FileNamesOutsideTheRuleAreRefusedWithAWarningAndNoCallback) {
    // Together with the accepted names further down, these mark out the rule: 1 to 64 characters,
    // with letters, digits, underscore and hyphen accepted. The 65 characters here are one too
    // many.
    const std::string refused[] = {
        "", "a/b", "..", "Gold.txt", std::string(65, 'x'), "caf\xc3\xa9", "with space", ".hidden"};
    int calls = 0;
    for (const auto& name : refused) {
        w->log().clear();
        gs->SaveFile(name, "1", [&](bool) { ++calls; });
        gs->LoadFile(name, [&](bool, const std::string&) { ++calls; });
        // The log is cleared for each name, so the two warnings are one from the save and one from
        // the load.
        EXPECT_EQ(w->log().count(LogLevel::Warning), 2) << "'" << name << "'";
    }
    w->stepSeconds(1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(std::filesystem::exists(folder())) << "nothing written anywhere";

    // Lengths 1 and 64 are the two ends of the allowed range; the third name mixes the kinds of
    // characters that are accepted.
    for (const std::string& name :
         {std::string("A"), std::string(64, 'z'), std::string("Mastery_01-b")}) {
        bool ok = false;
        gs->SaveFile(name, "1", [&](bool s) { ok = s; });
        w->stepSeconds(0.2f);
        EXPECT_TRUE(ok) << name;
    }
}

TEST_F(ServiceFixture, InjectedFaultsFailDelayOrDropCallbacks) {
    gs->SaveFile("Gold", "250");
    w->stepSeconds(0.2f);
    // The fault is chosen by file name alone, so it hits saves and loads alike. The 250 in Gold
    // was stored before this was set.
    gs->settings.fault = [](std::string_view call, const std::string& name) {
        if (name == "Gold") return ServiceFault{ServiceFault::Fail};
        if (name == "Crystal") return ServiceFault{ServiceFault::Never};
        if (name == "BT01") return ServiceFault{ServiceFault::None, 2.0f};
        return ServiceFault{};
    };
    // Starting at -1 keeps "no callback came" apart from 0, which means the callback reported
    // failure.
    int saveFail = -1;
    gs->SaveFile("Gold", "999", [&](bool ok) { saveFail = ok; });
    std::string gold = "-";
    bool goldOk = true;
    gs->LoadFile("Gold", [&](bool ok, const std::string& t) {
        goldOk = ok;
        gold = t;
    });
    int never = 0;
    gs->SaveFile("Crystal", "7", [&](bool) { ++never; });
    gs->LoadFile("Crystal", [&](bool, const std::string&) { ++never; });
    bool late = false;
    gs->LoadFile("BT01", [&](bool, const std::string&) { late = true; });

    // At 1.9 s the ordinary callbacks have arrived, but the one for BT01, put off by 2 s, has not.
    w->stepSeconds(1.9f);
    EXPECT_EQ(saveFail, 0);
    EXPECT_FALSE(goldOk);
    EXPECT_EQ(gold, "");
    EXPECT_EQ(readFile(file("Gold")), "250") << "a failed save writes nothing";
    EXPECT_FALSE(late);
    w->stepSeconds(10.0f);
    EXPECT_TRUE(late);
    EXPECT_EQ(never, 0);
    EXPECT_EQ(readFile(file("Crystal")), "7") << "a lost callback does not undo the save";
    // Requests whose callback is dropped must leave the queue as well, or the count would stay
    // above zero.
    EXPECT_EQ(gs->pendingCount(), 0u);
}

TEST_F(ServiceFixture, CallbacksCanBeReordered) {
    std::vector<std::string> order;
    // Makes a callback that appends its name, so the vector ends up showing the order of arrival.
    auto record = [&](const char* n) {
        return [&order, n](bool, const std::string&) { order.push_back(n); };
    };
    gs->settings.reverseCallbacks = true;
    gs->LoadFile("A", record("A"));
    gs->LoadFile("B", record("B"));
    gs->LoadFile("C", record("C"));
    w->stepSeconds(0.5f);
    EXPECT_EQ(order, (std::vector<std::string>{"C", "B", "A"}));

    order.clear();
    gs->settings.reverseCallbacks = false;
    // A is asked for first but waits 0.5 s against 0.05 s for B, so B overtakes it.
    gs->settings.fault = [](std::string_view, const std::string& name) {
        return ServiceFault{ServiceFault::None, name == "A" ? 0.5f : 0.05f};
    };
    gs->LoadFile("A", record("A"));
    gs->LoadFile("B", record("B"));
    w->stepSeconds(1.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"B", "A"}));
}

TEST_F(ServiceFixture, BeforeSignInLoadsGetNoCallbackAndSavesFail) {
    // The world is already open here, so the test relies on the service reading these settings at
    // the time of the requests and not when it is created.
    gs->settings.startSignedIn = false;
    gs->settings.signInFails = true;
    int loads = 0;
    int saved = -1;
    gs->LoadFile("Gold", [&](bool, const std::string&) { ++loads; });
    gs->SaveFile("Gold", "5", [&](bool ok) { saved = ok; });
    int signIn = -1;
    std::string who = "-";
    gs->SignIn([&](bool ok, const std::string& p) {
        signIn = ok;
        who = p;
    });
    w->stepSeconds(gs->settings.signInDelay + 0.1f);
    EXPECT_EQ(loads, 0);
    // Without a sign-in the two calls differ: a save reports failure, while a load stays silent.
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(signIn, 0);
    EXPECT_EQ(who, "");
    EXPECT_FALSE(gs->signedIn());
    EXPECT_FALSE(std::filesystem::exists(folder()));

    gs->settings.signInFails = false;
    gs->SignIn([&](bool ok, const std::string& p) {
        signIn = ok;
        who = p;
    });
    EXPECT_FALSE(gs->signedIn()) << "signed in when the callback arrives, not before";
    // signIn still holds the 0 of the failed attempt, so the check after this step shows that the
    // second callback is not there yet. Another 0.2 s ends 0.1 s past the delay.
    w->stepSeconds(gs->settings.signInDelay - 0.1f);
    EXPECT_EQ(signIn, 0) << "the sign-in takes its own delay";
    w->stepSeconds(0.2f);
    EXPECT_EQ(signIn, 1);
    EXPECT_EQ(who, "alice");
    gs->LoadFile("Gold", [&](bool, const std::string&) { ++loads; });
    w->stepSeconds(1.0f);
    EXPECT_EQ(loads, 1);
}

TEST_F(ServiceFixture, AWriteThatCrashesBeforeTheRenameKeepsTheOldContent) {
    gs->SaveFile("Gold", "250");
    w->stepSeconds(0.2f);
    // Makes the next write stop after its temporary file is written, so the save reports failure
    // and the old value survives.
    gs->settings.crashBeforeRename = true;
    int ok = -1;
    gs->SaveFile("Gold", "999999", [&](bool s) { ok = s; });
    w->stepSeconds(0.2f);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(readFile(file("Gold")), "250");
    EXPECT_TRUE(w->log().contains("stopped before the rename"));
}

TEST_F(ServiceFixture, EachPlayerHasItsOwnFolder) {
    gs->SaveFile("Gold", "1");
    // The save has to be on disk before open destroys this world and starts the next one.
    gs->finishWork();
    open("bob");
    std::string got = "-";
    gs->LoadFile("Gold", [&](bool, const std::string& t) { got = t; });
    w->stepSeconds(0.2f);
    // bob has no such file yet, so the load creates an empty one. That is also why bob/Gold exists
    // afterwards.
    EXPECT_EQ(got, "");
    EXPECT_EQ(readFile(dir.path() + "/alice/Gold"), "1");
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/bob/Gold"));
}

// Special files, slow disks and second copies -------------------------------------------------

std::string joined(const LogCapture& log) {
    std::string all;
    for (const auto& l : log.lines()) all += l.text + "\n";
    return all;
}

// Opens the write end of a pipe now and then, so that a reader stuck in open() on it comes free
// and the test fails instead of hanging.
struct PipeUnblocker {
    // The flag is declared before the thread because the thread starts in the constructor and
    // reads it at once.
    std::atomic<bool> stop{false};
    std::thread thread;
    explicit PipeUnblocker(std::string path)
        : thread([this, path] {
              // At most 200 rounds of 25 ms, so it gives up after about five seconds.
              for (int i = 0; i < 200 && !stop; ++i) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(25));
                  // With O_NONBLOCK, opening a pipe for writing fails at once when nobody is
                  // reading and otherwise frees the waiting reader. Neither O_CREAT nor O_TRUNC is
                  // given, so a link's target is neither created nor emptied.
                  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) ::close(fd);
              }
          }) {}
    // The join is required: destroying a std::thread that is still joinable ends the program.
    ~PipeUnblocker() {
        stop = true;
        thread.join();
    }
};

TEST_F(ServiceFixture, ValueFilesThatAreNotRegularFilesAreNeitherReadNorReplaced) {
    gs->SaveFile("BT01", "65.2374");
    ASSERT_TRUE(gs->finishWork());
    const std::string outside = dir.file("outside");
    std::ofstream(outside) << "777";
    struct Case {
        const char* name;
        std::function<void(const std::string&)> plant;
        const char* says;
    } cases[] = {
        {"Gold", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "not a regular file"},
        {"Crystal", [&](const std::string& p) { std::filesystem::create_symlink(outside, p); },
         "symbolic link"},
        {"DashRed",
         [&](const std::string& p) { std::filesystem::create_symlink(dir.file("nothing"), p); },
         "symbolic link"},
        {"DashRGB", [](const std::string& p) { std::filesystem::create_directory(p); },
         "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file(c.name);
        c.plant(path);
        // symlink_status looks at the link itself, not at its target, so a link replaced by a
        // regular file would be noticed.
        const auto before = std::filesystem::symlink_status(path).type();
        PipeUnblocker unblock(path);
        w->log().clear();
        int loads = 0, saved = -1;
        gs->LoadFile(c.name, [&](bool, const std::string&) { ++loads; });
        gs->SaveFile(c.name, "5", [&](bool ok) { saved = ok; });
        // An ordinary value is loaded after each refused one, to show that a bad file does not
        // block the requests behind it.
        std::string other;
        gs->LoadFile("BT01", [&](bool, const std::string& t) { other = t; });
        w->stepSeconds(0.5f);
        EXPECT_EQ(loads, 0) << "a refused file gets no callback, like one that cannot be opened";
        EXPECT_EQ(saved, 0);
        EXPECT_EQ(other, "65.2374") << "the other values still load";
        EXPECT_EQ(w->log().count(LogLevel::Warning), 2) << joined(w->log());
        EXPECT_TRUE(w->log().contains(c.says)) << joined(w->log());
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), before) << "left as it was";
    }
    EXPECT_EQ(readFile(outside), "777") << "nothing written through the link";
    EXPECT_FALSE(std::filesystem::exists(dir.file("nothing"))) << "nor created at its end";
}

TEST_F(ServiceFixture, AWindowedGameNeverWaitsForTheDiskItsCallbacksComeLater) {
    gs->settings.waitForWork = false;
    std::promise<void> open;
    // The hook is stored as a copyable function, which a plain std::future would not allow. Once
    // the promise is set, the gate stays open for later disk work too. The five-second limit lets
    // a failing test end.
    std::shared_future<void> gate = open.get_future().share();
    gs->settings.beforeDiskWork = [gate] { gate.wait_for(std::chrono::seconds(5)); };
    std::vector<std::string> order;
    gs->SaveFile("Gold", "250", [&](bool ok) { order.push_back(ok ? "saved" : "save failed"); });
    gs->SaveFile("Crystal", "3");  // no callback: must not hold the frame either
    gs->LoadFile("Gold", [&](bool, const std::string& t) { order.push_back("loaded " + t); });
    w->stepSeconds(0.5f);
    EXPECT_TRUE(order.empty()) << "the frame loop went on while the disk was held";
    // All three requests count as pending, including the save that has no callback.
    EXPECT_EQ(gs->pendingCount(), 3u);
    open.set_value();
    ASSERT_TRUE(gs->finishWork());
    // finishWork completes the disk work; the callbacks are then delivered by the next step.
    w->step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"saved", "loaded 250"}));
    EXPECT_EQ(gs->pendingCount(), 0u);
}

TEST_F(ServiceFixture, ASecondCopyOnTheSamePlayerFolderReadsButNeverWrites) {
    // The folder is made by hand so that the leftovers are already there when the service first
    // uses it.
    std::filesystem::create_directories(folder());
    const std::string crashed = ".Gold.tmp4242-00000000ab";  // a crashed write of ours
    // Each name misses part of the pattern of a temporary file: the first three lack the number
    // and hex ending, the last lacks the leading dot.
    const std::string unrelated[] = {".notes.tmp.txt", ".vimrc.tmp", ".Gold.tmp",
                                     "x.tmp1-0000000001"};
    std::ofstream(file(crashed)) << "9";
    for (const auto& n : unrelated) std::ofstream(file(n)) << "keep";
    gs->SaveFile("Gold", "250");
    ASSERT_TRUE(gs->finishWork());
    EXPECT_FALSE(exists(crashed)) << "the folder's holder sweeps its leftovers";
    for (const auto& n : unrelated) EXPECT_TRUE(exists(n)) << n << " is not ours to remove";

    // Planted after the first copy has swept the folder. Its name fits the pattern, so a second
    // copy that swept as well would delete it.
    const std::string live = ".Crystal.tmp4243-00000000cd";  // the first copy, mid-write
    std::ofstream(file(live)) << "5";
    Options o;
    o.dataDir = dir.path();
    o.player = "alice";
    // The fixture's world stays open meanwhile, so two services use alice's folder at the same
    // time.
    test::TestWorld second(o);
    auto* gs2 = second->system<LocalGameServices>();
    std::string gold = "-";
    int saved = -1;
    gs2->LoadFile("Gold", [&](bool, const std::string& t) { gold = t; });
    gs2->SaveFile("Gold", "999", [&](bool ok) { saved = ok; });
    second.stepSeconds(0.3f);
    EXPECT_EQ(gold, "250");
    EXPECT_EQ(saved, 0);
    EXPECT_TRUE(gs2->readOnly());
    EXPECT_FALSE(gs->readOnly());
    EXPECT_TRUE(second.log().contains("another copy of the game is using the player folder"));
    EXPECT_EQ(readFile(file("Gold")), "250");
    EXPECT_TRUE(exists(live)) << "the second copy leaves the first one's files alone";

    gs->SaveFile("Gold", "300");
    ASSERT_TRUE(gs->finishWork());
    EXPECT_EQ(readFile(file("Gold")), "300") << "the first copy saves on";
}

// Leaderboards -------------------------------------------------------------------------------

TEST_F(ServiceFixture, LeaderboardsKeepEachPlayersBestAndListThemRanked) {
    const std::string board = "vesper_best_time_stage_2";
    // The lowest time is the best one. 65237 is reported in the middle, so keeping merely the
    // first or the last report would fail.
    for (int64_t s : {70000, 65237, 80000}) gs->ReportScore(board, s);
    // A far better time on another board, which must not turn up in the list for stage 2.
    gs->ReportScore("vesper_best_time_stage_3", 1000);
    gs->finishWork();
    open("bob");
    bool reported = false;
    gs->ReportScore(board, 60000, [&](bool ok) { reported = ok; });
    // Asked for in the same frame as the report, yet the list must already include bob's 60000.
    // The scores lie in one database beside the player folders, so alice's entry is visible to
    // him.
    gs->ShowLeaderboard(board);
    EXPECT_FALSE(gs->leaderboardScreen().isOpen()) << "the screen opens in a later frame";
    w->stepSeconds(0.2f);
    EXPECT_TRUE(reported);
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/leaderboards.db"));

    LeaderboardScreen& screen = gs->leaderboardScreen();
    ASSERT_TRUE(screen.isOpen());
    EXPECT_EQ(screen.title(), "STAGE 2 BEST TIMES");
    ASSERT_EQ(screen.rows().size(), 2u);
    EXPECT_EQ(screen.rows()[0].rank, "1");
    EXPECT_EQ(screen.rows()[0].player, "bob");
    EXPECT_EQ(screen.rows()[0].time, "01:00.000");
    EXPECT_TRUE(screen.rows()[0].mine);
    EXPECT_EQ(screen.rows()[1].rank, "2");
    EXPECT_EQ(screen.rows()[1].player, "alice");
    EXPECT_EQ(screen.rows()[1].time, "01:05.237");
    EXPECT_FALSE(screen.rows()[1].mine);

    w->press("escape");
    w->step(1);
    EXPECT_FALSE(screen.isOpen());

    gs->ShowLeaderboard("vesper_best_time_stage_6");
    w->stepSeconds(0.2f);
    ASSERT_TRUE(screen.isOpen());
    EXPECT_EQ(screen.note(), "NO SCORES YET");
    // The tap misses the close control, so it is consumed without closing the screen.
    EXPECT_TRUE(screen.handleTap({5, 5})) << "taps outside the control are taken, not passed below";
    EXPECT_TRUE(screen.isOpen());
    const Rect close = LeaderboardScreen::closeRect({480, 270});
    screen.handleTap(close.center());
    EXPECT_FALSE(screen.isOpen());
}

TEST(ScoreTime, MillisecondsReadAsMinutesSecondsAndMilliseconds) {
    struct Case {
        int64_t ms;
        const char* text;
    } cases[] = {{0, "00:00.000"},      {65237, "01:05.237"},    {59999, "00:59.999"},
                 {600000, "10:00.000"}, {6000000, "100:00.000"}, {7, "00:00.007"}};
    // 65237 ms is 1 minute, 5 seconds and 237 ms. 59999 is the last value before the minute
    // changes, and 6000000 shows that minutes run past 99 instead of turning into hours.
    for (const auto& c : cases) EXPECT_EQ(formatScoreTime(c.ms), c.text) << c.ms;
}

// Records what a screen draws, with a fixed-width font of 6 x 8 pixels.
struct RecordingPainter : ScreenPainter {
    struct Text {
        std::string text;
        Rect box;
    };
    std::vector<Text> texts;
    std::vector<Rect> fills;
    Vec2 canvas{480, 270};
    Vec2 canvasSize() const override { return canvas; }
    // Reads each group of six vertices as one rectangle made of two triangles, taking the first
    // vertex as one corner and the third as the opposite one. An incomplete group at the end is
    // skipped.
    void drawTriangles(const Sprite*, const ScreenVertex* v, int count) override {
        for (int i = 0; i + 5 < count; i += 6)
            fills.push_back(
                {v[i].pos.x, v[i].pos.y, v[i + 2].pos.x - v[i].pos.x, v[i + 2].pos.y - v[i].pos.y});
    }
    // The box comes from measureText, the same measure the screen gets from this painter, so the
    // recorded boxes match the sizes it can ask for.
    void drawText(std::string_view t, Vec2 topLeft, Color, int scale) override {
        const Vec2 s = measureText(t, scale);
        texts.push_back({std::string(t), {topLeft.x, topLeft.y, s.x, s.y}});
    }
    Vec2 measureText(std::string_view t, int scale) const override {
        return {static_cast<float>(t.size() * 6 * scale), 8.0f * scale};
    }
};

TEST_F(ServiceFixture, TheLeaderboardScreenFitsEveryRowInsideTheCanvas) {
    // Twelve players with one score each. The first has the best, 61000 ms, which is the 01:01.000
    // looked for below. If kRows is ever raised above 12, more players are needed to fill the
    // screen.
    for (int i = 0; i < 12; ++i) {
        open("player_with_a_rather_long_name_" + std::to_string(i));
        gs->ReportScore("board", 61000 + i * 1111);
        gs->finishWork();
    }
    gs->ShowLeaderboard("board");
    w->stepSeconds(0.2f);
    ASSERT_EQ(gs->leaderboardScreen().rows().size(), static_cast<size_t>(LeaderboardScreen::kRows));
    // The height stays at 270 while the shape goes from 16:9 to 4:3 and 21:9, so the narrow canvas
    // puts the long names under the most pressure.
    for (Vec2 canvas : {Vec2{480, 270}, Vec2{360, 270}, Vec2{630, 270}}) {
        RecordingPainter p;
        p.canvas = canvas;
        gs->leaderboardScreen().draw(p);
        const Rect all{0, 0, canvas.x, canvas.y};
        bool sawTime = false;
        for (const auto& t : p.texts) {
            EXPECT_TRUE(all.contains({t.box.x, t.box.y}) &&
                        all.contains({t.box.x + t.box.w, t.box.y + t.box.h}))
                << t.text << " at " << canvas.x;
            sawTime = sawTime || t.text == "01:01.000";
        }
        // Without this check a screen that drew no text at all would pass, as the loops would have
        // nothing to compare.
        EXPECT_TRUE(sawTime);
        // Rows do not overlap one another or the close control.
        for (size_t a = 0; a < p.texts.size(); ++a)
            for (size_t b = a + 1; b < p.texts.size(); ++b)
                EXPECT_FALSE(p.texts[a].box.overlaps(p.texts[b].box))
                    << p.texts[a].text << " / " << p.texts[b].text;
    }
}

}  // namespace
}  // namespace vesper
