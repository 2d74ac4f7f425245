/*
 * Drives each reader of outside input with raw bytes and aborts when a promise about the result is
 * broken. A target turns the bytes into text, a file or table rows, hands them to the real game
 * code, and returns quietly when the reader refuses them. Accepted input goes on to a second
 * check: it is written and read back, or played for some frames in a headless world. Most of those
 * worlds and the scratch folder are built once and live as long as the process, so a target must
 * empty, reload or overwrite what the previous input left.
 */
#include "fuzz/Targets.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/App.h"
#include "app/CommandLine.h"
#include "engine/audio/MusicCache.h"
#include "engine/audio/MusicTrack.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/input/Input.h"
#include "engine/render/TiledMap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/data/GoogleCloudSave.h"
#include "game/player/Player.h"
#include "game/run/RunRecorder.h"
#include "game/run/RunRecording.h"
#include "game/settings/DeviceSettings.h"
#include "services/gameservices/Leaderboards.h"
#include "services/gameservices/LocalGameServices.h"

namespace vesper::fuzz {

namespace {

// Quiet mode goes off first because the code that builds the worlds turns it on, and the reason
// has to reach the log. The abort is what libFuzzer sees as a crash; it runs no static
// destructors, so the scratch folder stays on disk after a fault.
[[noreturn]] void fault(const char* what) {
    log::setQuiet(false);
    log::error(std::string("fuzz: ") + what);
    std::abort();
}

// One headless world for every input, with the game service's files in a folder of its own.
World& sharedWorld() {
    static std::unique_ptr<World> world = [] {
        log::setQuiet(true);
        char tmpl[] = "/tmp/vesper-fuzz-XXXXXX";
        Options o;
        o.headless = true;
        // mkdtemp replaces the X's inside the array itself, which is why the template is a local
        // char array and not a literal. On failure it returns null and the data goes straight to
        // /tmp.
        o.dataDir = mkdtemp(tmpl) ? tmpl : "/tmp";
        return makeWorld(o);
    }();
    return *world;
}

// A folder of this process's own for files an input is written to.
// In memory where the system offers it (the leaderboards sync every write); removed when the
// process ends normally.
const std::string& scratchFolder() {
    struct Folder {
        std::string path = "/tmp";
        bool made = false;
        Folder() {
            char shm[] = "/dev/shm/vesper-fuzz-files-XXXXXX";
            char tmp[] = "/tmp/vesper-fuzz-files-XXXXXX";
            if (mkdtemp(shm))
                path = shm;
            else if (mkdtemp(tmp))
                path = tmp;
            // Stays false when both attempts fail and the path is still the shared /tmp, so the
            // destructor cannot delete that folder.
            made = path != "/tmp";
        }
        ~Folder() {
            // The error_code overload reports a failed removal without throwing, which a
            // destructor must not do.
            std::error_code ec;
            if (made) std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder;
    return folder.path;
}

// Removes everything built for one input (and whatever it made or destroyed while it ran), so
// the next starts from the same empty world.
void clear(World& w) {
    // A copy of the list, so the loop does not depend on what destroy does to the world's own.
    const std::vector<GameObject*> roots = w.roots();
    for (GameObject* o : roots) w.destroy(*o);
    w.step(1.0f / 60.0f);
}

std::string text(const uint8_t* data, size_t size) {
    // The length is passed along, so zero bytes inside the input stay in the string and do not end
    // it.
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The hero runs right and dashes, so the values that shape a run (mastery levels, the dash
// colour) are used, not only stored.
void playStage(World& w, int frames) {
    if (Player::instance) Player::instance->note(HeroFact::RunLive, true);
    static const int right = Input::keyCode("d"), dash = Input::keyCode("e"),
                     jump = Input::keyCode("space");
    // The run key goes down in frame 0 and stays down. Dash is pressed for one frame in every 20
    // (5, 25, 45...), jump for four in every 30 (down at 10, up at 14). The 90 frames of
    // cloudValuesInPlay thus give five dashes and three jumps.
    for (int i = 0; i < frames; ++i) {
        if (i == 0) w.input().queueKey(right, true);
        if (i % 20 == 5) w.input().queueKey(dash, true);
        if (i % 20 == 6) w.input().queueKey(dash, false);
        if (i % 30 == 10) w.input().queueKey(jump, true);
        if (i % 30 == 14) w.input().queueKey(jump, false);
        w.step(1.0f / 60.0f);
    }
    // The run key is still down here, and so may others be when the frame count cuts a press
    // short; the world is reused, so they must not carry over to the next input.
    w.input().releaseAll();
}

}  // namespace

void cloudValue(const uint8_t* data, size_t size) {
    const std::string t = text(data, size);
    if (auto v = readCloudInt(t)) {
        // Both sides are optionals, so text that no longer reads at all counts as a difference
        // too.
        if (readCloudInt(cloudIntText(*v)) != v) fault("an integer does not read back as written");
    }
    if (auto f = readCloudDecimal(t)) {
        // An infinity or NaN that the reader accepts ends the check, since closeness means nothing
        // for it.
        if (!std::isfinite(*f)) return;
        const auto again = readCloudDecimal(cloudDecimalText(*f));
        if (!again) fault("a decimal written by the game does not read back");
        // The tolerance is relative: a value of 1000 may come back up to about 0.001 away. Zero is
        // left out because its tolerance would be zero as well.
        if (*f != 0 && std::fabs(*again - *f) > std::fabs(*f) * 1e-6f)
            fault("a decimal reads back beyond its seventh digit");
    }
}

void scene(const uint8_t* data, size_t size) {
    World& w = sharedWorld();
    SceneFile file;
    std::string error;
    if (!file.parse(text(data, size), "fuzz scene", error)) return;
    std::vector<GameObject*> roots;
    // A build that fails part way has already put some roots in the list. They were never woken,
    // so they go through destroyTemplate here and not through clear.
    if (!file.build(w, roots, error)) {
        for (GameObject* o : roots) w.destroyTemplate(*o);
        return;
    }
    // Waking is a pass of its own after the build, so every root exists before the first one
    // wakes.
    for (GameObject* o : roots) w.wake(*o);
    w.step(1.0f / 60.0f);
    clear(w);
}

void tiledMap(const uint8_t* data, size_t size) {
    World& w = sharedWorld();
    auto map = std::make_shared<TiledMapData>();
    std::string error;
    // Parsing comes before any object is created, so a refused map leaves nothing in the shared
    // world to clear.
    if (!parseTiledMap(text(data, size), "fuzz", w.assets(), true, *map, error)) return;
    GameObject& root = w.createObject("FuzzMap");
    auto* tm = root.addComponent<TiledMap>();
    // The component shares ownership of the parsed map, and must have it before build is called.
    tm->map.asset = map;
    tm->build();
    w.step(1.0f / 60.0f);
    clear(w);
}

void inputScript(const uint8_t* data, size_t size) {
    // A bare world of its own: a script cannot be taken back out of one, and frames count from
    // the world's first.
    log::setQuiet(true);
    World w;
    std::string error;
    if (!w.input().loadScript(text(data, size), "fuzz input", error)) return;
    for (int i = 0; i < 4; ++i) w.step(1.0f / 60.0f);
}

void commandLine(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string part;
    // A zero byte ends an argument, and two in a row give an empty one. The bytes a, 0, b make "a"
    // and "b"; a, 0 makes "a" and an empty argument; no bytes at all make an empty list.
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(part);
            part.clear();
        } else {
            part += static_cast<char>(data[i]);
        }
    }
    if (size > 0) args.push_back(part);
    Options o;
    std::string error;
    const bool ok = parseCommandLine(args, o, error);
    if (!ok && (error.empty() || error.find('\n') != std::string::npos))
        fault("a refused command line has no one-line reason");
    if (ok && o.difficulty && (*o.difficulty < 1 || *o.difficulty > 3))
        fault("a difficulty outside 1..3");
    if (ok && o.frames && *o.frames < 0) fault("a negative frame count");
}

void settingsFile(const uint8_t* data, size_t size) {
    DeviceSettings first;
    std::string error;
    if (!DeviceSettings::parse(text(data, size), "fuzz settings", first, error)) {
        if (error.empty() || error.find('\n') != std::string::npos)
            fault("a refused settings file has no one-line reason");
        return;
    }
    const std::string written = first.toJson();
    DeviceSettings again;
    if (!DeviceSettings::parse(written, "fuzz settings (written)", again, error))
        fault("settings the game wrote do not read back");
    // Compares the two written texts and not the input, whose own layout may differ from what
    // toJson produces.
    if (again.toJson() != written) fault("settings read back differ from what was written");
}

void runRecording(const uint8_t* data, size_t size) {
    RunRecording r;
    std::string error;
    if (!RunRecording::parse(text(data, size), r, error)) {
        if (error.empty() || error.find('\n') != std::string::npos)
            fault("a refused recording has no one-line reason");
        return;
    }
    const std::string written = r.toText();
    RunRecording again;
    if (!RunRecording::parse(written, again, error)) fault("a recording as written does not read");
    if (again.toText() != written) fault("a recording reads back other than written");
    // Played as --replay plays it: its stage, its difficulty, the hero on its commands.
    static std::unique_ptr<World> world = [] {
        log::setQuiet(true);
        Options o;
        o.headless = true;
        o.replayFile = "fuzz";  // a replay: no game service
        return makeWorld(o);
    }();
    World& w = *world;
    // The recorder gets the replay before the stage loads, so it is in place from the stage's
    // first frame. What plays is the copy that went through text, not the first parse.
    w.system<RunRecorder>()->play(again);
    // A recording may parse and still name a stage that cannot be loaded; that is no fault.
    if (!w.scenes().loadNow("Stage" + std::to_string(again.stage))) return;
    for (int i = 0; i < 30; ++i) w.step(1.0f / 60.0f);
}

void leaderboardRows(const uint8_t* data, size_t size) {
    if (size == 0) return;
    static const std::string dir = scratchFolder() + "/boards";
    const std::string path = dir + "/leaderboards.db";
    // The whole folder goes, not just the database: SQLite could otherwise apply a journal left
    // beside the old file to the new one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The top bit of the first byte picks between a raw file and a well-formed table. Below 0x80
    // the byte modulo 4 picks the shape: 0x07 gives 3, the table with the extra column.
    if (data[0] & 0x80) {
        // The rest is the file itself: whatever a disk or another program left there.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    } else {
        static const char* const kShapes[] = {
            "CREATE TABLE scores (board TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT "
            "NULL, PRIMARY KEY (board, player));",
            "CREATE TABLE scores (board TEXT, player TEXT, score INTEGER);",
            "CREATE TABLE scores (board, player, score);",
            "CREATE TABLE scores (board TEXT, player BLOB, score REAL, extra);",
        };
        sqlite3* db = nullptr;
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) fault("cannot make the scratch database");
        sqlite3_exec(db, kShapes[data[0] % std::size(kShapes)], nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        // An INSERT without column names must supply a value for every column, so the fourth shape
        // needs its own statement.
        const bool four = data[0] % std::size(kShapes) == 3;
        sqlite3_prepare_v2(db,
                           four ? "INSERT INTO scores VALUES ('b', ?1, ?2, NULL);"
                                : "INSERT INTO scores VALUES ('b', ?1, ?2);",
                           -1, &insert, nullptr);
        // Each row: a kind byte for the player and one for the score, a length, the bytes.
        size_t at = 1;
        // Reads one length-prefixed value at the cursor and binds it. The length is cut to the
        // bytes that remain, and is 0 when none do, so neither the pointer nor the cursor passes
        // the end.
        auto bind = [&](int column, uint8_t kind) {
            size_t len = 0;
            if (at < size) {
                len = data[at];
                ++at;
                len = std::min(len, size - at);
            }
            const char* bytes = reinterpret_cast<const char*>(data + at);
            at += len;
            int64_t number = 0;
            // At most eight bytes are copied over a zeroed number, so a shorter value leaves the
            // rest zero.
            std::memcpy(&number, bytes, std::min<size_t>(len, sizeof number));
            switch (kind % 5) {
                case 0:
                    sqlite3_bind_null(insert, column);
                    break;
                case 1:
                    sqlite3_bind_text(insert, column, bytes, static_cast<int>(len),
                                      SQLITE_TRANSIENT);
                    break;
                case 2:
                    sqlite3_bind_blob(insert, column, bytes, static_cast<int>(len),
                                      SQLITE_TRANSIENT);
                    break;
                case 3:
                    sqlite3_bind_int64(insert, column, number);
                    break;
                default:
                    sqlite3_bind_double(insert, column, static_cast<double>(number) / 7.0);
                    break;
            }
        };
        // A row takes its kinds from one byte, low half for the player and high half for the
        // score. On a little-endian machine 0x31, 3, "abc", 2, 0xE8, 0x03 inserts the text "abc"
        // with the integer 1000.
        while (insert && at + 2 <= size) {
            const uint8_t kinds = data[at++];
            bind(1, kinds & 0x0f);
            bind(2, kinds >> 4);
            // The result is ignored on purpose of the loop: a row that breaks NOT NULL or repeats
            // a primary key is left out and the next one is tried.
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        // sqlite3_close refuses while a statement is still open, so the finalize comes first; it
        // accepts a null statement. Both are done before Leaderboards opens the same file.
        sqlite3_finalize(insert);
        sqlite3_close(db);
    }
    Leaderboards boards(path);
    std::vector<LeaderboardEntry> rows;
    std::string error;
    auto check = [&] {
        int rank = 0;
        for (const LeaderboardEntry& e : rows) {
            if (e.player.empty() || e.player.size() > 64) fault("a ranking row without a name");
            if (e.score < 0) fault("a ranking row with a negative time");
            // Equal ranks may follow each other, falling ones may not: 1, 1, 3 passes and 2, 1 is
            // a fault.
            if (e.rank < 1 || e.rank < rank) fault("ranks out of order");
            rank = e.rank;
        }
    };
    // This first read may fail without a fault, because the file can be damaged beyond reading.
    if (boards.top("b", 10, rows, error)) check();
    // Whatever the file held, scores keep afterwards.
    if (!boards.report("b", "fuzz", 1000, error) || !boards.top("b", 10, rows, error))
        fault(("a score cannot be kept after reading the file: " + error).c_str());
    check();
}

void cloudValuesInPlay(const uint8_t* data, size_t size) {
    static const char* const kFiles[] = {
        "BGMVolume", "SFXVolume", "Gold",    "Crystal",   "BT01",       "BT02",      "BT03",
        "BT04",      "BT05",      "BT06",    "Mastery01", "Mastery02",  "Mastery03", "Mastery04",
        "Mastery05", "Mastery06", "DashRed", "DashGreen", "DashYellow", "DashRGB",   "CurrentDash"};
    static const std::string root = scratchFolder() + "/cloud";
    // Built after the scratch folder, so at exit this world is destroyed before the folder that
    // holds its data. Its player name matches the subfolder the value files are written to.
    static std::unique_ptr<World> world = [] {
        log::setQuiet(true);
        Options o;
        o.headless = true;
        o.dataDir = root;
        o.player = "fuzz";
        return makeWorld(o);
    }();
    World& w = *world;
    // One value a line, in load order; missing lines are empty files.
    std::filesystem::create_directories(root + "/fuzz");
    const std::string all = text(data, size);
    size_t at = 0;
    for (const char* name : kFiles) {
        // Without a further newline the value runs to the end of the input. From "80\n60"
        // BGMVolume gets 80, SFXVolume gets 60 and the other files are truncated to nothing; lines
        // past the last name are ignored.
        const size_t end = std::min(all.find('\n', at), all.size());
        const std::string value = at < all.size() ? all.substr(at, end - at) : std::string();
        at = end + 1;
        std::ofstream(root + "/fuzz/" + name, std::ios::binary | std::ios::trunc) << value;
    }
    // The lobby loads them (the first time its data store starts, later by its reload); the stage
    // then runs on them.
    if (!GoogleCloudSave::instance && !w.scenes().loadNow("Lobby"))
        fault("the lobby does not load");
    if (GoogleCloudSave::instance) GoogleCloudSave::instance->LoadData();
    // These frames give the load time to finish before the lobby is loaded again on top of the
    // values.
    for (int i = 0; i < 12; ++i) w.step(1.0f / 60.0f);
    if (!w.scenes().loadNow("Lobby")) fault("the lobby does not load again");
    for (int i = 0; i < 3; ++i) w.step(1.0f / 60.0f);
    if (!w.scenes().loadNow("Stage1")) fault("stage 1 does not load");
    playStage(w, 90);
    if (auto* services = w.system<LocalGameServices>()) services->finishWork();
}

void musicCacheFile(const uint8_t* data, size_t size) {
    // A short score, so that a refused file is rendered again quickly.
    static constexpr const char* kScore = R"({"tempo": 240, "steps": 4, "echo": [0.5, 0.3],
  "instruments": {"beep": {"layers": [{"wave": "square", "lowpass": [4000, 300]}], "echo": 0.4},
                  "hat": {"layers": [{"wave": "noise", "length": 0.02}], "note": "C4"}},
  "patterns": {"a": {"inst": "beep", "notes": "A4 - C5 ."}, "h": {"inst": "hat", "notes": "x . x x"}},
  "song": [["a", "h"], ["a+5", "h"]], "loop": 1})";
    static const std::string dir = scratchFolder() + "/music";
    // The name is made from the same label and score that renderScoreCached receives below, so the
    // planted file is the one it looks for.
    static const std::string path = [] {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        return dir + "/" + musicCacheName("fuzz", kScore);
    }();
    {
        // The inner block closes the stream, and so flushes it, before the cache is read.
        // Truncating also removes what an earlier input or render left under this name.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string error;
    // Whatever the file holds, the score still plays: a bad cache file is rendered afresh.
    auto track = renderScoreCached(dir, kScore, "music/fuzz.json", "fuzz", error);
    if (!track) fault("a damaged music cache file kept its score from playing");
    const std::vector<float> samples = track->decodeAll();
    // Each frame counts as two samples, so a track of 100 frames must decode to at least 200.
    if (samples.size() < static_cast<size_t>(track->frames()) * 2)
        fault("a cached track decodes to fewer samples than it holds");
}

}  // namespace vesper::fuzz
