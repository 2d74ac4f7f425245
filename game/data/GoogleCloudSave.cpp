#include "game/data/GoogleCloudSave.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/scene/GameObject.h"
#include "game/data/Currency.h"
#include "game/data/DataSaver.h"
#include "services/gameservices/GameServices.h"
#include "services/gameservices/LocalGameServices.h"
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

// What this game knows of each cloud value. A value that never loaded (its file could not be
// read, its callback failed or never came) still holds its starting value; writing that would
// overwrite what the player has stored, so the save groups leave its file alone until a load
// brings it in. A value saved and not yet confirmed, or whose save failed, is newer in memory
// than in its file: a reload leaves it, and a failed one goes again with the next save of any
// group. Kept by the world: values load in one scene (the lobby) and are saved in another (a
// stage).
class CloudValuesLoaded : public System {
public:
    bool loaded[kValueCount] = {};
    bool unsaved[kValueCount] = {};     // a save is on its way or failed
    bool saveFailed[kValueCount] = {};  // the latest save failed
    bool owed[kValueCount] = {};        // changed by a load (earnings added): save with the next
    // A currency before it first loaded (see LoadData).
    int baseline[kValueCount] = {};
    bool hasBaseline[kValueCount] = {};
    uint32_t saveSeq[kValueCount] = {};
    // The latest load: when it started (game seconds), how many values came back, any failure.
    double loadStarted = -1;
    int arrived = 0;
    bool loadFailed = false;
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

int indexOf(std::string_view name) {
    for (int i = 0; i < kValueCount; ++i)
        if (name == kValues[i].name) return i;
    return -1;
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

// A loaded number brought inside what the game can play with: no negative currency, a skill
// level up to the skill's highest, a purchase 0 or 1, a dash colour 1 to 5 (else the default),
// a best time above 0 (else none). One warning line when it had to be changed.
int boundedInt(int index, int value, const DataSaver& store) {
    int low = 0, high = INT_MAX, outside = -1;
    if (isMasteryFile(index)) {
        const size_t k = static_cast<size_t>(index - Mastery01);
        if (k < store.SkillData.size() && store.SkillData[k])
            high = store.SkillData[k]->MasterLevel;
    } else if (index >= DashRed && index <= DashRGB) {
        high = 1;
    } else if (index == CurrentDash) {
        low = 1;
        high = 5;
        outside = 1;
    }
    if (value >= low && value <= high) return value;
    const int bounded = outside >= 0 ? outside : value < low ? low : high;
    log::warning(std::string("cloud value ") + kValues[index].name + ": " + formatInt(value) +
                 " is out of range; " + formatInt(bounded) + " is used");
    return bounded;
}

float boundedBestTime(int index, float value) {
    if (value >= 0 && std::isfinite(value)) return value;
    log::warning(std::string("cloud value ") + kValues[index].name + ": " +
                 cloudDecimalText(value) + " is not a time; no best time is used");
    return 0;
}

enum class Applied { Taken, Empty, Unreadable, NoHolder };

// A value's text arrived: a readable number replaces the value (bounded), anything else leaves
// it. Empty: a new file with no number to keep. Unreadable: not a number of the value's form.
Applied apply(int index, const std::string& text) {
    const CloudValue& v = kValues[index];
    if (text.empty()) return Applied::Empty;
    if (v.slider >= 0 || v.floatField) {
        const auto f = readCloudDecimal(text);
        if (!f) return Applied::Unreadable;
        if (v.slider >= 0) {
            if (!GoogleCloudSave::volumeSliders) return Applied::NoHolder;
            GoogleCloudSave::volumeSliders->setCloudVolume(v.slider, *f);
        } else {
            DataSaver* store = DataSaver::instance;
            if (!store) return Applied::NoHolder;
            store->*v.floatField = boundedBestTime(index, *f);
        }
        return Applied::Taken;
    }
    const auto i = readCloudInt(text);
    if (!i) return Applied::Unreadable;
    DataSaver* store = DataSaver::instance;
    if (!store) return Applied::NoHolder;
    store->*v.intField = boundedInt(index, *i, *store);
    return Applied::Taken;
}

// Writes one value's file unless that value never loaded; true when it was asked for.
bool writeValue(GameServices& services, CloudValuesLoaded& rec, StoredMasteryLevels* stored,
                int index) {
    if (!rec.loaded[index]) return false;
    auto text = textOf(kValues[index]);
    if (!text) return false;
    const uint32_t seq = ++rec.saveSeq[index];
    rec.unsaved[index] = true;
    rec.owed[index] = false;
    CloudValuesLoaded* r = &rec;
    services.SaveFile(kValues[index].name, *text, [r, index, seq](bool ok) {
        if (r->saveSeq[index] != seq) return;  // a later save of the value decides
        if (!ok) postSaveNotice(r->world(), SaveNotice::NotSaved);
        r->saveFailed[index] = !ok;
        r->unsaved[index] = !ok;
    });
    if (stored && isMasteryFile(index))
        stored->level[index - Mastery01] = DataSaver::instance->*kValues[index].intField;
    return true;
}

template <size_t N>
void saveGroup(World& world, const int (&group)[N]) {
    GameServices* services = gameServices(world);
    CloudValuesLoaded* rec = loadedValues(world);
    if (!services || !rec) return;
    StoredMasteryLevels* stored = storedMastery(world);
    // One save: after a crash the group's files are all old or all new.
    SaveGroup together(services);
    bool inGroup[kValueCount] = {};
    bool goldWritten = false, masteryInGroup = false;
    for (int index : group) {
        const bool written = writeValue(*services, *rec, stored, index);
        inGroup[index] = true;
        goldWritten = goldWritten || (index == Gold && written);
        masteryInGroup = masteryInGroup || isMasteryFile(index);
    }
    // Gold spent on levels that were never saved (or given back by a reset) must not reach the
    // cloud without those levels: the next load would bring back the old levels and keep the
    // new gold. So a group that writes "Gold" writes the skill levels too while they differ.
    if (goldWritten && !masteryInGroup && masteryLevelsUnsaved(world))
        for (int index = Mastery01; index <= Mastery06; ++index) {
            writeValue(*services, *rec, stored, index);
            inGroup[index] = true;
        }
    // Values whose last save failed are still only in memory, and earnings added at a load are
    // not stored yet: they go with this one.
    for (int index = 0; index < kValueCount; ++index)
        if (!inGroup[index] && (rec->saveFailed[index] || rec->owed[index]))
            writeValue(*services, *rec, stored, index);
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

bool cloudValueLoaded(World& world, std::string_view name) {
    const CloudValuesLoaded* rec = loadedValues(world);
    const int i = indexOf(name);
    return rec && i >= 0 && rec->loaded[i];
}

bool cloudValueUnknown(World& world, std::string_view name) {
    return loadedValues(world) && !cloudValueLoaded(world, name);
}

CloudSaveStatus cloudSaveStatus(World& world) {
    CloudSaveStatus status;
    if (const CloudValuesLoaded* rec = loadedValues(world)) {
        status.saveFailed = std::any_of(std::begin(rec->saveFailed), std::end(rec->saveFailed),
                                        [](bool f) { return f; });
        status.loadFailed = rec->loadFailed;
    }
    if (const auto* local = world.system<LocalGameServices>()) status.readOnly = local->readOnly();
    return status;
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
    CloudValuesLoaded* rec = loadedValues(world());
    if (GameServices* services = gameServices(world()); services && rec) {
        rec->loadStarted = world().time().time;
        rec->arrived = 0;
        // What a currency holds before it first loads: anything above it is earned meanwhile.
        if (const DataSaver* store = DataSaver::instance)
            for (int i : {int(Gold), int(Crystal)})
                if (!rec->loaded[i] && !rec->hasBaseline[i]) {
                    rec->baseline[i] = store->*kValues[i].intField;
                    rec->hasBaseline[i] = true;
                }
        const double started = rec->loadStarted;
        for (int i = 0; i < kValueCount; ++i) {
            // Bound to its one value; the callback may come after this component is gone (the
            // world's records of loaded values and stored levels outlive every callback of its
            // service).
            StoredMasteryLevels* stored = isMasteryFile(i) ? storedMastery(world()) : nullptr;
            services->LoadFile(kValues[i].name, [rec, stored, services, i, started](
                                                    bool success, const std::string& text) {
                // The options menu holds the music quiet until its stored volume has answered.
                struct VolumeAnswered {
                    int slider;
                    ~VolumeAnswered() {
                        if (slider >= 0 && GoogleCloudSave::volumeSliders)
                            GoogleCloudSave::volumeSliders->cloudVolumeAnswered(slider);
                    }
                } answered{kValues[i].slider};
                if (!success) {
                    rec->loadFailed = true;
                    postSaveNotice(rec->world(), SaveNotice::Offline);
                    return;
                }
                if (rec->loadStarted == started && ++rec->arrived == kValueCount)
                    rec->loadFailed = false;
                if (stored)
                    if (const auto level = readCloudInt(text))
                        stored->level[i - Mastery01] = *level;
                // Saved since (or a save failed): the value in memory is the newer one.
                if (rec->unsaved[i]) return;
                DataSaver* store = DataSaver::instance;
                const bool currency = i == Gold || i == Crystal;
                const int before = currency && store ? store->*kValues[i].intField : 0;
                switch (apply(i, text)) {
                    case Applied::Taken:
                        // Earned while the stored amount was unknown (a win, an ad offline):
                        // kept on top of it and saved with the next group.
                        if (currency && store && !rec->loaded[i] && rec->hasBaseline[i] &&
                            before > rec->baseline[i]) {
                            addCurrency(store->*kValues[i].intField, before - rec->baseline[i]);
                            rec->owed[i] = true;
                        }
                        rec->loaded[i] = true;
                        break;
                    case Applied::Empty:
                        rec->loaded[i] = true;
                        break;
                    case Applied::Unreadable:
                        // Kept aside by the service (one warning line); the value keeps its
                        // default and the next save writes a fresh file.
                        services->SetAsideFile(kValues[i].name);
                        rec->loaded[i] = true;
                        break;
                    case Applied::NoHolder:
                        break;
                }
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
    co_await wait(8.0f);
    DataSaver* store = DataSaver::instance;
    if (!store) co_return;
    store->Loaded = true;
    // The latest load has had its 8 s and not every value came back: offline, or timed out.
    CloudValuesLoaded* rec = loadedValues(store->world());
    if (rec && rec->loadStarted >= 0 && store->world().time().time - rec->loadStarted >= 7.99 &&
        rec->arrived < kValueCount)
        rec->loadFailed = true;
    if (GoogleCloudSave::volumeSliders)
        for (int slider : {0, 1}) GoogleCloudSave::volumeSliders->cloudVolumeAnswered(slider);
    if (rec && rec->loadFailed) postSaveNotice(store->world(), SaveNotice::Offline);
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
