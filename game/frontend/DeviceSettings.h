#pragma once
// The device's own settings, kept apart from the progress in the game service's files: key and
// gamepad bindings, window size and fullscreen, and the options menu's on/off toggles. One small
// JSON file, $XDG_CONFIG_HOME/vesper/settings.json (~/.config/vesper/settings.json without it),
// written atomically. A missing file means the defaults; a broken one is reported in one line and
// replaced by the defaults, so the game always starts.
#include <map>
#include <string>

#include "engine/scene/World.h"
#include "game/player/HeroCommand.h"

namespace vesper {

struct DeviceSettings {
    static constexpr int kDefaultWidth = 1440;
    static constexpr int kDefaultHeight = 810;

    HeroBindings bindings = HeroBindings::defaults();
    int windowWidth = kDefaultWidth;
    int windowHeight = kDefaultHeight;
    bool fullscreen = false;
    /// Options menu toggles by name ("ghost", "forgivingJumps" ...); an absent one is off.
    std::map<std::string, bool> toggles;

    bool toggle(const std::string& name, bool fallback = false) const {
        auto it = toggles.find(name);
        return it == toggles.end() ? fallback : it->second;
    }

    /// The settings file of this device; empty when neither XDG_CONFIG_HOME nor HOME is set.
    static std::string defaultPath();
    /// Reads the settings text; false with a one-line `error` when it is not a settings file
    /// (then `out` holds the defaults).
    static bool parse(const std::string& text, DeviceSettings& out, std::string& error);
    std::string toJson() const;
};

/// The settings of this run, loaded when the game is installed; components find it through
/// world.system<SettingsStore>(). An empty path keeps them in memory only (tests, labs).
class SettingsStore : public System {
public:
    explicit SettingsStore(std::string path);

    const DeviceSettings& settings() const { return settings_; }
    DeviceSettings& edit() { return settings_; }
    const HeroKeys& keys() const { return keys_; }
    const std::string& path() const { return path_; }

    /// Writes the settings (after an edit) and looks the key codes up again. False with a
    /// one-line error when the file cannot be written; the settings in memory stay as edited.
    bool save(std::string& error);
    /// Re-reads the key codes after an edit that is not saved yet.
    void rebind() { keys_ = HeroKeys::of(settings_.bindings); }

private:
    std::string path_;
    DeviceSettings settings_;
    HeroKeys keys_;
};

/// The settings of `world`'s run, or the defaults when none are installed.
const DeviceSettings& deviceSettings(const World& world);
/// The key codes of `world`'s bindings, or of the defaults.
const HeroKeys& heroKeys(const World& world);

}  // namespace vesper
