#include "game/settings/DeviceSettings.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/PageStorage.h"
#include "engine/core/UserFolders.h"
#include "engine/data/Json.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "services/gameservices/AtomicFile.h"

namespace vesper {

namespace {
constexpr size_t kMaxSettingsBytes = 64 * 1024;
// The volume sliders' range, dB.
constexpr double kSilentVolume = -80;
constexpr double kLoudestVolume = 0;
constexpr int kMinWindow = 160;
constexpr int kMaxWindow = 16384;

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}
std::string nameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The object at `key` of the settings, or null when there is none.
bool section(const Json& j, const char* key, const std::string& label, const Json*& out,
             std::string& error) {
    out = json::find(j, key);
    if (!out || out->is_object()) return true;
    error = label + ": '" + key + "': expected an object, got " + detail::describe(*out);
    return false;
}

// A binding of `action` the hero's bindings refused: "<where>: 'jump': 'd' is already right".
bool refused(const std::string& where, const char* action, const std::string& why,
             std::string& error) {
    error = where + ": '" + action + "': " + why;
    return false;
}

// Fails on a key of `j` that names no hero action: "<where>: no action 'fly' <what>".
bool onlyActions(const Json& j, const std::string& where, const char* what, std::string& error) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (HeroBindings::actionNamed(it.key()) == HeroAction::Count) {
            error = where + ": no action '" + it.key() + "' " + what;
            return false;
        }
    return true;
}

bool sameName(std::string a, std::string b) {
    for (char& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : b) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return a == b;
}

// Whether a section gives `name` to an action other than `action`.
bool givenToOther(const Json* section, const char* action, const std::string& name) {
    if (!section || name.empty()) return false;
    for (auto it = section->begin(); it != section->end(); ++it)
        if (it.key() != action && it->is_string() && sameName(it->get<std::string>(), name))
            return true;
    return false;
}

// The hourglass had no key nor bound button before, so files of that time may give Q or Y to
// another action: there the file's binding stands and the hourglass goes without.
void yieldHourglass(const Json* keys, const Json* keys2, const Json* buttons, HeroBindings& b) {
    const auto i = static_cast<size_t>(HeroAction::Hourglass);
    const char* name = HeroBindings::actionName(HeroAction::Hourglass);
    const bool keyNamed = keys && keys->contains(name);
    if (!keyNamed && (givenToOther(keys, name, b.keys[i]) || givenToOther(keys2, name, b.keys[i])))
        b.keys[i].clear();
    if (!(buttons && buttons->contains(name)) && givenToOther(buttons, name, b.buttons[i]))
        b.buttons[i].clear();
}
}  // namespace

std::string DeviceSettings::defaultPath() {
    const std::string config = userFolder(UserFolder::Config);
    return config.empty() ? config : config + "/settings.json";
}

