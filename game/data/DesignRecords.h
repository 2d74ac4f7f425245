#pragma once
// The design records of the stages and skills, engine data assets tuned by level design:
// "stagedata:Stage1" is the entry "Stage1" of assets/config/stages.json, "skilldata:DashCooldown"
// the entry "DashCooldown" of assets/config/skills.json. Each file is one object of named
// records, in stage (or skill) order.
#include <array>
#include <string>
#include <vector>

#include "engine/data/Assets.h"

namespace vesper {

struct Stagedata {
    static constexpr const char* kAssetKind = "stagedata";
    static constexpr const char* kFile = "config/stages.json";

    std::string StageName;  ///< title shown by stage selection
    int BGMNum = 0;         ///< music track of the stage, 1 to 3
    int TimeLimit01 = 0;    ///< time limit at difficulty 1, whole seconds
    int TimeLimit02 = 0;    ///< at difficulty 2
    int TimeLimit03 = 0;    ///< at difficulty 3
    int GoldReward = 0;     ///< base gold for a clear, scaled by difficulty
    /// Lap time of the committed expert hard clear, seconds (tools/stage_limits writes it): the
    /// hard medals' author time; 0 while a stage has none.
    float AuthorTime = 0;

    static void reflect(RecordFields<Stagedata>& r) {
        r.field("StageName", &Stagedata::StageName)
            .field("BGMNum", &Stagedata::BGMNum)
            .field("TimeLimit01", &Stagedata::TimeLimit01)
            .field("TimeLimit02", &Stagedata::TimeLimit02)
            .field("TimeLimit03", &Stagedata::TimeLimit03)
            .field("GoldReward", &Stagedata::GoldReward)
            .field("AuthorTime", &Stagedata::AuthorTime);
    }
};

struct Skilldata {
    static constexpr const char* kAssetKind = "skilldata";
    static constexpr const char* kFile = "config/skills.json";

    std::string Description;   ///< first line of the mastery screen, before the total effect
    std::string Description2;  ///< second line
    std::string SkillName;
    int MasterLevel = 0;          ///< highest level
    int GoldRequired = 0;         ///< gold per level
    float CooldownReduction = 0;  ///< seconds per level (the dash cooldown skill)
    float power = 0;              ///< effect per level (the other skills)

    static void reflect(RecordFields<Skilldata>& r) {
        r.field("Description", &Skilldata::Description)
            .field("Description2", &Skilldata::Description2)
            .field("SkillName", &Skilldata::SkillName)
            .field("MasterLevel", &Skilldata::MasterLevel)
            .field("GoldRequired", &Skilldata::GoldRequired)
            .field("CooldownReduction", &Skilldata::CooldownReduction)
            .field("power", &Skilldata::power);
    }
};

/// Registers the "stagedata" and "skilldata" asset kinds.
void addDesignRecordLoaders(Assets& assets);

/// Every record of a design file, in file order; false with the first error.
bool loadAllStages(Assets& assets, std::vector<AssetRef<Stagedata>>& out, std::string& error);
bool loadAllSkills(Assets& assets, std::vector<AssetRef<Skilldata>>& out, std::string& error);

/// False with a one-line error when a level (skill 1 ... 6) lies outside 0 .. that skill's
/// highest level in the skills file: a run recorded with such levels could never be played.
bool checkMasteryLevels(Assets& assets, const std::array<int, 6>& levels, std::string& error);

}  // namespace vesper
