/*
 * Keeps the stage screen's texts and buttons in step with the chosen stage and difficulty. The
 * handlers mostly just record a choice, and update turns it into text every frame from the data
 * store's stage table. The time limit and best time are written from numbers worked out further
 * down in update, so they follow a change one frame later. The chosen difficulty passes to the
 * rest of the game through the store.
 */
#include "game/frontend/StageChoose.h"

#include <cmath>
#include <cstring>

#include "engine/core/NumberText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/data/ClockText.h"
#include "game/data/DataSaver.h"
#include "game/data/GPGSIds.h"
#include "game/data/GoogleCloudSave.h"
#include "game/frontend/LobbyUIManager.h"
#include "game/data/Medals.h"
#include "services/gameservices/GameServices.h"

namespace vesper {

namespace {

struct DifficultyLook {
    const char* name;
    Color color;
};
// Indexed by difficulty minus 1, so the order is that of ToggleSelector's numbers.
const DifficultyLook kDifficulties[] = {
    {"Beginner", Color::rgba8(100, 240, 60, 255)},
    {"Intermediate", Color::rgba8(255, 120, 0, 255)},
    {"hard", Color::rgba8(255, 20, 0, 255)},
};

// Appends to a text without letting it shrink its storage: the screen's strings keep their
// capacity from frame to frame.
struct Line {
    std::string& out;
    explicit Line(std::string& s) : out(s) { out.clear(); }
    Line& operator<<(std::string_view s) {
        out.append(s.data(), s.size());
        return *this;
    }
};

}  // namespace

void StageChoose::reflect(TypeBuilder<StageChoose>& t) {
    t.field("StageTitle", &StageChoose::StageTitle)
        .field("StageName", &StageChoose::StageName)
        .field("HighestScoreText", &StageChoose::HighestScoreText)
        .field("DifficultyText", &StageChoose::DifficultyText)
        .field("TimelimitText", &StageChoose::TimelimitText)
        .field("GoldRewardText", &StageChoose::GoldRewardText)
        .field("MedalText", &StageChoose::MedalText)
        .field("BestTime", &StageChoose::BestTime)
        .field("difficultyObject", &StageChoose::difficultyObject)
        .field("HighestScore", &StageChoose::HighestScore)
        .field("currentstage", &StageChoose::currentstage)
        .field("currentdifficulty", &StageChoose::currentdifficulty)
        .field("Easy", &StageChoose::Easy)
        .field("Medium", &StageChoose::Medium)
        .field("Hard", &StageChoose::Hard)
        .field("GameStartButton", &StageChoose::GameStartButton)
        .field("minutes", &StageChoose::minutes)
        .field("seconds", &StageChoose::seconds)
        .field("secondsinfloat", &StageChoose::secondsinfloat)
        .field("Lapminutes", &StageChoose::Lapminutes)
        .field("Lapseconds", &StageChoose::Lapseconds)
        .field("Lapsecondsinfloat", &StageChoose::Lapsecondsinfloat)
        .field("DashRed", &StageChoose::DashRed)
        .field("DashGreen", &StageChoose::DashGreen)
        .field("DashYellow", &StageChoose::DashYellow)
        .field("DashRGB", &StageChoose::DashRGB)
        .op("LevelSelect", &StageChoose::LevelSelect)
        .op("ToggleSelector", &StageChoose::ToggleSelector)
        .op("Ranking", &StageChoose::Ranking)
        .op("SelectDashColor", &StageChoose::SelectDashColor)
        .op("GameStartButtonClicked", &StageChoose::GameStartButtonClicked);
}

void StageChoose::start() {
    currentstage = 1;
    currentdifficulty = 1;
    // The difficulty chosen last stays chosen for the session: the data store, which lives
    // across scene loads, still holds it when the lobby comes back from a stage.
    const DataSaver* store = DataSaver::instance;
    // Only 2 and 3 need restoring: 1 is already set above, and is also the answer without a store.
    const int kept = store ? store->CurrentDifficulty : 1;
    if (kept >= 2 && kept <= 3) {
        if (Toggle* chosen = kept == 2 ? Medium : Hard) chosen->SetIsOn(true);
        // Called directly as well, so that the difficulty is restored even when its toggle is
        // missing, and the other two toggles go off.
        ToggleSelector(kept);
    }
}

void StageChoose::update() {
    const NumberCulture& culture = world().culture();
    DataSaver* store = DataSaver::instance;
    // The returned view points into buffer_ and holds only until the next formatting there, so
    // each result must be copied or used up first.
    auto number = [&](int64_t v) {
        formatIntTo(buffer_, sizeof buffer_, v, culture);
        return std::string_view(buffer_);
    };

    if (StageTitle) Line(StageTitle->text) << "Stage " << number(currentstage);
    // Replaces the kept difficulty every frame, so start has to read it before this first runs.
    if (store) store->CurrentDifficulty = currentdifficulty;

    if (store) {
        const struct {
            int owned;
            Button* button;
        } colours[] = {{store->DashColorRPurchased, DashRed},
                       {store->DashColorGPurchased, DashGreen},
                       {store->DashColorYPurchased, DashYellow},
                       {store->DashColorRGBPurchased, DashRGB}};
        // Only switches buttons on; the button of a colour not owned keeps the state it had.
        for (const auto& c : colours)
            if (c.owned == 1 && c.button) c.button->interactable = true;
    }

    // The two lines from what the frame before worked out.
    if (TimelimitText)
        Line(TimelimitText->text) << (minutes <= 9 ? "Time Limit : 0" : "Time Limit : ")
                                  << number(minutes) << (secondsinfloat < 10 ? ":0" : ":")
                                  << seconds;
    // A best of 61.5 s arrives here as 1 and "1.50" and becomes "01:01.50", given a point as the
    // decimal sign.
    Line(BestTime) << (Lapminutes <= 9 ? "0" : "") << number(Lapminutes)
                   << (Lapsecondsinfloat < 10 ? ":0" : ":") << Lapseconds;

    if (GameStartButton) GameStartButton->interactable = currentstage != 0;

    const Stagedata* stage = nullptr;
    // The lower bound also protects the cast below: stage 0 would turn into a huge index.
    if (store && currentstage >= 1 && currentstage <= 6 &&
        currentstage <= static_cast<int>(store->StageData.size()))
        stage = store->StageData[static_cast<size_t>(currentstage - 1)].get();
    // Without stage data the texts below keep what they last showed.
    if (!stage) return;

    if (StageName) StageName->setText(stage->StageName);
    // A null answer counts as 0, which means no best time yet.
    const float* best = store->StageBestTime(currentstage);
    const float t = best ? *best : 0.0f;
    // 75.5 s is cut to 75 and gives 1 minute; the remainder below gives 15.50.
    Lapminutes = static_cast<int>(std::trunc(t)) / 60;
    formatFixedTo(buffer_, sizeof buffer_, std::fmod(t, 60.0f), 2, culture);
    Lapseconds.assign(buffer_);
    // Read back from the text, so the padding follows what is shown: if 9.996 is formatted as
    // 10.00, it gets no extra zero.
    Lapsecondsinfloat = parseFloat(Lapseconds, culture).value_or(0.0f);
    // No best yet (0): a placeholder, not a time of 00:00.00.
    if (HighestScoreText)
        Line(HighestScoreText->text)
            << "Best Time : " << (t > 0 ? std::string_view(BestTime) : "--:--.--");
    if (MedalText) {
        // "Medal : SILVER  GOLD 00:37.91": the next medal's time shown down to the hundredth, so
        // that a clear in the shown time earns it.
        const Medal medal = medalFor(t, stage->AuthorTime);
        // Starts at 0, which the test below takes as no time to beat; the line then ends in ON
        // HARD.
        float next = 0;
        const Medal better = nextMedal(medal, stage->AuthorTime, next);
        Line line(MedalText->text);
        line << "Medal : " << (medal == Medal::None ? "--" : medalName(medal));
        // With no better medal left, the line ends after the current one.
        if (better != Medal::None) {
            line << "  " << medalName(better);
            if (next > 0) {
                // Rounding down turns 37.918 into 37.91; rounding to the nearest would show 37.92,
                // a time too slow for the medal.
                splitClock(std::floor(next * 100.0f) / 100.0f, medalClock_, culture);
                line << " " << medalClock_.text;
            } else {
                line << " ON HARD";
            }
        }
    }

    // Keeps both table lookups below within their three entries.
    if (currentdifficulty < 1 || currentdifficulty > 3) return;
    const DifficultyLook& look = kDifficulties[currentdifficulty - 1];
    if (DifficultyText) {
        DifficultyText->setText(look.name);
        DifficultyText->color = look.color;
    }
    const int limits[] = {stage->TimeLimit01, stage->TimeLimit02, stage->TimeLimit03};
    const int L = limits[currentdifficulty - 1];
    // A limit of 125 s gives 2 and "5"; the next frame sees a value under 10 and writes 02:05.
    minutes = L / 60;
    // Copied out of buffer_, because the gold reward below formats into the same buffer.
    seconds.assign(number(L % 60));
    secondsinfloat = parseFloat(seconds, culture).value_or(0.0f);
    if (GoldRewardText)
        GoldRewardText->setText(number(goldForDifficulty(stage->GoldReward, currentdifficulty)));
}

// Takes the number unchecked; update and Ranking test the range themselves.
void StageChoose::LevelSelect(int Level) {
    currentstage = Level;
}

// Records the difficulty and switches the other two toggles off. The chosen toggle is not touched,
// which is why start turns it on itself. Any number outside 1 to 3 changes nothing.
void StageChoose::ToggleSelector(int num) {
    Toggle* off[2] = {nullptr, nullptr};
    switch (num) {
        case 3:
            off[0] = Easy;
            off[1] = Medium;
            break;
        case 2:
            off[0] = Easy;
            off[1] = Hard;
            break;
        case 1:
            off[0] = Medium;
            off[1] = Hard;
            break;
        default:
            return;
    }
    currentdifficulty = num;
    for (Toggle* t : off)
        if (t) t->SetIsOn(false);
}

void StageChoose::Ranking() {
    if (currentstage < 1 || currentstage > 6) return;
    GameServices* service = gameServices(world());
    const std::string id = GPGSIds::bestTimeBoardId(world(), currentstage);
    // An empty board id opens nothing.
    if (service && !id.empty()) service->ShowLeaderboard(id);
}

void StageChoose::SelectDashColor(int num) {
    // The store must hold the new colour before the save, which is called without it.
    if (DataSaver::instance) DataSaver::instance->currentdash = num;
    if (GoogleCloudSave::instance) GoogleCloudSave::instance->CurrentDashSave();
}

void StageChoose::GameStartButtonClicked() {
    if (LobbyUIManager::instance) LobbyUIManager::instance->Lobby = false;
    // Stage 1 loads scene 2 and stage 6 loads scene 7. The difficulty is not passed here, since
    // update has already put it in the store.
    world().scenes().load(currentstage + 1);
}

}  // namespace vesper
