/*
 * Holds the player's progress, currency, volumes and current choices in one component that
 * outlives scene changes. The first store to wake claims the shared instance and a later one is
 * destroyed, so values survive a return to a scene that places its own store. Loading is delegated
 * to GoogleCloudSave, while the design lists come from the asset files.
 */
#include "game/data/DataSaver.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/data/Currency.h"
#include "game/data/GoogleCloudSave.h"
#include "game/settings/GameSetup.h"

namespace vesper {

void DataSaver::reflect(TypeBuilder<DataSaver>& t) {
    t.field("StageData", &DataSaver::StageData)
        .field("SkillData", &DataSaver::SkillData)
        .field("CurrentStage", &DataSaver::CurrentStage)
        .field("CurrentDifficulty", &DataSaver::CurrentDifficulty)
        .field("StageBestTime01", &DataSaver::StageBestTime01)
        .field("StageBestTime02", &DataSaver::StageBestTime02)
        .field("StageBestTime03", &DataSaver::StageBestTime03)
        .field("StageBestTime04", &DataSaver::StageBestTime04)
        .field("StageBestTime05", &DataSaver::StageBestTime05)
        .field("StageBestTime06", &DataSaver::StageBestTime06)
        .field("BGMVolume", &DataSaver::BGMVolume)
        .field("SFXVolume", &DataSaver::SFXVolume)
        .field("Gold", &DataSaver::Gold)
        .field("Crystal", &DataSaver::Crystal)
        .field("Mastery01", &DataSaver::Mastery01)
        .field("Mastery02", &DataSaver::Mastery02)
        .field("Mastery03", &DataSaver::Mastery03)
        .field("Mastery04", &DataSaver::Mastery04)
        .field("Mastery05", &DataSaver::Mastery05)
        .field("Mastery06", &DataSaver::Mastery06)
        .field("DashColorRPurchased", &DataSaver::DashColorRPurchased)
        .field("DashColorGPurchased", &DataSaver::DashColorGPurchased)
        .field("DashColorYPurchased", &DataSaver::DashColorYPurchased)
        .field("DashColorRGBPurchased", &DataSaver::DashColorRGBPurchased)
        .field("Loaded", &DataSaver::Loaded)
        .field("currentdash", &DataSaver::currentdash)
        .field("environment", &DataSaver::environment)
        .op("Load", &DataSaver::Load)
        .op("LoadDataLateCall", &DataSaver::LoadDataLateCall)
        .op("ClearScore", &DataSaver::ClearScore)
        .op("TestGold", &DataSaver::TestGold)
        .op("WhichStageDifficulty", &DataSaver::WhichStageDifficulty)
        .routine("LoadDataLate", &DataSaver::LoadDataLate);
}

void DataSaver::awake() {
    if (!instance) {
        instance = this;
        // Only the store that claims the instance takes the command line's difficulty, so a later
        // scene load does not reset the player's choice.
        if (const auto* setup = world().kept<GameSetup>(); setup && setup->difficulty)
            CurrentDifficulty = *setup->difficulty;
    } else if (instance != this) {
        world().destroy(gameObject());
    }
    world().keepAcrossLoads(gameObject());
    if (instance != this) return;

    // A store placed without its design lists takes every record of the design files.
    std::string error;
    // Lists filled in by the scene are left alone. A failed load is logged and waking goes on.
    if (StageData.empty() && !loadAllStages(world().assets(), StageData, error)) log::error(error);
    error.clear();
    if (SkillData.empty() && !loadAllSkills(world().assets(), SkillData, error)) log::error(error);
}

void DataSaver::start() {
    Load();
    // Dash 0 counts as not chosen and becomes 1; the check follows Load so that a value already
    // read is kept.
    if (currentdash == 0) currentdash = 1;
}

void DataSaver::onDestroy() {
    // Clears the slot only if it still points here, so a destroyed duplicate does not unregister
    // the real store.
    instance.clearIf(this);
}

void DataSaver::Load() {
    if (GoogleCloudSave::instance)
        GoogleCloudSave::instance->LoadData();
    else
        log::warning("DataSaver: no GoogleCloudSave in the scene, nothing loaded");
}

Routine DataSaver::LoadDataLate() {
    co_await wait(2.0f);
    // Looked up after the wait, since the instance may have come or gone during those two seconds.
    if (GoogleCloudSave::instance)
        GoogleCloudSave::instance->LoadData();
    else
        log::warning("DataSaver: no GoogleCloudSave in the scene, nothing loaded");
}

void DataSaver::LoadDataLateCall() {
    // Started by name, which must match the routine registered in reflect.
    startRoutine("LoadDataLate");
}

void DataSaver::ClearScore() {
    // Changes the fields in memory only; nothing is saved here.
    StageBestTime01 = StageBestTime02 = StageBestTime03 = 0;
    StageBestTime04 = StageBestTime05 = StageBestTime06 = 0;
}

void DataSaver::TestGold() {
    addCurrency(Gold, 50);
    addCurrency(Crystal, 30);
}

void DataSaver::WhichStageDifficulty(int difficulty) {
    CurrentDifficulty = difficulty;
}

float* DataSaver::StageBestTime(int stage) {
    float* fields[] = {&StageBestTime01, &StageBestTime02, &StageBestTime03,
                       &StageBestTime04, &StageBestTime05, &StageBestTime06};
    // Stages count from 1: 3 gives StageBestTime03, while 0 or 7 gives null, which callers must
    // check. The pointer leads into this component and is valid only as long as it lives.
    return stage >= 1 && stage <= 6 ? fields[stage - 1] : nullptr;
}

int* DataSaver::Mastery(int skill) {
    int* fields[] = {&Mastery01, &Mastery02, &Mastery03, &Mastery04, &Mastery05, &Mastery06};
    // Same rule as StageBestTime: 1 to 6, otherwise null.
    return skill >= 1 && skill <= 6 ? fields[skill - 1] : nullptr;
}

}  // namespace vesper
