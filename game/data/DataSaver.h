#pragma once
// The one game-wide store of the player's progress and the design records of the stages and
// skills. The first store created stays the instance for the whole game and survives scene
// loads; a later copy removes its own object. The first store takes the difficulty the game was
// started with (`GameSetup`, kept by the world) as it wakes. Its values reach the cloud only
// through the save groups of GoogleCloudSave.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "game/data/DesignRecords.h"

namespace vesper {

class DataSaver : public Component {
public:
    static inline InstanceSlot<DataSaver> instance;

    std::vector<AssetRef<Stagedata>>
        StageData;  ///< stage n is element n - 1 (all of stages.json if unset)
    std::vector<AssetRef<Skilldata>>
        SkillData;              ///< skill k is element k - 1 (all of skills.json if unset)
    int CurrentStage = 0;       ///< kept for the editor; each stage scene knows its own number
    int CurrentDifficulty = 0;  ///< of the next run: 1 beginner, 2 intermediate, 3 hard
    float StageBestTime01 = 0;  ///< seconds at difficulty 3; 0 means no best time yet
    float StageBestTime02 = 0;
    float StageBestTime03 = 0;
    float StageBestTime04 = 0;
    float StageBestTime05 = 0;
    float StageBestTime06 = 0;
    float BGMVolume = 0;  ///< kept for the editor; the volumes live in the options menu's sliders
    float SFXVolume = 0;
    int Gold = 0;
    int Crystal = 0;
    int Mastery01 = 0;  ///< level of skill 1 ... 6
    int Mastery02 = 0;
    int Mastery03 = 0;
    int Mastery04 = 0;
    int Mastery05 = 0;
    int Mastery06 = 0;
    int DashColorRPurchased = 0;  ///< 1 when owned
    int DashColorGPurchased = 0;
    int DashColorYPurchased = 0;
    int DashColorRGBPurchased = 0;
    bool Loaded = false;  ///< set 8 s after a cloud load starts; never cleared
    int currentdash = 0;  ///< 1 default, 2 red, 3 green, 4 yellow, 5 RGB; 0 becomes 1 at start-up
    std::string environment = "production";

    /// Asks the scene's cloud records to load every value.
    void Load();
    /// Waits 2 s, then loads again through whatever cloud records the scene has then.
    Routine LoadDataLate();
    void LoadDataLateCall();
    void ClearScore();
    void TestGold();
    void WhichStageDifficulty(int difficulty);

    /// The best-time field of stage 1 ... 6; null for any other number.
    float* StageBestTime(int stage);
    /// The level field of skill 1 ... 6; null for any other number.
    int* Mastery(int skill);

    void awake() override;
    void start() override;
    void onDestroy() override;
    static void reflect(TypeBuilder<DataSaver>& t);
};

}  // namespace vesper
