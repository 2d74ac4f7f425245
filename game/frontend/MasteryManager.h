#pragma once
// The lobby's mastery screen: gold buys levels of the six skills, one fixed price per level up to
// each skill's highest level; a reset gives back every level's gold. The screen shows every
// skill's level out of its highest, and for the selected skill its name, price, two description
// lines and its current total effect. Nothing is saved until the player presses SAVE.
#include <string>

#include "engine/scene/Component.h"

namespace vesper {

class Button;
class Text;

class MasteryManager : public Component {
public:
    static inline InstanceSlot<MasteryManager> instance;

    int currentMastery = 0;              ///< selected skill, 1 ... 6
    float TotalCooldownReduction01 = 0;  ///< seconds: skill 1's reduction per level x level
    float TotalPower02 = 0;              ///< skill 2 ... 6: power x level
    float TotalPower03 = 0;
    float TotalPower04 = 0;
    float TotalPower05 = 0;
    float TotalPower06 = 0;
    Button* InvestButton = nullptr;  ///< kept for the editor
    Text* description = nullptr;     ///< first description line and the total
    Text* description2 = nullptr;
    Text* SkillName = nullptr;
    Text* CurrentLevelText01 = nullptr;  ///< "2 / 5" for skill 1 ... 6
    Text* CurrentLevelText02 = nullptr;
    Text* CurrentLevelText03 = nullptr;
    Text* CurrentLevelText04 = nullptr;
    Text* CurrentLevelText05 = nullptr;
    Text* CurrentLevelText06 = nullptr;
    Text* GoldRequiredText = nullptr;  ///< "100G"
    /// Whether the levels on screen are the ones in the cloud (next to the SAVE button).
    Text* SaveStateText = nullptr;

    void SelectMastery(int mastery);
    /// Buys one level of the selected skill when it is below its highest level and the gold
    /// suffices; otherwise nothing happens.
    void InvestOnSkill();
    /// Gives back the gold of every level and sets all six to 0.
    void ResetSkillPoints();
    /// Writes the levels and the currencies to the cloud.
    void MasterySave();

    /// The total effect of skill 1 ... 6 as shown (0 for any other number).
    float total(int skill) const;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    static void reflect(TypeBuilder<MasteryManager>& t);

private:
    Color priceColor_{};  // the price's own colour, dimmed while out of reach
    std::string line_;    // reused for every text built in a frame
};

}  // namespace vesper
