/*
 * Loads, checks and writes the device settings as JSON. SettingsStore reads the file once, in its
 * constructor; from then on the settings live in memory and reach the disk either directly through
 * save or through a writer thread that saveInBackground starts on first use. queueMutex_ guards
 * the queued text, the writer's state flags and its error text, while fileMutex_ keeps the two
 * routes from writing the file at the same time. The writer is handed finished text and does not
 * read the settings themselves.
 */
#include "game/frontend/DeviceSettings.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "services/gameservices/AtomicFile.h"

namespace vesper {

namespace {
constexpr size_t kMaxSettingsBytes = 64 * 1024;
constexpr int kMinWindow = 160;
constexpr int kMaxWindow = 16384;

// Cuts at the last slash: "a/b.json" gives "a", and a bare "b.json" gives ".", the current folder.
// nameOf returns the other half.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}
std::string nameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

// Only absolute paths count, so a relative or empty XDG_CONFIG_HOME falls through to HOME. An
// empty result makes the store keep the settings in memory only.
std::string DeviceSettings::defaultPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/vesper/settings.json";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/vesper/settings.json";
    return {};
}

// Collects everything in a local copy and moves it to `out` at the very end, so an error in a late
// section cannot leave half of the file's values behind.
bool DeviceSettings::parse(const std::string& text, DeviceSettings& out, std::string& error) {
    out = DeviceSettings{};
    DeviceSettings s;
    // The last argument turns exceptions off; text that is not JSON comes back as a discarded
    // value instead.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    auto fail = [&](const std::string& why) {
        error = why;
        return false;
    };
    if (j.contains("keys")) {
        const Json& keys = j["keys"];
        if (!keys.is_object()) return fail("\"keys\" is not an object");
        // Start from no keys so that a file may move a key between two actions.
        HeroBindings b = s.bindings;
        for (auto& k : b.keys) k.clear();
        for (size_t i = 0; i < kHeroActionCount; ++i) {
            const auto a = static_cast<HeroAction>(i);
            const char* name = HeroBindings::actionName(a);
            const Json* v = keys.contains(name) ? &keys[name] : nullptr;
            if (v && !v->is_string()) return fail(std::string("key of ") + name + " is not a name");
            // An action the file leaves out takes its default key, and that key goes through
            // bindKey like one from the file, so it can be refused too.
            const std::string key = v ? v->get<std::string>() : s.bindings.keys[i];
            std::string why;
            if (!b.bindKey(a, key, why)) return fail(std::string("key of ") + name + ": " + why);
        }
        // A misspelt action name fails the whole file instead of being passed over silently.
        for (auto it = keys.begin(); it != keys.end(); ++it)
            if (HeroBindings::actionNamed(it.key()) == HeroAction::Count)
                return fail("no action \"" + it.key() + "\" to bind a key to");
        s.bindings.keys = b.keys;
    }
    if (j.contains("buttons")) {
        const Json& buttons = j["buttons"];
        if (!buttons.is_object()) return fail("\"buttons\" is not an object");
        // Names and types are checked before any binding, because the loop further down calls
        // get<std::string>, which throws on a value that is not a string.
        for (auto it = buttons.begin(); it != buttons.end(); ++it) {
            const HeroAction a = HeroBindings::actionNamed(it.key());
            if (a == HeroAction::Count) return fail("no action \"" + it.key() + "\" for a button");
            if (!it->is_string()) return fail("button of " + it.key() + " is not a name");
        }
        // As with the keys, start from none so that a file may move a button between actions.
        HeroBindings b = s.bindings;
        for (auto& button : b.buttons) button.clear();
        for (size_t i = 0; i < kHeroActionCount; ++i) {
            const auto a = static_cast<HeroAction>(i);
            const char* name = HeroBindings::actionName(a);
            const std::string button =
                buttons.contains(name) ? buttons[name].get<std::string>() : s.bindings.buttons[i];
            std::string why;
            if (!b.bindButton(a, button, why))
                return fail(std::string("button of ") + name + ": " + why);
        }
        s.bindings.buttons = b.buttons;
    }
    if (j.contains("window")) {
        const Json& w = j["window"];
        if (!w.is_object()) return fail("\"window\" is not an object");
        auto size = [&](const char* field, int& into) {
            // An absent field is no error and keeps the default size.
            if (!w.contains(field)) return true;
            const Json& v = w[field];
            // The range is tested in 64 bits before the value is narrowed: 4294967456 cut to 32
            // bits would become 160 and pass as a valid size.
            if (!v.is_number_integer() || v.get<int64_t>() < kMinWindow ||
                v.get<int64_t>() > kMaxWindow) {
                error = std::string("window ") + field + " is not a whole number from " +
                        std::to_string(kMinWindow) + " to " + std::to_string(kMaxWindow);
                return false;
            }
            into = v.get<int>();
            return true;
        };
        if (!size("width", s.windowWidth) || !size("height", s.windowHeight)) return false;
        if (w.contains("fullscreen")) {
            if (!w["fullscreen"].is_boolean()) return fail("window fullscreen is not true/false");
            s.fullscreen = w["fullscreen"].get<bool>();
        }
    }
    // "toggles"; files written before it had that name call it "options".
    for (const char* section : {"options", "toggles"}) {
        if (!j.contains(section)) continue;
        const Json& o = j[section];
        if (!o.is_object()) return fail(std::string("\"") + section + "\" is not an object");
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!it->is_boolean()) return fail("option " + it.key() + " is not true/false");
            // "options" is read before "toggles", so a name that stands in both ends up with the
            // value from "toggles".
            s.toggles[it.key()] = it->get<bool>();
        }
    }
    out = std::move(s);
    return true;
}

