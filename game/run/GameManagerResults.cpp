// The result step after a win: the board with the run's time, the gold reward by difficulty, a
// new hard best time reported to the stage's leaderboard, and the full save.
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ads/AdmobManager.h"
#include "game/data/Currency.h"
#include "game/data/DataSaver.h"
#include "game/data/GPGSIds.h"
#include "game/data/GoogleCloudSave.h"
#include "game/run/GameManager.h"
#include "game/data/Medals.h"
#include "game/run/RunRecorder.h"
#include "services/gameservices/GameServices.h"

namespace vesper {

void GameManager::ScoreBoard() {
    if (AdmobManager::instance) AdmobManager::instance->RequestBanner();
    if (Scoreboard) Scoreboard->setActive(true);
    if (BestTimeText)
        BestTimeText->setText("Time : " + (LapTimertext ? LapTimertext->text : std::string()));
    DataSaver* data = DataSaver::instance;
    const Stagedata* stage =
        data && currentstage >= 1 && currentstage <= static_cast<int>(data->StageData.size())
            ? data->StageData[static_cast<size_t>(currentstage - 1)].get()
            : nullptr;
    const int gold = stage ? goldForDifficulty(stage->GoldReward, currentdifficulty) : -1;
    if (gold >= 0 && data) {
        addCurrency(data->Gold, gold);
        if (GoldText) GoldText->setText("GOLD : " + formatInt(gold));
    }
    // The hard medal this run won, against the stage's author time.
    if (MedalText) {
        const Medal medal =
            currentdifficulty == 3 && stage ? medalFor(LapTime, stage->AuthorTime) : Medal::None;
        MedalText->setText(medal == Medal::None ? std::string()
                                                : std::string("MEDAL : ") + medalName(medal));
    }
    BTCalculator(currentstage, currentdifficulty, LapTime);
}

void GameManager::BTCalculator(int CS, int CD, float Time) {
    DataSaver* data = DataSaver::instance;
    // The best run and the full group are one save: after a crash both or neither are new.
    SaveGroup together(gameServices(world()));
    if (CD == 3 && data) {
        if (float* best = data->StageBestTime(CS); best && (Time < *best || *best == 0)) {
            *best = Time;
            // Best times are kept for the hard difficulty only: only there is a win a new best.
            setShown(NewBestText, true);
            // The run that set it becomes the stage's ghost, kept beside the best time; not
            // while the stored best time is unknown (it did not load), or a slower run would
            // replace the stored best run.
            const std::string bt = std::string("BT0") + char('0' + CS);
            if (RunRecorder* tape = world().system<RunRecorder>();
                tape && !cloudValueUnknown(world(), bt))
                tape->keepBest();
            // The report has no callback: a failed report is not retried and keeps the new best.
            if (GameServices* service = gameServices(world())) {
                const std::string board = GPGSIds::bestTimeBoardId(world(), CS);
                if (!board.empty()) service->ReportScore(board, leaderboardScore(Time));
            }
        }
    }
    if (GoogleCloudSave::instance) GoogleCloudSave::instance->Save();
}

}  // namespace vesper
