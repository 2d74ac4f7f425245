#pragma once
// The cloud mirror of the player data store: one saved-game file per value (21 in all), written
// in fixed groups, one group per kind of change, and read back by LoadData. Every value arrives
// on its own callback; the store is marked loaded 8 s after a load starts, whatever arrived.
//
// A value that never loaded (its file could not be read, its callback failed or never came) is
// left out of every save group until a load brings it in: its starting value would overwrite what
// the player has stored. Each group is one save of the game service (all old or all new after a
// crash). A value whose save failed stays in memory, goes again with the next save of any group,
// and a reload does not replace it. Loaded numbers are bounded (no negative currency, levels up
// to the skill's highest, dash colour 1 to 5, best times above 0); a file that holds no number of
// its form is set aside by the service and the value keeps its default. Gold or crystals earned
// while their value had not loaded are added to the stored amount once it loads, and saved.
//
// Saved games are shared between devices, so the texts never follow the device's culture:
// decimals are written with a decimal point always. A decimal text with a comma and no point was
// written by an older build on a decimal-comma device and is read with the comma as the decimal
// separator (the game never writes group separators).
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace vesper {

/// The options menu's two volume sliders as the cloud records see them; the options menu
/// registers itself in GoogleCloudSave::volumeSliders. Until one does, the volume files are
/// neither written nor read.
class CloudVolumeSliders {
public:
    /// 0: music ("BGMVolume"), 1: effects ("SFXVolume").
    virtual float cloudVolume(int slider) const = 0;
    /// Sets the slider as a player's drag would, so that its change handler runs.
    virtual void setCloudVolume(int slider, float value) = 0;
    /// The cloud has answered for this slider's file (with a number or without), or its load
    /// failed or timed out: whatever the slider holds now is the volume to play at.
    virtual void cloudVolumeAnswered(int slider) {}

protected:
    ~CloudVolumeSliders() = default;
};

class GoogleCloudSave : public Component {
public:
    static inline InstanceSlot<GoogleCloudSave> instance;
    static inline InstanceSlot<CloudVolumeSliders> volumeSliders;

    std::string log;  ///< kept for the editor

    /// Requests all 21 files and starts DataLoad.
    void LoadData();
    /// The full group after a win: volumes, currencies, best times, dash colours (no mastery).
    void Save();
    void MasterySave();
    void ShopSave();
    void AdMobSave();
    void CurrentDashSave();
    /// "BGMVolume" and "SFXVolume": the options menu closing after a slider moved.
    void VolumeSave();
    /// Waits 8 s, then marks the store loaded. Started on the store's object (see LoadData).
    Routine DataLoad();

    void awake() override;
    void onDestroy() override;
    static void reflect(TypeBuilder<GoogleCloudSave>& t);
};

/// True while the skill levels in the store differ from those the cloud files hold as far as
/// this game has seen: levels bought or reset and not saved yet. Any save that writes "Gold"
/// meanwhile writes the six level files too, so the stored gold and levels always agree.
bool masteryLevelsUnsaved(World& world);

/// True once the cloud value `name` ("Gold", "BT03" ...) has loaded in this game: only then is it
/// saved, and only then may anything be derived from it (a purchase, a new best run).
bool cloudValueLoaded(World& world, std::string_view name);
/// The cloud records are in use (a GoogleCloudSave has woken in this world) and `name` has not
/// loaded: nothing derived from its value may be written yet.
bool cloudValueUnknown(World& world, std::string_view name);

/// What the player may need to be told about the saved games (for on-screen notices).
struct CloudSaveStatus {
    /// The latest save of some value failed; it is kept in memory and saved again with the next
    /// save. Clears once a later save of those values works.
    bool saveFailed = false;
    /// The latest load failed for some value, or its 8 s passed without every value (offline,
    /// signed out, timed out). Clears when a load brings every value back.
    bool loadFailed = false;
    /// Another copy of the game holds the player folder: this copy saves nothing.
    bool readOnly = false;
};
CloudSaveStatus cloudSaveStatus(World& world);

// The two text forms of the cloud files.
/// Integer form: 250, -15.
std::string cloudIntText(int value);
/// Decimal form: 7 significant digits, a decimal point always: 65.2374, 123.4568, 1E-05.
std::string cloudDecimalText(float value);
/// Reads the integer form: white space around and one leading sign only.
std::optional<int> readCloudInt(std::string_view text);
/// Reads the decimal form with a point, or the decimal-comma form of older saves.
std::optional<float> readCloudDecimal(std::string_view text);

}  // namespace vesper