// Each action gets a key and a button entry even when it still has its default, so a saved file
// keeps those choices if the defaults change.
std::string DeviceSettings::toJson() const {
    Json j = Json::object();
    Json keys = Json::object();
    Json buttons = Json::object();
    for (size_t i = 0; i < kHeroActionCount; ++i) {
        const char* name = HeroBindings::actionName(static_cast<HeroAction>(i));
        keys[name] = bindings.keys[i];
        buttons[name] = bindings.buttons[i];
    }
    j["keys"] = keys;
    j["buttons"] = buttons;
    j["window"] = {{"width", windowWidth}, {"height", windowHeight}, {"fullscreen", fullscreen}};
    Json options = Json::object();
    for (const auto& [name, on] : toggles) options[name] = on;
    j["toggles"] = options;
    return j.dump(2) + "\n";
}

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {
    if (!path_.empty()) {
        std::string text, error;
        const files::ReadStatus status = files::readWhole(path_, text, error, kMaxSettingsBytes);
        bool broken = false;
        if (status == files::ReadStatus::Ok && !DeviceSettings::parse(text, settings_, error)) {
            log::warning("settings " + path_ + ": " + error + "; using the defaults");
            broken = true;
        } else if (status == files::ReadStatus::Failed) {
            log::warning("settings: " + error + "; using the defaults");
            broken = true;
        } else if (status == files::ReadStatus::CannotOpen) {
            // Not ours to replace (a folder in its place, no permission): leave it be.
            log::warning("settings: " + error + "; using the defaults");
        }
        // settings_ holds the defaults here: parse resets it before it can fail, and a failed read
        // never reaches parse. An error from this write is dropped, since the game can run from
        // memory.
        if (broken) {
            std::string ignored;
            files::writeAtomically(folderOf(path_), nameOf(path_), settings_.toJson(), ignored);
        }
    }
    // The key codes are derived from the bindings, so they are looked up after loading and have to
    // be looked up again after each later edit.
    keys_ = HeroKeys::of(settings_.bindings);
}

// The flag is set under the lock so that the writer cannot miss it between testing its condition
// and going to sleep. The writer finishes a queued text before it stops, so the join may wait for
// a disk write.
SettingsStore::~SettingsStore() {
    if (!writer_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        stopping_ = true;
    }
    queueChanged_.notify_all();
    writer_.join();
}

// Runs on the caller's thread for save and on the writer thread for queued text; the lock makes
// one wait for the other.
bool SettingsStore::write(const std::string& text, std::string& error) {
    std::lock_guard<std::mutex> lock(fileMutex_);
    const std::string folder = folderOf(path_);
    if (!files::ensureFolder(folder, error)) return false;
    return files::writeAtomically(folder, nameOf(path_), text, error);
}

bool SettingsStore::save(std::string& error) {
    // Done before the write, so that new bindings take effect even if the file cannot be written.
    rebind();
    if (path_.empty()) return true;
    return write(settings_.toJson(), error);
}

void SettingsStore::saveInBackground() {
    if (path_.empty()) return;
    std::string text = settings_.toJson();  // a rare event (a resize settled), not a steady frame
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // Holds one text, the latest: if two requests arrive while a write is running, the second
        // replaces the first and only it is written next.
        queued_ = std::move(text);
    }
    // writer_ is tested and started without a lock, so calls have to come from one thread.
    if (!writer_.joinable()) writer_ = std::thread([this] { writerLoop(); });
    queueChanged_.notify_all();
}

void SettingsStore::finishWrites() {
    std::unique_lock<std::mutex> lock(queueMutex_);
    // Both conditions are needed, because the queue is already empty while the writer is still
    // busy with the text it took. With nothing pending this returns at once; otherwise it blocks
    // for as long as the disk takes.
    queueChanged_.wait(lock, [this] { return !queued_ && !writing_; });
}

void SettingsStore::logWriteErrors() {
    // Taking and clearing the flag in one step reports a failure once. Several failures between
    // two calls give a single line with the latest error.
    if (!writeFailed_.exchange(false)) return;
    std::string error;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        error = writeError_;
    }
    log::warning("settings: " + error + "; the window's size and fullscreen are not kept");
}

void SettingsStore::writerLoop() {
    std::unique_lock<std::mutex> lock(queueMutex_);
    for (;;) {
        queueChanged_.wait(lock, [this] { return queued_ || stopping_; });
        // Tests the queue and not stopping_, so a text queued just before shutdown is still
        // written.
        if (!queued_) return;  // stopping with nothing left to write
        std::string text = std::move(*queued_);
        queued_.reset();
        writing_ = true;
        // Released during the disk write, so that saveInBackground can queue a newer text without
        // waiting for it.
        lock.unlock();
        std::string error;
        const bool ok = write(text, error);
        lock.lock();
        if (!ok) {
            writeError_ = std::move(error);
            writeFailed_ = true;
        }
        // Cleared only after the error is stored, so a caller that returns from finishWrites finds
        // the failure in logWriteErrors.
        writing_ = false;
        queueChanged_.notify_all();
    }
}

const DeviceSettings& deviceSettings(const World& world) {
    // Static because the function returns a reference, which has to outlive the call when no store
    // is installed.
    static const DeviceSettings kDefaults;
    const SettingsStore* s = world.system<SettingsStore>();
    return s ? s->settings() : kDefaults;
}

const HeroKeys& heroKeys(const World& world) {
    static const HeroKeys kDefaults = HeroKeys::of(HeroBindings::defaults());
    const SettingsStore* s = world.system<SettingsStore>();
    return s ? s->keys() : kDefaults;
}

}  // namespace vesper
