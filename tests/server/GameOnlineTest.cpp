// The game with --service: its game service keeps the player's files and best runs in step with
// a real vesper-server (a process of its own on a loopback port), signs in once, and keeps
// everything on the device while the server is away.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/CommandLine.h"
#include "game/data/ClockText.h"
#include "engine/scene/SceneManager.h"
#include "game/run/GameManager.h"
#include "game/run/RunRecorder.h"
#include "game/run/RunRecording.h"
#include "services/gameservices/LocalGameServices.h"
#include "services/gameservices/SaveNotices.h"
#include "services/online/OnlineSync.h"
#include "tests/server/ServerFixture.h"
#include "tests/support/GameRun.h"

namespace vesper::test {
namespace {

constexpr const char* kBoard1 = "vesper_best_time_stage_1";

// Binds to port 0 so that the kernel picks an unused loopback port, reads the number back and
// closes the socket. Nothing holds the port afterwards, so a test can hand the number to a device
// long before the server binds to it.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

/// vesper-server as its own process, so that it can go away and come back at one address.
class ServerProcess {
public:
    ServerProcess(int port, std::string db) : port_(port), db_(std::move(db)) {}
    ~ServerProcess() { stop(); }
    // Forks and execs the server, then polls one board over HTTP until something answers. With 300
    // tries 20 ms apart it waits at least 6 seconds before giving up, and a false return still
    // leaves pid_ set for stop() to clean up.
    bool start() {
        pid_ = fork();
        if (pid_ == 0) {
            const std::string listen = "127.0.0.1:" + std::to_string(port_);
            const std::string assets = std::string(VESPER_SOURCE_DIR) + "/assets";
            execl(VESPER_SERVER_BINARY, VESPER_SERVER_BINARY, "--listen", listen.c_str(), "--db",
                  db_.c_str(), "--assets", assets.c_str(), "--rate", "100000", "--quiet",
                  static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit skips the exit handlers and buffers the child
            // copied from the test process, which would otherwise run or flush twice.
            _exit(127);
        }
        httplib::Client c("127.0.0.1", port_);
        for (int i = 0; i < 300; ++i) {
            // The result is true for any HTTP reply, whatever its status: this asks whether the
            // server listens, not whether the board has entries.
            if (c.Get(std::string("/v1/boards/") + kBoard1)) return true;
            usleep(20000);
        }
        return false;
    }
    // The guard also covers a failed fork: with pid_ at -1, kill would signal every process this
    // user may signal. Waiting for the child means it is gone before stop() returns, and zeroing
    // pid_ makes a later call, such as the destructor's, do nothing.
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

private:
    int port_;
    std::string db_;
    pid_t pid_ = 0;
};

// One start of the game on one device: the data folder stands for the device, and destroying the
// object ends that start. Two Devices made one after the other on the same folder therefore act as
// a restart, with only the files carried over.
struct Device {
    explicit Device(const std::string& dataDir, int port) {
        Options o;
        o.dataDir = dataDir;
        o.player = "ana";
        o.service = "http://127.0.0.1:" + std::to_string(port);
        world = std::make_unique<TestWorld>(o);
        games = (*world)->system<LocalGameServices>();
    }
    /// Reads a value through the game service (this opens the folder and signs in first).
    std::string load(const std::string& name) {
        // The start value tells a callback that never ran from one that reported failure, and both
        // from an empty string, which is a successful read of a value that was never saved.
        std::string got = "(no callback)";
        games->LoadFile(name,
                        [&](bool ok, const std::string& text) { got = ok ? text : "(failed)"; });
        // The callback writes to a local by reference, so it has to run before this method
        // returns: the pending work is finished first, then frames are stepped to deliver its
        // result.
        games->finishWork();
        world->step(10);
        return got;
    }
    void save(const std::vector<std::pair<std::string, std::string>>& values) {
        {
            // The inner braces end the group before finishWork is called, so all values of one
            // call belong to one closed group. The kill test relies on this to find its two values
            // matching.
            SaveGroup group(games);
            for (const auto& [name, text] : values) games->SaveFile(name, text);
        }
        games->finishWork();
        world->step(10);
    }
    // Tests assert this before they read the server or let the Device go, since a value can be
    // saved on the device and still be waiting to be sent.
    bool drained() { return games->online()->waitUntilDrained(60); }

