/*
 * Feeds raw bytes to the program's text readers and aborts when a result breaks a rule checked
 * here. Scene and map inputs are built in one headless world that lives as long as the process, so
 * what they build has to be removed before the next input. Input scripts get a fresh world each
 * time, and the cloud value and command line checks need none. Refused input is a normal result,
 * not a fault.
 */
#include "fuzz/Targets.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/input/Input.h"
#include "engine/render/TiledMap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/data/GoogleCloudSave.h"

namespace vesper::fuzz {

namespace {

// Quiet mode is lifted first so that the reason can appear; the abort is what libFuzzer records as
// a crash.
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
        // mkdtemp writes the name it made into tmpl itself, so tmpl is the real folder by then; if
        // it fails, the world uses /tmp.
        o.dataDir = mkdtemp(tmpl) ? tmpl : "/tmp";
        return makeWorld(o);
    }();
    return *world;
}

// Removes everything built for one input (and whatever it made or destroyed while it ran), so
// the next starts from the same empty world.
void clear(World& w) {
    const std::vector<GameObject*> roots = w.roots();
    for (GameObject* o : roots) w.destroy(*o);
    w.step(1.0f / 60.0f);
}

std::string text(const uint8_t* data, size_t size) {
    // The explicit size keeps NUL bytes, where a C string would end.
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace

void cloudValue(const uint8_t* data, size_t size) {
    const std::string t = text(data, size);
    if (auto v = readCloudInt(t)) {
        if (readCloudInt(cloudIntText(*v)) != v) fault("an integer does not read back as written");
    }
    if (auto f = readCloudDecimal(t)) {
        if (!std::isfinite(*f)) return;
        const auto again = readCloudDecimal(cloudDecimalText(*f));
        if (!again) fault("a decimal written by the game does not read back");
        // The allowance grows with the value: 250 may come back off by 0.00025. Zero is left out
        // because its allowance would be zero.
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
    if (!file.build(w, roots, error)) {
        // A build that fails part-way can leave objects in roots; they were never woken, so they
        // are removed as templates.
        for (GameObject* o : roots) w.destroyTemplate(*o);
        return;
    }
    for (GameObject* o : roots) w.wake(*o);
    w.step(1.0f / 60.0f);
    clear(w);
}

void tiledMap(const uint8_t* data, size_t size) {
    World& w = sharedWorld();
    auto map = std::make_shared<TiledMapData>();
    std::string error;
    if (!parseTiledMap(text(data, size), "fuzz", w.assets(), true, *map, error)) return;
    GameObject& root = w.createObject("FuzzMap");
    auto* tm = root.addComponent<TiledMap>();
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
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(part);
            part.clear();
        } else {
            part += static_cast<char>(data[i]);
        }
    }
    // Each NUL ends a part, and the last part counts even when empty: the bytes a, NUL, b give "a"
    // and "b", while a, NUL gives "a" and "". No bytes give no arguments.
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

}  // namespace vesper::fuzz
