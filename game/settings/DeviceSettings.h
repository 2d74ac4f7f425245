#pragma once
// The device's own settings, kept apart from the progress in the game service's files: key and
// gamepad bindings, window size and fullscreen, and the options menu's on/off toggles. One small
// JSON file, $XDG_CONFIG_HOME/vesper/settings.json (~/.config/vesper/settings.json without it,
// config/settings.json in SDL's per-user folder without HOME: engine/core/UserFolders.h),
// written atomically. A missing file means the defaults; a broken one is reported in one line and
// replaced by the defaults, so the game always starts.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Threads.h"

#include "engine/scene/World.h"
#include "game/settings/HeroCommand.h"

namespace vesper {

struct DeviceSettings {
    static constexpr int kDefaultWidth = 1440;
    static constexpr int kDefaultHeight = 810;
    /// The toggle for forgiving jumps (coyote time, a kept press; off: none).
    static constexpr const char* kForgivingJumps = "forgivingJumps";
    /// The toggle for the ghost of the stage's best hard run (absent: on).
    static constexpr const char* kGhost = "ghost";

    HeroBindings bindings = HeroBindings::defaults();
    int windowWidth = kDefaultWidth;
    int windowHeight = kDefaultHeight;
    bool fullscreen = false;
    /// Options menu toggles by name ("ghost", "forgivingJumps" ...); an absent one is off.
    std::map<std::string, bool> toggles;
    /// The music and effects volumes this device played at last (dB, the sliders' values), so
    /// the next start plays at them until the saved ones arrive; absent: never known here.
    std::optional<float> musicVolume;
    std::optional<float> effectsVolume;
    /// vesper-server's address ("http://HOST:PORT"), used when --service is not given; empty:
    /// progress stays on this device.
    std::string service;

    bool toggle(const std::string& name, bool fallback = false) const {
        auto it = toggles.find(name);
        return it == toggles.end() ? fallback : it->second;
    }

    /// The settings file of this device; empty when neither XDG_CONFIG_HOME nor HOME is set.
    static std::string defaultPath();
    /// Reads the settings text with the one JSON reader; false with a one-line `error` that
    /// starts with `label` (the file) when it is not a settings file (then `out` holds the
    /// defaults).
    static bool parse(const std::string& text, const std::string& label, DeviceSettings& out,
                      std::string& error);
    std::string toJson() const;
};

/// The settings of this run, loaded when the game is installed; components find it through
/// world.system<SettingsStore>(). An empty path keeps them in memory only (tests, labs).
class SettingsStore : public System {
public:
    explicit SettingsStore(std::string path);
    /// Writes what saveInBackground still holds before the game closes.
    ~SettingsStore() override;

    const DeviceSettings& settings() const { return settings_; }
    DeviceSettings& edit() { return settings_; }
    const HeroKeys& keys() const { return keys_; }
    const std::string& path() const { return path_; }

    /// Writes the settings (after an edit) and looks the key codes up again. False with a
    /// one-line error when the file cannot be written; the settings in memory stay as edited.
    bool save(std::string& error);
    /// Writes the settings as they are now on a worker thread, so the frame never waits on the
    /// disk (the window's size as the player drags it). The newest snapshot wins, whichever way
    /// it was written: a background write taken before a later `save` never lands over it.
    void saveInBackground();
    /// Waits until every background write is done (tests, and the game before it exits).
    void finishWrites();
    /// Logs, on the calling thread, why a background write failed since the last call.
    void logWriteErrors();
    /// Re-reads the key codes after an edit that is not saved yet.
    void rebind() { keys_ = HeroKeys::of(settings_.bindings); }
    /// Tests: runs on the writer thread after it took a snapshot and before it writes it.
    void setWriterPauseForTests(std::function<void()> pause) { writerPause_ = std::move(pause); }

private:
    /// Writes snapshot `number` unless a newer one is on the disk already.
    bool write(const std::string& text, uint64_t number, std::string& error);
    void writerLoop();

    std::string path_;
    DeviceSettings settings_;
    HeroKeys keys_;
    // One write at a time, from the frame or from the writer thread.
    std::mutex fileMutex_;
    std::mutex queueMutex_;
    std::condition_variable queueChanged_;
    std::optional<std::string> queued_;
    uint64_t queuedNumber_ = 0;
    uint64_t snapshots_ = 0;  ///< snapshots taken (main thread), numbered in order
    uint64_t written_ = 0;    ///< the newest snapshot on the disk (under fileMutex_)
    std::function<void()> writerPause_;
    bool writing_ = false;
    std::string writeError_;
    std::atomic<bool> writeFailed_{false};
    bool stopping_ = false;
    std::thread writer_;
};

/// The settings of `world`'s run, or the defaults when none are installed.
const DeviceSettings& deviceSettings(const World& world);
/// The key codes of `world`'s bindings, or of the defaults.
const HeroKeys& heroKeys(const World& world);

}  // namespace vesper