    std::unique_ptr<TestWorld> world;
    LocalGameServices* games = nullptr;
};

/// A session of the player whose account the folder keeps.
SignedIn sessionOf(const std::string& folder, int port) {
    // Parsing without exceptions turns a missing or broken file into a value that is not an
    // object, so the caller gets an empty session instead of a throw. Accounts are keyed by
    // service URL, so the port must be the one the device used.
    Json j = Json::parse(readFile(folder + "/.online-account"), nullptr, false);
    SignedIn s;
    const std::string url = "http://127.0.0.1:" + std::to_string(port);
    if (!j.is_object() || !j["accounts"].contains(url)) return s;
    s.player = j["accounts"][url]["player"].get<int64_t>();
    s.secret = j["accounts"][url]["secret"].get<std::string>();
    httplib::Client c("127.0.0.1", port);
    auto r = c.Post("/v1/sessions", Json{{"player", s.player}, {"secret", s.secret}}.dump(),
                    "application/json");
    // The token stays empty unless the server created the session; callers check it before they
    // use the session for requests.
    if (r && r->status == 201) s.token = Json::parse(r->body)["token"].get<std::string>();
    return s;
}

// A missing reply and any status but 200 both give a fixed text, so a failed comparison prints
// what went wrong and cannot pass for an empty file.
std::string serverFile(int port, const SignedIn& s, const std::string& name) {
    httplib::Client c("127.0.0.1", port);
    auto r = c.Get("/v1/files/" + name, s.auth());
    return r && r->status == 200 ? r->body : "(unavailable)";
}

// Signs the request because around=me asks for the caller's own place. A failure gives a null
// value, in which the top list of a non-const copy counts as size 0.
Json board(int port, const SignedIn& s) {
    httplib::Client c("127.0.0.1", port);
    auto r = c.Get(std::string("/v1/boards/") + kBoard1 + "?top=10&around=me", s.auth());
    return r && r->status == 200 ? Json::parse(r->body) : Json();
}

// Three rules are told apart by name. Best times take the lower value, so 45.5 against 40.25 gives
// 40.25; progress takes the higher, so Gold 300 against 1250 gives 1250. Settings keep the
// device's value even when the server's is higher: BGMVolume stays at -10 against 0.
TEST(OnlineSync, TheValueWithMoreProgressWinsWhenBothChanged) {
    const struct {
        const char *name, *local, *server, *wins;
    } cases[] = {
        {"BT01", "45.5", "40.25", "40.25"},  // the faster best time
        {"BT01", "38", "40.25", "38"},      {"BT02", "0", "40.25", "40.25"},  // 0 is no time
        {"Gold", "300", "1250", "1250"},    {"Mastery03", "4", "2", "4"},
        {"DashRGB", "0", "1", "1"},         {"BGMVolume", "-10", "0", "-10"},  // the device's own
        {"CurrentDash", "2", "4", "2"},     {"Gold", "", "1250", "1250"},      // never saved here
        {"Gold", "90", "", "90"},           {"Gold", "lots", "7", "7"},        // not a number
    };
    for (const auto& c : cases)
        EXPECT_EQ(OnlineSync::resolve(c.name, c.local, c.server), c.wins)
            << c.name << " " << c.local << " / " << c.server;
}

TEST(GameOnline, SignsUpOnceKeepsTheSecretPrivateAndAFreshDeviceLoadsTheSaves) {
    TempDir dir, phone;
    const int port = freePort();
    ServerProcess server(port, "sqlite:" + dir.file("server.db"));
    ASSERT_TRUE(server.start());
    const std::string folder = dir.file("data/ana");
    int64_t player = 0;
    {
        Device d(dir.file("data"), port);
        // The first load finds the value neither on the device nor on the server, which is a
        // success with empty text. It also triggers the sign-up that the log is checked for below.
        EXPECT_EQ(d.load("Gold"), "");
        d.save({{"Gold", "1250"}, {"BT01", "40.25"}, {"Mastery02", "3"}});
        ASSERT_TRUE(d.drained());
        player = d.games->online()->playerNumber();
        EXPECT_GT(player, 0);
        EXPECT_TRUE(d.world->log().contains("signed up as ana"));
    }
    // The secret: only in a file of the owner's alone, never in the log.
    struct stat st {};
    ASSERT_EQ(::stat((folder + "/.online-account").c_str(), &st), 0);
    // The mask drops the file type bits that stat also reports; what is left must be read and
    // write for the owner and nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Opens a second session with the kept secret, so the test can read the server's copies
    // without going through the game. The secret is also what the next start's log is searched
    // for.
    const SignedIn s = sessionOf(folder, port);
    ASSERT_FALSE(s.token.empty());
    EXPECT_EQ(serverFile(port, s, "Gold"), "1250");
    EXPECT_EQ(serverFile(port, s, "BT01"), "40.25");
    {
        // A second start signs in with the kept account and makes no other.
        Device d(dir.file("data"), port);
        EXPECT_EQ(d.load("Gold"), "1250");
        EXPECT_EQ(d.games->online()->playerNumber(), player);
        EXPECT_FALSE(d.world->log().contains(s.secret));
        EXPECT_FALSE(d.world->log().contains("signed up"));
    }
    // Another device with the account file: the server's progress comes down, and where both
    // hold a value the one with more progress stays.
    std::filesystem::create_directories(phone.file("ana"));
    // The account must be in the folder before the Device starts, or the phone would sign up as a
    // new player and find none of the saves.
    std::filesystem::copy_file(folder + "/.online-account", phone.file("ana/.online-account"));
    {
        // The temporary stream closes at the end of its statement, so the text is on disk before
        // the Device below reads the folder.
        std::ofstream(phone.file("ana/BT01")) << "45.5";    // slower than the server's
        std::ofstream(phone.file("ana/Mastery02")) << "5";  // more than the server's
        Device d(phone.path(), port);
        EXPECT_EQ(d.load("Gold"), "1250");
        EXPECT_EQ(d.load("BT01"), "40.25");
        EXPECT_EQ(d.load("Mastery02"), "5");
        ASSERT_TRUE(d.drained());
        EXPECT_EQ(d.games->online()->playerNumber(), player);
    }
    // The phone's 5 beat the server's 3 and travelled up, while Gold came down and was written to
    // the phone's own folder: the merge works in both directions.
    EXPECT_EQ(serverFile(port, s, "Mastery02"), "5");
    EXPECT_EQ(readFile(phone.file("ana/Gold")), "1250");
}

TEST(GameOnline, OfflineKeepsProgressAndTheQueueGoesUpOnceWhenTheServerIsBack) {
    const std::string& run = clearRecording(1, 3, "stage1_d3.txt");
    ASSERT_FALSE(run.empty());
    RunRecording rec;
    std::string err;
    ASSERT_TRUE(RunRecording::parse(run, rec, err)) << err;
    TempDir dir;
    const int port = freePort();
    // Only constructed here, not started, so connections to the port fail until start() is called
    // further down.
    ServerProcess server(port, "sqlite:" + dir.file("server.db"));
    {
        Device d(dir.file("data"), port);  // nothing listens yet
        // An unreachable server must not make a load fail: the expected text is the empty one, not
        // the failure text.
        EXPECT_EQ(d.load("Gold"), "");
        d.save({{"Gold", "700"}, {"BestRun01", run}, {"BT01", "40.25"}});
        d.world->step(5);
        const SaveNotices* notices = (*d.world)->system<SaveNotices>();
        ASSERT_TRUE(notices);
        EXPECT_EQ(notices->latest(), SaveNotice::Offline);
        EXPECT_STREQ(saveNoticeText(notices->latest()), "OFFLINE - PROGRESS KEPT ON THIS DEVICE");
        EXPECT_EQ(readFile(dir.file("data/ana/Gold")), "700");  // the local file is the truth
        // The queue is kept on disk next to the saves, with files under their names and runs under
        // their board. That is what lets unsent progress outlive the process.
        const Json queue = Json::parse(readFile(dir.file("data/ana/.online-state")));
        EXPECT_EQ(queue["files"]["Gold"], "700");
        EXPECT_TRUE(queue["runs"].contains(kBoard1));

        // Nothing is saved or loaded between this start and the wait, so the device has to notice
        // the returned server without being prompted.
        ASSERT_TRUE(server.start());  // back: the queue drains by itself
        ASSERT_TRUE(d.drained());
    }
    const SignedIn s = sessionOf(dir.file("data/ana"), port);
    ASSERT_FALSE(s.token.empty());
    EXPECT_EQ(serverFile(port, s, "Gold"), "700");
    Json b = board(port, s);
    ASSERT_EQ(b["top"].size(), 1u) << b.dump();
    EXPECT_EQ(b["top"][0]["ms"], leaderboardScore(rec.lapTime));
    EXPECT_EQ(b["top"][0]["name"], "ana");
    // The entry number is compared again after the next start. The same number shows that the run
    // was not sent and stored a second time.
    const int64_t entry = b["top"][0]["entry"].get<int64_t>();
    {
        // The next start sends nothing again and makes no second account.
        Device d(dir.file("data"), port);
        EXPECT_EQ(d.load("Gold"), "700");
        ASSERT_TRUE(d.drained());
        EXPECT_EQ(d.games->online()->playerNumber(), s.player);
        // The ranking screen shows the global board, and its run can be raced.
        std::string raced;
        // Set before the screen opens. The id and the recording are joined by a line break, and
        // the recording is cut out again after the first one.
        d.games->onRaceGhost = [&](const std::string& id, const std::string& text) {
            raced = id + "\n" + text;
        };
        d.games->ShowLeaderboard(kBoard1);
        d.games->finishWork();
        d.world->step(10);
        LeaderboardScreen& screen = d.games->leaderboardScreen();
        ASSERT_TRUE(screen.isOpen());
        ASSERT_EQ(screen.rows().size(), 1u) << screen.note();
        EXPECT_EQ(screen.rows()[0].player, "ana");
        EXPECT_TRUE(screen.rows()[0].mine);
        EXPECT_EQ(screen.rows()[0].time, formatScoreTime(leaderboardScore(rec.lapTime)));
        d.world->tapKey("down");  // the first row, then race it
        EXPECT_EQ(screen.selected(), 0);
        d.world->tapKey("return");
        // Picking a row starts work whose result arrives later, so the work is finished and frames
        // are stepped before the handler's text is checked.
        d.games->finishWork();
        d.world->step(10);
        ASSERT_FALSE(raced.empty());
        RunRecording ghost;
        ASSERT_TRUE(RunRecording::parse(raced.substr(raced.find('\n') + 1), ghost, err)) << err;
        EXPECT_EQ(leaderboardScore(ghost.lapTime), leaderboardScore(rec.lapTime));
        EXPECT_FALSE(screen.isOpen());
    }
    b = board(port, s);
    ASSERT_EQ(b["top"].size(), 1u);
    EXPECT_EQ(b["top"][0]["entry"].get<int64_t>(), entry);
}

TEST(GameOnline, AKillMidQueueLosesNothing) {
    TempDir dir;
    const int port = freePort();
    const std::string data = dir.file("data");
    // Offline, saving round after round until killed with -9.
    ASSERT_TRUE(killWhileSaving(
        [&](int ready) {
            Device d(data, port);
            d.load("Gold");
            for (int i = 1;; ++i) {
                // Crystal is twice Gold in every round, so a group saved by halves shows: Gold 7
                // next to Crystal 12 would mix rounds 7 and 6.
                d.save({{"Gold", std::to_string(i)}, {"Crystal", std::to_string(2 * i)}});
                // Tells the parent that three rounds are complete, so the kill finds saved data.
                // The odd cast silences the warning about an ignored result.
                if (i == 3) (void)!::write(ready, "x", 1);
            }
        },
        150000));
    // Created after the killed process is gone, so nothing saved in the loop can have reached a
    // server; all that arrives comes from the files left behind.
    ServerProcess server(port, "sqlite:" + dir.file("server.db"));
    ASSERT_TRUE(server.start());
    std::string loaded;
    {
        // The start completes the group the kill cut off, then sends what was never sent.
        Device d(data, port);
        loaded = d.load("Gold");
        ASSERT_TRUE(d.drained());
    }
    const std::string gold = readFile(dir.file("data/ana/Gold"));
    ASSERT_FALSE(gold.empty());
    // The last round number is unknown, so the checks compare the copies with each other: the
    // loaded value, the files and the server must agree on one round.
    EXPECT_EQ(loaded, gold);
    EXPECT_EQ(readFile(dir.file("data/ana/Crystal")), std::to_string(2 * std::stoi(gold)));
    const SignedIn s = sessionOf(dir.file("data/ana"), port);
    ASSERT_FALSE(s.token.empty());
    EXPECT_EQ(serverFile(port, s, "Gold"), gold);
    EXPECT_EQ(serverFile(port, s, "Crystal"), std::to_string(2 * std::stoi(gold)));
}

TEST(GameOnline, AHardWinSendsItsRunToTheBoard) {
    TempDir dir;
    const int port = freePort();
    ServerProcess server(port, "sqlite:" + dir.file("server.db"));
    ASSERT_TRUE(server.start());
    // Plays the stage in a separate game process from recorded input, so sign-up, recording and
    // sending happen as in a normal start.
    const GameRun r = runGame("--scene Stage1 --difficulty 3 --input " +
                              fixturePath("stage1_d3.txt") + " --data-dir " + dir.file("data") +
                              " --player ana --service http://127.0.0.1:" + std::to_string(port));
    ASSERT_EQ(r.code, 0) << r.log;
    const std::string run = readFile(dir.file("data/ana/BestRun01"));
    ASSERT_FALSE(run.empty());
    RunRecording rec;
    std::string err;
    ASSERT_TRUE(RunRecording::parse(run, rec, err)) << err;
    const SignedIn s = sessionOf(dir.file("data/ana"), port);
    ASSERT_FALSE(s.token.empty()) << r.log;
    {
        // Sent in the run, or kept in the queue for the next start: on the board either way.
        Device d(dir.file("data"), port);
        d.load("Gold");
        ASSERT_TRUE(d.drained());
    }
    const Json b = board(port, s);
    ASSERT_EQ(b["top"].size(), 1u) << b.dump() << r.log;
    EXPECT_EQ(b["top"][0]["ms"], leaderboardScore(rec.lapTime));
    // The database is new and holds this one run, so the player's own rank must be first.
    EXPECT_EQ(b["me"]["rank"], 1);
}

TEST(GameOnline, ARunPickedOnABoardIsRacedAtHardAsTheGhost) {
    const std::string& run = clearRecording(1, 3, "stage1_d3.txt");
    ASSERT_FALSE(run.empty());
    RunRecording rec;
    std::string error;
    ASSERT_TRUE(RunRecording::parse(run, rec, error)) << error;
    TestWorld w;
    ASSERT_TRUE(w.loadScene("Lobby"));
    w.step(5);
    RunRecorder* tape = w->system<RunRecorder>();
    ASSERT_TRUE(tape);
    // A text that does not parse must be refused with a reason before any scene is loaded.
    EXPECT_FALSE(tape->raceFromBoard("not a run", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(w->scenes().activeName(), "Lobby");  // a refused run changes nothing
    ASSERT_TRUE(tape->raceFromBoard(run, error)) << error;
    // The scene change takes effect over the following frames, so the stage, its GameManager and
    // the ghost are checked only after stepping.
    w.step(10);
    EXPECT_EQ(w->scenes().activeName(), "Stage1");
    ASSERT_TRUE(GameManager::instance);
    EXPECT_EQ(GameManager::instance->currentdifficulty, 3);
    const RunRecording* ghost = tape->ghost();
    ASSERT_TRUE(ghost);
    EXPECT_EQ(ghost->lapTime, rec.lapTime);
    EXPECT_EQ(ghost->commands.size(), rec.commands.size());
}

}  // namespace
}  // namespace vesper::test