bool DeviceSettings::parse(const std::string& text, const std::string& label, DeviceSettings& out,
                           std::string& error) {
    out = DeviceSettings{};
    DeviceSettings s;
    Json j;
    if (!parseJson(text, label, j, error)) return false;
    if (!j.is_object()) {
        error = label + ": expected an object, got " + detail::describe(j);
        return false;
    }
    // The sections and the window's fields are open: a key this build does not know (one a newer
    // build wrote) is left alone rather than costing the player every binding. The key and button
    // sections are closed, as their keys are the hero's actions.
    const Json* keys = nullptr;
    const Json* buttons = nullptr;
    const Json* window = nullptr;
    if (!section(j, "keys", label, keys, error) || !section(j, "buttons", label, buttons, error) ||
        !section(j, "window", label, window, error))
        return false;
    const Json* keys2 = nullptr;
    if (!section(j, "keys2", label, keys2, error)) return false;
    yieldHourglass(keys, keys2, buttons, s.bindings);
    if (keys) {
        const std::string where = label + ": keys";
        // Start from no keys so that a file may move a key between two actions, or to one that
        // is a second key by default (which then goes).
        HeroBindings b = s.bindings;
        for (auto& k : b.keys) k.clear();
        for (auto& k : b.keys2) k.clear();
        for (size_t i = 0; i < kHeroActionCount; ++i) {
            const auto a = static_cast<HeroAction>(i);
            const char* name = HeroBindings::actionName(a);
            std::string key = s.bindings.keys[i];
            if (!json::text(*keys, name, key, where, error)) return false;
            std::string why;
            if (!b.bindKey(a, key, why)) return refused(where, name, why, error);
        }
        if (!onlyActions(*keys, where, "to bind a key to", error)) return false;
        s.bindings.keys = b.keys;
        s.bindings.dropTakenSecondKeys();
    }
    if (keys2) {
        const std::string where = label + ": keys2";
        if (!onlyActions(*keys2, where, "to bind a key to", error)) return false;
        HeroBindings b = s.bindings;
        for (auto& k : b.keys2) k.clear();
        for (size_t i = 0; i < kHeroActionCount; ++i) {
            const auto a = static_cast<HeroAction>(i);
            const char* name = HeroBindings::actionName(a);
            std::string key = s.bindings.keys2[i];
            if (!json::text(*keys2, name, key, where, error)) return false;
            // Checked as a first key would be (a known key, not the menus', no other action's).
            std::string why;
            HeroBindings probe = b;
            probe.keys[i].clear();
            if (!key.empty() && !probe.bindKey(a, key, why))
                return refused(where, name, why, error);
            if (!key.empty()) key = probe.keys[i];
            if (key == b.keys[i]) key.clear();  // its own first key twice is once
            b.keys2[i] = key;
        }
        s.bindings.keys2 = b.keys2;
    }
    if (buttons) {
        const std::string where = label + ": buttons";
        if (!onlyActions(*buttons, where, "for a button", error)) return false;
        // As with the keys, start from none so that a file may move a button between actions.
        HeroBindings b = s.bindings;
        for (auto& button : b.buttons) button.clear();
        for (size_t i = 0; i < kHeroActionCount; ++i) {
            const auto a = static_cast<HeroAction>(i);
            const char* name = HeroBindings::actionName(a);
            std::string button = s.bindings.buttons[i];
            if (!json::text(*buttons, name, button, where, error)) return false;
            std::string why;
            if (!b.bindButton(a, button, why)) return refused(where, name, why, error);
        }
        s.bindings.buttons = b.buttons;
    }
    if (window) {
        const std::string where = label + ": window";
        if (!json::wholeNumber(*window, "width", kMinWindow, kMaxWindow, s.windowWidth, where,
                               error) ||
            !json::wholeNumber(*window, "height", kMinWindow, kMaxWindow, s.windowHeight, where,
                               error) ||
            !json::flag(*window, "fullscreen", s.fullscreen, where, error))
            return false;
    }
    const Json* volumes = nullptr;
    if (!section(j, "volumes", label, volumes, error)) return false;
    if (volumes) {
        const std::string where = label + ": volumes";
        for (auto [name, value] :
             {std::pair{"music", &s.musicVolume}, std::pair{"effects", &s.effectsVolume}}) {
            if (!volumes->contains(name)) continue;
            double db = 0;
            if (!json::number(*volumes, name, kSilentVolume, kLoudestVolume, db, where, error))
                return false;
            *value = static_cast<float>(db);
        }
    }
    // "toggles"; files written before it had that name call it "options".
    for (const char* name : {"options", "toggles"}) {
        const Json* toggles = nullptr;
        if (!section(j, name, label, toggles, error)) return false;
        if (!toggles) continue;
        const std::string where = label + ": " + name;
        for (auto it = toggles->begin(); it != toggles->end(); ++it) {
            bool on = false;
            if (!json::flag(*toggles, it.key(), on, where, error)) return false;
            s.toggles[it.key()] = on;
        }
    }
    if (j.contains("service")) {
        if (!json::text(j, "service", s.service, label, error)) return false;
    }
    out = std::move(s);
    return true;
}

