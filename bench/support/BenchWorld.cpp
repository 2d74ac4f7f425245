#include "bench/support/BenchWorld.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "engine/audio/MusicCache.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "services/gameservices/LocalGameServices.h"

namespace vesper::bench {

namespace {
std::string tempDataDir() {
    static const std::string dir = [] {
        // Beside the build, on the same kind of disk as a player's save folder (a tmpfs /tmp
        // would make the saves' fsync calls free).
        std::string pattern = std::string(VESPER_BINARY_DIR) + "/bench-data-XXXXXX";
        if (!mkdtemp(pattern.data())) return std::string();
        std::atexit([] { std::filesystem::remove_all(tempDataDir()); });
        return pattern;
    }();
    return dir;
}
}  // namespace

std::string benchMusicCacheDir() {
    return std::string(VESPER_BINARY_DIR) + "/bench-music-cache";
}

Options benchOptions() {
    Options o;
    o.headless = true;
    o.dataDir = tempDataDir() + "/cloud";
    o.player = "bench";
    o.cacheDir = benchMusicCacheDir();
    o.difficulty = 2;
    return o;
}

std::string sourcePath(const std::string& relative) {
    return std::string(VESPER_SOURCE_DIR) + "/" + relative;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<StageClear> stageClears() {
    std::vector<StageClear> out;
    for (int n = 1; n <= 6; ++n) {
        const std::string path = sourcePath("tests/fixtures/stage" + std::to_string(n) + "_d2.txt");
        if (!std::filesystem::exists(path)) continue;
        out.push_back({"Stage" + std::to_string(n), readFile(path)});
    }
    return out;
}

std::string shiftScript(const std::string& text, int64_t offset) {
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (line.size() > 1 && line[0] == '@') {
            const size_t end = line.find(' ');
            const long long at = std::atoll(line.substr(1, end - 1).c_str());
            line = "@" + std::to_string(at + offset) +
                   (end == std::string::npos ? "" : line.substr(end));
        }
        out += line + "\n";
    }
    return out;
}

bool StageRun::start(const StageClear& clear, std::string& error) {
    log::setQuiet(true);
    const bool fresh = !world;
    if (fresh) {
        world = makeWorld(benchOptions());
        // The frames measured are a windowed game's: its frames never wait for the disk (a
        // headless world waits for due file work so that its runs repeat exactly).
        world->system<LocalGameServices>()->settings.waitForWork = false;
    }
    // A scene loaded now plays its first frame as the next world frame (frame 0 in a new world).
    loadFrame = fresh ? 0 : world->time().frameCount + 1;
    if (!world->scenes().loadNow(clear.scene)) {
        error = clear.scene + " did not load";
        return false;
    }
    return world->input().loadScript(shiftScript(clear.script, loadFrame), clear.scene, error);
}

int64_t StageRun::frame() const {
    return world->time().frameCount - loadFrame;
}

bool StageRun::won() const {
    GameManager* gm = GameManager::instance;
    return gm && gm->Scoreboard && gm->Scoreboard->activeInHierarchy();
}

bool StageRun::ended() const {
    Player* p = Player::instance;
    return frame() > 200 && (!p || !p->Gamestarted);
}

float StageRun::heroX() const {
    Player* p = Player::instance;
    return p ? p->transform().position().x : 0.0f;
}

double peakResidentMb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

}  // namespace vesper::bench
