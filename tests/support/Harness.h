#pragma once
// Test harness: a headless world with the whole game installed, built from JSON, stepped frame by
// frame with chosen frame times, driven with keys and script lines, read through fields and the
// captured log.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

#include "engine/render/GlApi.h"

namespace vesper::test {

/// Folder of test fixtures (tests/fixtures).
std::string fixturePath(const std::string& name);
/// The whole of a file as bytes; empty when it cannot be read.
std::string readFile(const std::string& path);

/// The OpenGL the drawn tests ask for: VESPER_TEST_GL=es or desktop (ctest runs the drawn tests
/// and the screenshots once on each: tests/CMakeLists.txt), else the game's own choice.
GlApi testGlApi();
/// The same as the game's command line option (" --gl es"), or nothing.
std::string glArgument();
/// The highest frame an input script names (its `@FRAME` lines), 0 for none.
int lastScriptFrame(const std::string& script);
/// Forks a process that runs `saver(readyFd)`: it writes one byte to readyFd once it saves, then
/// saves until it is killed. Waits for that byte, sleeps `pauseMicros`, kills the process with -9
/// and reaps it. False when the saver never started or ended on its own.
bool killWhileSaving(const std::function<void(int readyFd)>& saver, unsigned pauseMicros);
/// How many kills a kill probe makes: 30, or VESPER_KILL_CYCLES (the soak runs many more).
int killCycles();

/// A fresh empty folder under the system's temporary folder, removed by the destructor.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

/// The music cache every test world shares unless it names its own (build/test/cache, the one
/// the game binary's test runs use too); the SharedMusicCache.Fill test fills it before the
/// others run, so no test pays for synthesising the game's tracks.
std::string sharedMusicCacheDir();

class TestWorld {
public:
    /// A headless world; `options` as on the command line (assets default to the source tree's;
    /// without a --data-dir the game service keeps its files in a fresh temporary folder, never
    /// in the real profile; without a --cache-dir music comes from the shared test cache).
    explicit TestWorld(Options options = {});
    ~TestWorld();

    World& world() { return *world_; }
    World* operator->() { return world_.get(); }
    LogCapture& log() { return log_; }

    /// Builds the objects of scene JSON text ({"objects": [...]}) into the world and wakes them;
    /// fails the test on an error.
    void build(const std::string& sceneJson);
    /// As build, but returns false with the error instead of failing.
    bool tryBuild(const std::string& sceneJson, std::string& error);
    /// Loads a scene of the assets folder now.
    bool loadScene(const std::string& name);

    /// Runs `frames` frames of `dt` seconds.
    void step(int frames = 1, float dt = 1.0f / 60.0f);
    /// Runs frames of `dt` until `seconds` of game time have passed.
    void stepSeconds(float seconds, float dt = 1.0f / 60.0f);

    /// Keys by SDL name ("space", "left shift"); the change counts from the next frame.
    void press(const std::string& key);
    void release(const std::string& key);
    /// Presses and releases a key, a frame each, as a player taps it.
    void tapKey(const std::string& key);
    /// The name of the UI control that has the keyboard and gamepad focus; empty when none has.
    std::string focusedName();
    /// Loads script lines ("@FRAME ..."), frames counted from the world's first frame.
    void script(const std::string& lines);

    GameObject* find(const std::string& path) { return world_->findObject(path); }
    template <class T>
    T* get(const std::string& path) {
        GameObject* o = find(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    /// A reflected field of a component, as the state dump shows it.
    Json field(const std::string& path, const std::string& type, const std::string& field);

private:
    LogCapture log_;
    std::unique_ptr<TempDir> data_;
    std::unique_ptr<World> world_;
};

}  // namespace vesper::test