std::string DeviceSettings::toJson() const {
    Json j = Json::object();
    Json keys = Json::object();
    Json keys2 = Json::object();
    Json buttons = Json::object();
    for (size_t i = 0; i < kHeroActionCount; ++i) {
        const char* name = HeroBindings::actionName(static_cast<HeroAction>(i));
        keys[name] = bindings.keys[i];
        keys2[name] = bindings.keys2[i];
        buttons[name] = bindings.buttons[i];
    }
    j["keys"] = keys;
    j["keys2"] = keys2;
    j["buttons"] = buttons;
    j["window"] = {{"width", windowWidth}, {"height", windowHeight}, {"fullscreen", fullscreen}};
    Json options = Json::object();
    for (const auto& [name, on] : toggles) options[name] = on;
    j["toggles"] = options;
    if (musicVolume || effectsVolume) {
        Json volumes = Json::object();
        if (musicVolume) volumes["music"] = *musicVolume;
        if (effectsVolume) volumes["effects"] = *effectsVolume;
        j["volumes"] = volumes;
    }
    if (!service.empty()) j["service"] = service;
    return j.dump(2) + "\n";
}

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {
    if (!path_.empty()) {
        std::string text, error;
        const files::ReadStatus status = files::readWhole(path_, text, error, kMaxSettingsBytes);
        bool broken = false;
        if (status == files::ReadStatus::Ok &&
            !DeviceSettings::parse(text, path_, settings_, error)) {
            log::warning("settings " + error + "; using the defaults");
            broken = true;
        } else if (status == files::ReadStatus::Failed || status == files::ReadStatus::TooLarge) {
            log::warning("settings: " + error + "; using the defaults");
            broken = true;
        } else if (status == files::ReadStatus::CannotOpen) {
            // Not ours to replace (a folder in its place, no permission): leave it be.
            log::warning("settings: " + error + "; using the defaults");
        }
        if (broken) {
            std::string ignored;
            files::writeAtomically(folderOf(path_), nameOf(path_), settings_.toJson(), ignored);
        }
    }
    keys_ = HeroKeys::of(settings_.bindings);
}

SettingsStore::~SettingsStore() {
    if (!writer_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        stopping_ = true;
    }
    queueChanged_.notify_all();
    writer_.join();
}

bool SettingsStore::write(const std::string& text, uint64_t number, std::string& error) {
    std::lock_guard<std::mutex> lock(fileMutex_);
    // A background snapshot that lost the race to a later save is already out of date.
    if (number < written_) return true;
    const std::string folder = folderOf(path_);
    if (!files::ensureFolder(folder, error)) return false;
    if (!files::writeAtomically(folder, nameOf(path_), text, error)) return false;
    written_ = number;
    page::storageChanged();  // the browser keeps the settings past the page
    return true;
}

bool SettingsStore::save(std::string& error) {
    rebind();
    if (path_.empty()) return true;
    return write(settings_.toJson(), ++snapshots_, error);
}

void SettingsStore::saveInBackground() {
    if (path_.empty()) return;
    std::string text = settings_.toJson();  // a rare event (a resize settled), not a steady frame
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queued_ = std::move(text);
        queuedNumber_ = ++snapshots_;
    }
#if VESPER_THREADS
    if (!writer_.joinable()) writer_ = std::thread([this] { writerLoop(); });
    queueChanged_.notify_all();
#else
    // No writer thread here: the snapshot is written now, by the same loop, which returns once
    // nothing is queued.
    stopping_ = true;
    writerLoop();
    stopping_ = false;
#endif
}

void SettingsStore::finishWrites() {
    std::unique_lock<std::mutex> lock(queueMutex_);
    queueChanged_.wait(lock, [this] { return !queued_ && !writing_; });
}

void SettingsStore::logWriteErrors() {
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
        if (!queued_) return;  // stopping with nothing left to write
        std::string text = std::move(*queued_);
        const uint64_t number = queuedNumber_;
        queued_.reset();
        writing_ = true;
        lock.unlock();
        if (writerPause_) writerPause_();
        std::string error;
        const bool ok = write(text, number, error);
        lock.lock();
        if (!ok) {
            writeError_ = std::move(error);
            writeFailed_ = true;
        }
        writing_ = false;
        queueChanged_.notify_all();
    }
}

const DeviceSettings& deviceSettings(const World& world) {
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
