/*
 * Gives tests a headless game world on throwaway folders, and the helpers that go with it. The
 * world's options are completed before makeWorld() sees them; after that, scene text, keys and
 * script lines go into that one World, and queued input takes effect as frames are stepped.
 * Environment variables decide whether the log is printed, which OpenGL is asked for and how many
 * kills a probe makes. The kill helper works apart from any world: it forks a process and learns
 * through a pipe when to strike.
 */
#include "tests/support/Harness.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

namespace vesper::test {

int lastScriptFrame(const std::string& script) {
    std::istringstream in(script);
    int last = 0;
    // Takes the highest frame, not the last one written: "@30" followed by "@12" gives 30. The '@'
    // must be the first character of its line.
    for (std::string line; std::getline(in, line);)
        if (line.size() > 1 && line[0] == '@') last = std::max(last, std::atoi(line.c_str() + 1));
    return last;
}

int killCycles() {
    const char* env = std::getenv("VESPER_KILL_CYCLES");
    // Text that is no number reads as 0 and is raised to 1, so a probe makes at least one kill.
    return env ? std::max(1, std::atoi(env)) : 30;
}

bool killWhileSaving(const std::function<void(int readyFd)>& saver, unsigned pauseMicros) {
    int ready[2];
    if (pipe(ready) != 0) return false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(ready[0]);
        saver(ready[1]);
        // _exit() skips the exit handlers and buffered output that the child inherited from the
        // test process.
        _exit(0);  // a saver that returns ended on its own
    }
    // The parent must give up its write end: otherwise the read below would block forever if the
    // child died before writing its byte, instead of returning 0.
    close(ready[1]);
    char byte = 0;
    const bool started = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    if (started) usleep(pauseMicros);
    // A child that has already ended but is not yet reaped still accepts the signal, so this
    // succeeds for it too; the status from waitpid() then shows a normal exit and the result is
    // false.
    if (kill(child, SIGKILL) != 0) return false;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return started && WIFSIGNALED(status);
}

std::string fixturePath(const std::string& name) {
    return std::string(VESPER_TEST_DIR) + "/fixtures/" + name;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vesper-test-XXXXXX").string();
    // mkdtemp() writes the final name over the X's, so it needs a writable buffer ending in a zero
    // byte.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    // With an error code a failed removal is ignored; the other overload could throw out of a
    // destructor.
    std::filesystem::remove_all(path_, ec);
}

std::string sharedMusicCacheDir() {
    return VESPER_TEST_MUSIC_CACHE;
}

TestWorld::TestWorld(Options options) {
    options.headless = true;
    log::setQuiet(std::getenv("VESPER_TEST_LOG") == nullptr);
    // A folder named by the caller is kept, so several worlds can follow each other on the same
    // files.
    if (options.dataDir.empty()) {
        data_ = std::make_unique<TempDir>();
        options.dataDir = data_->path();
    }
    if (options.cacheDir.empty()) options.cacheDir = sharedMusicCacheDir();
    world_ = makeWorld(options);
}

TestWorld::~TestWorld() {
    // The world ends while the log is still quiet and before its temporary data folder is removed.
    world_.reset();
    log::setQuiet(false);
}

bool TestWorld::tryBuild(const std::string& sceneJson, std::string& error) {
    SceneFile file;
    if (!file.parse(sceneJson, "test scene", error)) return false;
    std::vector<GameObject*> roots;
    if (!file.build(*world_, roots, error)) {
        // Objects built before the error were never woken, so they are destroyed as templates.
        for (GameObject* o : roots) world_->destroyTemplate(*o);
        return false;
    }
    // Waking starts only after everything is built, so no object wakes in a half-built scene.
    for (GameObject* o : roots) world_->wake(*o);
    return true;
}

void TestWorld::build(const std::string& sceneJson) {
    std::string error;
    // A fatal failure returns from this method only; the calling test runs on unless it checks for
    // it.
    ASSERT_TRUE(tryBuild(sceneJson, error)) << error;
}

bool TestWorld::loadScene(const std::string& name) {
    return world_->scenes().loadNow(name);
}

void TestWorld::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) world_->step(dt);
}

void TestWorld::stepSeconds(float seconds, float dt) {
    // The half frame of tolerance absorbs rounding in the summed time: 0.2 s at 1/60 s is 12
    // frames, not 13.
    const double end = world_->time().time + seconds;
    while (world_->time().time + dt * 0.5 < end) world_->step(dt);
}

void TestWorld::press(const std::string& key) {
    world_->input().queueKey(Input::keyCode(key), true);
}
void TestWorld::release(const std::string& key) {
    world_->input().queueKey(Input::keyCode(key), false);
}

void TestWorld::tapKey(const std::string& key) {
    press(key);
    step();
    release(key);
    step();
}

std::string TestWorld::focusedName() {
    const UISystem* ui = world_->system<UISystem>();
    const Selectable* s = ui ? ui->focused() : nullptr;
    return s ? s->gameObject().name() : std::string();
}

void TestWorld::script(const std::string& lines) {
    std::string error;
    ASSERT_TRUE(world_->input().loadScript(lines, "test script", error)) << error;
}

// A missing object, component or field gives the same null value, so a mistyped name looks like an
// absent one.
Json TestWorld::field(const std::string& path, const std::string& type, const std::string& name) {
    GameObject* o = find(path);
    if (!o) return Json();
    Component* c = detail::findComponentByTypeName(*o, type);
    if (!c) return Json();
    const FieldInfo* f = c->type().field(name);
    return f ? f->dump(c) : Json();
}

GlApi testGlApi() {
    const char* v = std::getenv("VESPER_TEST_GL");
    const auto api = glApiFromName(v ? v : "");
    return api ? *api : GlApi::Automatic;
}

std::string glArgument() {
    const char* v = std::getenv("VESPER_TEST_GL");
    return glApiFromName(v ? v : "") ? std::string(" --gl ") + v : std::string();
}

}  // namespace vesper::test
