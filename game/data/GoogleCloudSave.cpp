#include "game/data/GoogleCloudSave.h"

#include <algorithm>
#include <iterator>

#include "engine/core/NumberText.h"
#include "engine/scene/GameObject.h"
#include "game/data/DataSaver.h"
#include "services/gameservices/GameServices.h"
#include "services/gameservices/SaveNotices.h"

namespace vesper {

namespace {

// One cloud file: a store field (int or float) or a volume slider.
struct CloudValue {
    const char* name;
    int DataSaver::*intField;
    float DataSaver::*floatField;
    int slider;  // -1 unless a volume
};

// In the order a load requests them.
constexpr CloudValue kValues[] = {
    {"BGMVolume", nullptr, nullptr, 0},
    {"SFXVolume", nullptr, nullptr, 1},
    {"Gold", &DataSaver::Gold, nullptr, -1},
    {"Crystal", &DataSaver::Crystal, nullptr, -1},
    {"BT01", nullptr, &DataSaver::StageBestTime01, -1},
    {"BT02", nullptr, &DataSaver::StageBestTime02, -1},
    {"BT03", nullptr, &DataSaver::StageBestTime03, -1},
    {"BT04", nullptr, &DataSaver::StageBestTime04, -1},
    {"BT05", nullptr, &DataSaver::StageBestTime05, -1},
    {"BT06", nullptr, &DataSaver::StageBestTime06, -1},
    {"Mastery01", &DataSaver::Mastery01, nullptr, -1},
    {"Mastery02", &DataSaver::Mastery02, nullptr, -1},
    {"Mastery03", &DataSaver::Mastery03, nullptr, -1},
    {"Mastery04", &DataSaver::Mastery04, nullptr, -1},
    {"Mastery05", &DataSaver::Mastery05, nullptr, -1},
    {"Mastery06", &DataSaver::Mastery06, nullptr, -1},
    {"DashRed", &DataSaver::DashColorRPurchased, nullptr, -1},
    {"DashGreen", &DataSaver::DashColorGPurchased, nullptr, -1},
    {"DashYellow", &DataSaver::DashColorYPurchased, nullptr, -1},
    {"DashRGB", &DataSaver::DashColorRGBPurchased, nullptr, -1},
    {"CurrentDash", &DataSaver::currentdash, nullptr, -1},
};
constexpr int kValueCount = static_cast<int>(sizeof kValues / sizeof kValues[0]);

// Indexes into kValues.
enum : int {
    BGMVolume,
    SFXVolume,
    Gold,
    Crystal,
    BT01,
    BT02,
    BT03,
    BT04,
    BT05,
    BT06,
    Mastery01,
    Mastery02,
    Mastery03,
    Mastery04,
    Mastery05,
    Mastery06,
    DashRed,
    DashGreen,
    DashYellow,
    DashRGB,
    CurrentDash
};

// Which values have come from the cloud at least once in this game. A value that never loaded
// (its file could not be read, its callback failed or never came) still holds its starting
// value; writing that would overwrite what the player has stored, so the save groups leave its
// file alone until a load brings it in. Kept by the world: values load in one scene (the lobby)
// and are saved in another (a stage).
class CloudValuesLoaded : public System {
public:
    bool loaded[kValueCount] = {};
    // The newest load and how many of its files answered, for its timer's verdict.
    uint32_t load = 0;
    int answered = 0;
};

CloudValuesLoaded* loadedValues(World& world) {
    return world.system<CloudValuesLoaded>();
}

// The six skill levels as the cloud files hold them, as far as this game has seen: the levels a
// load brought in or a save wrote (0 for a file that never held a number, as in a fresh store).
// Kept by the world, since levels are bought in the lobby and gold is saved in a stage too.
class StoredMasteryLevels : public System {
public:
    int level[6] = {};
};

StoredMasteryLevels* storedMastery(World& world) {
    return world.system<StoredMasteryLevels>();
}

bool isMasteryFile(int index) {
    return index >= Mastery01 && index <= Mastery06;
}

// The text of a value now; nothing when what holds it is missing.
std::optional<std::string> textOf(const CloudValue& v) {
    if (v.slider >= 0) {
        if (!GoogleCloudSave::volumeSliders) return std::nullopt;
        return cloudDecimalText(GoogleCloudSave::volumeSliders->cloudVolume(v.slider));
    }
    DataSaver* store = DataSaver::instance;
    if (!store) return std::nullopt;
    if (v.intField) return cloudIntText(store->*v.intField);
    return cloudDecimalText(store->*v.floatField);
}

// A value's text arrived: a readable number replaces the value, anything else leaves it.
// True when the value now agrees with the cloud: the number was taken, or the file holds no
// number to keep (new and empty, or not in the value's form).
bool apply(const CloudValue& v, bool success, const std::string& text) {
    if (!success) return false;
    if (v.slider >= 0 || v.floatField) {
        const auto f = readCloudDecimal(text);
        if (!f) return true;
        if (v.slider >= 0) {
            if (!GoogleCloudSave::volumeSliders) return false;
            GoogleCloudSave::volumeSliders->setCloudVolume(v.slider, *f);
        } else {
            DataSaver* store = DataSaver::instance;
            if (!store) return false;
            store->*v.floatField = *f;
        }
        return true;
    }
    const auto i = readCloudInt(text);
    if (!i) return true;
    DataSaver* store = DataSaver::instance;
    if (!store) return false;
    store->*v.intField = *i;
    return true;
}

// Writes one value's file unless that value never loaded; true when it was written.
bool writeValue(GameServices& services, const CloudValuesLoaded& loaded,
                StoredMasteryLevels* stored, int index) {
    if (!loaded.loaded[index]) return false;
    auto text = textOf(kValues[index]);
    if (!text) return false;
    services.SaveFile(kValues[index].name, *text, [&world = loaded.world()](bool ok) {
        if (!ok) postSaveNotice(world, SaveNotice::NotSaved);
    });
    if (stored && isMasteryFile(index))
        stored->level[index - Mastery01] = DataSaver::instance->*kValues[index].intField;
    return true;
}

template <size_t N>
void saveGroup(World& world, const int (&group)[N]) {
    GameServices* services = gameServices(world);
    const CloudValuesLoaded* loaded = loadedValues(world);
    if (!services || !loaded) return;
    StoredMasteryLevels* stored = storedMastery(world);
    bool goldWritten = false, masteryInGroup = false;
    for (int index : group) {
        const bool written = writeValue(*services, *loaded, stored, index);
        goldWritten = goldWritten || (index == Gold && written);
        masteryInGroup = masteryInGroup || isMasteryFile(index);
    }
    // Gold spent on levels that were never saved (or given back by a reset) must not reach the
    // cloud without those levels: the next load would bring back the old levels and keep the
    // new gold. So a group that writes "Gold" writes the skill levels too while they differ.
    if (goldWritten && !masteryInGroup && masteryLevelsUnsaved(world))
        for (int index = Mastery01; index <= Mastery06; ++index)
            writeValue(*services, *loaded, stored, index);
}

}  // namespace

// Text forms ---------------------------------------------------------------------------------

std::string cloudIntText(int value) {
    return formatInt(value);
}

std::string cloudDecimalText(float value) {
    return formatGeneral(static_cast<double>(value), 7);
}

std::optional<int> readCloudInt(std::string_view text) {
    if (auto v = parseInt(text)) return *v;
    return std::nullopt;
}

std::optional<float> readCloudDecimal(std::string_view text) {
    const bool comma = text.find(',') != std::string_view::npos;
    const bool point = text.find('.') != std::string_view::npos;
    if (comma && !point) {
        NumberCulture decimalComma;
        decimalComma.decimalSeparator = ",";
        decimalComma.groupSeparator = ".";
        return parseFloat(text, decimalComma);
    }
    return parseFloat(text);
}

bool masteryLevelsUnsaved(World& world) {
    const StoredMasteryLevels* stored = storedMastery(world);
    const DataSaver* store = DataSaver::instance;
    if (!stored || !store) return false;
    const int levels[] = {store->Mastery01, store->Mastery02, store->Mastery03,
                          store->Mastery04, store->Mastery05, store->Mastery06};
    return !std::equal(std::begin(levels), std::end(levels), std::begin(stored->level));
}

// Component ----------------------------------------------------------------------------------

void GoogleCloudSave::reflect(TypeBuilder<GoogleCloudSave>& t) {
    t.field("log", &GoogleCloudSave::log)
        .op("LoadData", &GoogleCloudSave::LoadData)
        .op("Save", &GoogleCloudSave::Save)
        .op("MasterySave", &GoogleCloudSave::MasterySave)
        .op("ShopSave", &GoogleCloudSave::ShopSave)
        .op("AdMobSave", &GoogleCloudSave::AdMobSave)
        .op("CurrentDashSave", &GoogleCloudSave::CurrentDashSave)
        .op("VolumeSave", &GoogleCloudSave::VolumeSave)
        .routine("DataLoad", &GoogleCloudSave::DataLoad);
}

void GoogleCloudSave::awake() {
    instance = this;
    if (!loadedValues(world())) world().addSystem<CloudValuesLoaded>();
    if (!storedMastery(world())) world().addSystem<StoredMasteryLevels>();
}

void GoogleCloudSave::onDestroy() {
    instance.clearIf(this);
}

void GoogleCloudSave::LoadData() {
    CloudValuesLoaded* loaded = loadedValues(world());
    if (loaded) {
        ++loaded->load;
        loaded->answered = 0;
    }
    if (GameServices* services = gameServices(world()); services && loaded) {
        for (int i = 0; i < kValueCount; ++i) {
            // Bound to its one value; the callback may come after this component is gone (the
            // world's records of loaded values and stored levels outlive every callback of its
            // service).
            StoredMasteryLevels* stored = isMasteryFile(i) ? storedMastery(world()) : nullptr;
            services->LoadFile(kValues[i].name, [loaded, stored, i, load = loaded->load](
                                                    bool success, const std::string& text) {
                if (load == loaded->load) ++loaded->answered;
                if (!success) postSaveNotice(loaded->world(), SaveNotice::Offline);
                if (apply(kValues[i], success, text)) loaded->loaded[i] = true;
                if (kValues[i].slider >= 0 && GoogleCloudSave::volumeSliders)
                    GoogleCloudSave::volumeSliders->cloudVolumeAnswered(kValues[i].slider);
                if (!success || !stored) return;
                if (const auto level = readCloudInt(text)) stored->level[i - Mastery01] = *level;
            });
        }
    }
    // The timer runs on the data store's object, which outlives scene loads: a load started in
    // a scene that closes within the 8 s (the login hands over to the lobby after about 5 s)
    // still opens the lobby's gate. On this component's own object it would die with the login,
    // and the portal menu would stay locked for good.
    if (DataSaver* store = DataSaver::instance)
        store->startRoutine(DataLoad());
    else
        startRoutine("DataLoad");
}

// Touches nothing of this component, so it may run on another object.
Routine GoogleCloudSave::DataLoad() {
    CloudValuesLoaded* loaded =
        DataSaver::instance ? loadedValues(DataSaver::instance->world()) : nullptr;
    const uint32_t load = loaded ? loaded->load : 0;
    co_await wait(8.0f);
    if (DataSaver::instance) DataSaver::instance->Loaded = true;
    if (GoogleCloudSave::volumeSliders)
        for (int slider : {0, 1}) GoogleCloudSave::volumeSliders->cloudVolumeAnswered(slider);
    // The newest load's files did not all answer in time: the player plays on what is here.
    if (loaded && loaded->load == load && loaded->answered < kValueCount)
        postSaveNotice(loaded->world(), SaveNotice::Offline);
}

void GoogleCloudSave::Save() {
    static constexpr int group[] = {BGMVolume, SFXVolume, Gold,       Crystal, BT01,
                                    BT02,      BT03,      BT04,       BT05,    BT06,
                                    DashRed,   DashGreen, DashYellow, DashRGB, CurrentDash};
    saveGroup(world(), group);
}

void GoogleCloudSave::MasterySave() {
    static constexpr int group[] = {Mastery01, Mastery02, Mastery03, Mastery04,
                                    Mastery05, Mastery06, Gold,      Crystal};
    saveGroup(world(), group);
}

void GoogleCloudSave::ShopSave() {
    static constexpr int group[] = {Gold, Crystal, DashRed, DashGreen, DashYellow, DashRGB};
    saveGroup(world(), group);
}

void GoogleCloudSave::AdMobSave() {
    static constexpr int group[] = {Gold, Crystal};
    saveGroup(world(), group);
}

void GoogleCloudSave::VolumeSave() {
    static constexpr int group[] = {BGMVolume, SFXVolume};
    saveGroup(world(), group);
}

void GoogleCloudSave::CurrentDashSave() {
    static constexpr int group[] = {CurrentDash};
    saveGroup(world(), group);
}

}  // namespace vesper
