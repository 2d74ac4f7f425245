/*
 * Shows the six skills and lets gold buy or refund their levels. The levels and the gold live in
 * DataSaver, prices and effects in its skill records; this class adds the selection and the
 * computed totals. update rebuilds the texts from that data, so InvestOnSkill and ResetSkillPoints
 * only change the store and leave the display to it. Both work in memory, and MasterySave hands
 * over to the cloud save. Skills are numbered from 1, while the record list and the local arrays
 * count from 0.
 */
#include "game/frontend/MasteryManager.h"

#include "game/frontend/CrystalPrice.h"

#include <algorithm>
#include <climits>

#include "engine/core/NumberText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/Currency.h"
#include "game/data/DataSaver.h"
#include "game/data/GoogleCloudSave.h"

namespace vesper {

namespace {

// Turns a skill number into a list index: with six records, 1 gives the first, 6 the last, and 0
// or 7 null. An empty entry gives null as well, so callers test the result before use.
const Skilldata* skillRecord(const DataSaver& store, int skill) {
    if (skill < 1 || static_cast<size_t>(skill) > store.SkillData.size()) return nullptr;
    return store.SkillData[static_cast<size_t>(skill - 1)].get();
}

const Color kSavedColour = Color::rgba8(0x8f, 0xf0, 0xda);    // teal: the cloud has these levels
const Color kUnsavedColour = Color::rgba8(0xf7, 0xa2, 0x4e);  // orange: press SAVE to keep them

}  // namespace

void MasteryManager::reflect(TypeBuilder<MasteryManager>& t) {
    t.field("currentMastery", &MasteryManager::currentMastery)
        .field("TotalCooldownReduction01", &MasteryManager::TotalCooldownReduction01)
        .field("TotalPower02", &MasteryManager::TotalPower02)
        .field("TotalPower03", &MasteryManager::TotalPower03)
        .field("TotalPower04", &MasteryManager::TotalPower04)
        .field("TotalPower05", &MasteryManager::TotalPower05)
        .field("TotalPower06", &MasteryManager::TotalPower06)
        .field("InvestButton", &MasteryManager::InvestButton)
        .field("description", &MasteryManager::description)
        .field("description2", &MasteryManager::description2)
        .field("SkillName", &MasteryManager::SkillName)
        .field("CurrentLevelText01", &MasteryManager::CurrentLevelText01)
        .field("CurrentLevelText02", &MasteryManager::CurrentLevelText02)
        .field("CurrentLevelText03", &MasteryManager::CurrentLevelText03)
        .field("CurrentLevelText04", &MasteryManager::CurrentLevelText04)
        .field("CurrentLevelText05", &MasteryManager::CurrentLevelText05)
        .field("CurrentLevelText06", &MasteryManager::CurrentLevelText06)
        .field("GoldRequiredText", &MasteryManager::GoldRequiredText)
        .field("SaveStateText", &MasteryManager::SaveStateText)
        .op("SelectMastery", &MasteryManager::SelectMastery)
        .op("InvestOnSkill", &MasteryManager::InvestOnSkill)
        .op("ResetSkillPoints", &MasteryManager::ResetSkillPoints)
        .op("MasterySave", &MasteryManager::MasterySave);
}

void MasteryManager::awake() {
    instance = this;
    // Reserved once so that the texts rebuilt in update normally need no new memory; a longer text
    // still makes the string grow.
    line_.reserve(160);
}

void MasteryManager::start() {
    currentMastery = 1;
    // The colour has to be read before update first writes to it; later it may already be the
    // dimmed one, and the original would be lost.
    if (GoldRequiredText) priceColor_ = GoldRequiredText->color;
}

void MasteryManager::onDestroy() {
    instance.clearIf(this);
}

float MasteryManager::total(int skill) const {
    const float totals[] = {TotalCooldownReduction01,
                            TotalPower02,
                            TotalPower03,
                            TotalPower04,
                            TotalPower05,
                            TotalPower06};
    return skill >= 1 && skill <= 6 ? totals[skill - 1] : 0.0f;
}

void MasteryManager::update() {
    DataSaver* store = DataSaver::instance;
    if (!store) return;
    const NumberCulture& culture = world().culture();

    // Both arrays are ordered by skill number: entry k - 1 belongs to skill k. The second holds
    // addresses so that the loop can write the member fields.
    Text* levelTexts[] = {CurrentLevelText01, CurrentLevelText02, CurrentLevelText03,
                          CurrentLevelText04, CurrentLevelText05, CurrentLevelText06};
    float* totals[] = {&TotalCooldownReduction01,
                       &TotalPower02,
                       &TotalPower03,
                       &TotalPower04,
                       &TotalPower05,
                       &TotalPower06};
    for (int k = 1; k <= 6; ++k) {
        const Skilldata* s = skillRecord(*store, k);
        const int level = *store->Mastery(k);
        if (Text* text = levelTexts[k - 1]; text && s) {
            line_.assign(formatInt(level, culture));
            line_.append(" / ");
            line_.append(formatInt(s->MasterLevel, culture));
            text->setText(line_);
        }
        // Skill 1 counts its cooldown reduction, the others their power: a power of 5 at level 3
        // gives 15. The totals are written before the description below reads them through
        // total(), so a level bought since the last update is already included.
        if (s)
            *totals[k - 1] = (k == 1 ? s->CooldownReduction : s->power) * static_cast<float>(level);
    }

    // A selection without a record skips this block and leaves the previous texts standing.
    if (const Skilldata* s = skillRecord(*store, currentMastery)) {
        if (SkillName) SkillName->setText(s->SkillName);
        if (GoldRequiredText) {
            line_.assign(formatInt(s->GoldRequired, culture));
            line_.push_back('G');
            GoldRequiredText->setText(line_);
            // A level the gold does not reach (or none left to buy) shows its price dimmed:
            // INVEST then refuses it, as it always did, but the player sees why first.
            const int* level = store->Mastery(currentMastery);
            // Uses the same level and gold limits as InvestOnSkill, and the two must stay in step.
            // With a price of 100 and a highest level of 5, 100 gold at level 4 is enough; 99
            // gold, or level 5, dims the price.
            const bool buyable = store->Gold >= s->GoldRequired && level && *level < s->MasterLevel;
            GoldRequiredText->color = buyable ? priceColor_ : CrystalPrice::kOutOfReach;
        }
        if (description) {
            line_.assign(s->Description);
            line_.push_back(' ');
            line_.append(formatGeneral(static_cast<double>(total(currentMastery)), 7, culture));
            // The dash cooldown and the hourglass are measured in seconds.
            if (currentMastery == 1 || currentMastery == 6) line_.append(" sec.");
            description->setText(line_);
        }
        if (description2) description2->setText(s->Description2);
    }

    if (SaveStateText) {
        const bool unsaved = masteryLevelsUnsaved(world());
        SaveStateText->setText(unsaved ? "NOT SAVED" : "SAVED");
        SaveStateText->color = unsaved ? kUnsavedColour : kSavedColour;
    }
}

namespace {
// Builds the name under which a level's load state is looked up: skill 3 gives "Mastery03". Adding
// to '0' yields a single digit, so this holds for 0 to 9 only.
std::string masteryFileName(int skill) {
    return std::string("Mastery0") + char('0' + skill);
}
}  // namespace

// The number is not checked here. For one outside the records skillRecord returns null, so update
// keeps the old texts and InvestOnSkill buys nothing.
void MasteryManager::SelectMastery(int mastery) {
    currentMastery = mastery;
}

void MasteryManager::InvestOnSkill() {
    DataSaver* store = DataSaver::instance;
    if (!store) return;
    const Skilldata* s = skillRecord(*store, currentMastery);
    // This points at the stored level itself, so raising it below changes the store directly.
    int* level = store->Mastery(currentMastery);
    if (!s || !level) return;
    // Gold or the level that did not load cannot be spent or raised: the stored ones are unknown.
    if (cloudValueUnknown(world(), "Gold") ||
        cloudValueUnknown(world(), masteryFileName(currentMastery)))
        return;
    if (*level >= s->MasterLevel) return;
    if (store->Gold < s->GoldRequired) return;
    // Every refusal comes before this line, so gold and level change together or not at all: 250
    // gold at level 2 with a price of 100 becomes 150 gold at level 3.
    store->Gold -= s->GoldRequired;
    *level += 1;
}

void MasteryManager::ResetSkillPoints() {
    DataSaver* store = DataSaver::instance;
    if (!store) return;
    // A single unknown value refuses the whole reset; otherwise a level that did not load would be
    // refunded by a wrong amount and then set to 0.
    if (cloudValueUnknown(world(), "Gold")) return;
    for (int k = 1; k <= 6; ++k)
        if (cloudValueUnknown(world(), masteryFileName(k))) return;
    // Summed wide so that levels read from a damaged file cannot wrap the refund round.
    long long refund = 0;
    // Level 2 at a price of 100 and level 3 at 200 add up to 200 + 600 = 800. The cast comes
    // before the multiplication, so the product is wide too.
    for (int k = 1; k <= 6; ++k)
        if (const Skilldata* s = skillRecord(*store, k))
            refund += static_cast<long long>(*store->Mastery(k)) * s->GoldRequired;
    // The sum is limited to the int range before it is narrowed: a refund of 3000000000 becomes
    // 2147483647. A negative sum is added to the gold in long long and held at INT_MIN, and a sum
    // of 0 leaves the gold alone.
    if (refund > 0)
        addCurrency(store->Gold, static_cast<int>(std::min<long long>(refund, INT_MAX)));
    else if (refund < 0)
        store->Gold = static_cast<int>(std::max<long long>(store->Gold + refund, INT_MIN));
    // The levels are cleared last because the refund is computed from them.
    for (int k = 1; k <= 6; ++k) *store->Mastery(k) = 0;
}

void MasteryManager::MasterySave() {
    // Without a cloud save instance nothing happens, and the levels stay as they are in memory.
    if (GoogleCloudSave::instance) GoogleCloudSave::instance->MasterySave();
}

}  // namespace vesper
