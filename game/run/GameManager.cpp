#include "game/run/GameManager.h"

#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdmobManager.h"
#include "game/data/DataSaver.h"
#include "game/frontend/OptionManager.h"
#include "game/frontend/audiomanager.h"
#include "game/player/Player.h"
#include "game/run/RunRecorder.h"
#include "game/settings/DeviceSettings.h"

namespace vesper {

namespace {
constexpr Color kWarningColor = Color::rgba8(246, 20, 11, 220);  // under 10 s
constexpr Color kCalmColor = Color::rgba8(255, 153, 122, 220);   // before and after the run
constexpr Color kWinColor = Color::rgba8(136, 225, 120, 220);

void setPitch(float pitch) {
    if (audiomanager::instance) audiomanager::instance->SetBGMPitch(pitch);
}

void hideHero() {
    if (Player::instance && Player::instance->m_SR) Player::instance->m_SR->color = Color::clear();
}
}  // namespace

void setShown(Component* c, bool shown) {
    if (c) c->gameObject().setActive(shown);
}

void GameManager::reflect(TypeBuilder<GameManager>& t) {
    t.field("Testing", &GameManager::Testing)
        .field("HourglassActive", &GameManager::HourglassActive)
        .field("currentstage", &GameManager::currentstage)
        .field("currentdifficulty", &GameManager::currentdifficulty)
        .field("timertext", &GameManager::timertext)
        .field("SetTime", &GameManager::SetTime)
        .field("LapTime", &GameManager::LapTime)
        .field("minutes", &GameManager::minutes)
        .field("seconds", &GameManager::seconds)
        .field("secondsinfloat", &GameManager::secondsinfloat)
        .field("LapTimertext", &GameManager::LapTimertext)
        .field("Lapminutes", &GameManager::Lapminutes)
        .field("Lapseconds", &GameManager::Lapseconds)
        .field("Lapsecondsinfloat", &GameManager::Lapsecondsinfloat)
        .field("playercam", &GameManager::playercam)
        .field("destinationcam", &GameManager::destinationcam)
        .field("countdowntext3", &GameManager::countdowntext3)
        .field("countdowntext2", &GameManager::countdowntext2)
        .field("countdowntext1", &GameManager::countdowntext1)
        .field("GameOverWinText", &GameManager::GameOverWinText)
        .field("GameOverLoseText", &GameManager::GameOverLoseText)
        .field("GameStartBG", &GameManager::GameStartBG)
        .field("GameOverBG", &GameManager::GameOverBG)
        .field("Scoreboard", &GameManager::Scoreboard)
        .field("Failboard", &GameManager::Failboard)
        .field("BestTimeText", &GameManager::BestTimeText)
        .field("MedalText", &GameManager::MedalText)
        .field("GoldText", &GameManager::GoldText)
        .field("BestTimeScore", &GameManager::BestTimeScore)
        .field("GameOverAnimator", &GameManager::GameOverAnimator)
        .field("FailCauseText", &GameManager::FailCauseText)
        .field("FailCause", &GameManager::FailCause)
        .field("NewBestText", &GameManager::NewBestText)
        .op("GameWin", &GameManager::GameWin)
        .op("GameLose", &GameManager::GameLose)
        .op("IngameCheck", &GameManager::IngameCheck)
        .op("FailedBoard", &GameManager::FailedBoard)
        .op("ScoreBoard", &GameManager::ScoreBoard)
        .op("Replay", &GameManager::Replay)
        .op("Lobby", &GameManager::Lobby)
        .op("LobbyfromSetting", &GameManager::LobbyfromSetting)
        .op("AdWatch", &GameManager::AdWatch)
        .routine("HourGlass", &GameManager::HourGlass)
        .routine("CamChange", &GameManager::CamChange)
        .routine("CountdownStart", &GameManager::CountdownStart)
        .routine("GameOverWin", &GameManager::GameOverWin)
        .routine("GameOverLose", &GameManager::GameOverLose);
}

void GameManager::awake() {
    FailCause.reserve(32);  // the loss's words come in play: no allocation then
    instance = this;
    StageRun::instance = this;
}

void GameManager::onDestroy() {
    instance.clearIf(this);
    StageRun::instance.clearIf(this);
}

void GameManager::start() {
    DataSaver* data = DataSaver::instance;
    const Stagedata* stage = nullptr;
    if (data && currentstage >= 1 && currentstage <= static_cast<int>(data->StageData.size()))
        stage = data->StageData[static_cast<size_t>(currentstage - 1)].get();
    // A stage number outside the design records has no music and no time limit; the scene is
    // still playable rather than stopped half-started.
    if (!stage) {
        log::error("GameManager: stage " + std::to_string(currentstage) + " has no design record" +
                   (data ? "" : " (no data store in the scene)"));
    } else if (audiomanager::instance) {
        audiomanager::instance->SongPlay(stage->BGMNum);
    }

    if (Testing) {
        if (Player::instance) Player::instance->note(HeroFact::RunLive, true);
        return;
    }
    const int d = data ? data->CurrentDifficulty : 0;
    if (stage && d >= 1 && d <= 3) {
        currentdifficulty = d;
        SetTime = static_cast<float>(d == 1   ? stage->TimeLimit01
                                     : d == 2 ? stage->TimeLimit02
                                              : stage->TimeLimit03);
    }
    IngameCheck();
    startRoutine("CountdownStart");
}

void GameManager::update() {
    // The restart key or gamepad button: the options menu's replay in one press, at any moment
    // of the run, on the boards too.
    const HeroKeys& keys = heroKeys(world());
    const Input& in = world().input();
    if (in.pressed(keys.key(HeroAction::Restart)) || in.pressed(keys.key2(HeroAction::Restart)) ||
        in.gamepadPressed(keys.button(HeroAction::Restart))) {
        if (OptionManager::instance)
            OptionManager::instance->Replay();
        else
            Replay();
    }
    // Each step reads the run's state afresh: a time-out in step 2 ends the run, and the steps
    // after it must see that (no lap time for that frame, no warning pitch over the lose pitch).
    const auto started = [] { return Player::instance && Player::instance->Gamestarted; };
    const auto running = [&] { return started() && !Testing && !HourglassActive; };
    const float dt = time().deltaTime;

    // 1.
    if (started()) setShown(GameStartBG, false);
    // 2. The time-out shows on the frame after the one in which the time fell below zero. The
    // lap runs only as far as the time left did, so a time-out stops it at the limit.
    float lapStep = dt;
    if (SetTime > 0 && running()) {
        if (SetTime < dt) lapStep = SetTime;
        SetTime -= dt;
    } else if (SetTime < 0) {
        SetTime = 0;
        secondsinfloat = 0;
        minutes = 0;
        timedOut_ = true;
        loseBy(LossCause::Time);
        timedOut_ = false;
    }
    // 3.
    if (running()) LapTime += lapStep;
    // 4.
    if (SetTime < 10 && started()) {
        if (timertext) timertext->color = kWarningColor;
        setPitch(1.15f);
    } else if (!started()) {
        if (timertext) timertext->color = kCalmColor;
    }
    // 5.
    showClocks();
}

void GameManager::showClocks() {
    const NumberCulture& culture = world().culture();
    splitClock(SetTime, clock_, culture);
    minutes = clock_.minutes;
    seconds.assign(clock_.seconds);
    secondsinfloat = clock_.secondsValue;
    if (timertext) timertext->setText(clock_.text);
    splitClock(LapTime, lap_, culture);
    Lapminutes = lap_.minutes;
    Lapseconds.assign(lap_.seconds);
    Lapsecondsinfloat = lap_.secondsValue;
    if (LapTimertext) LapTimertext->setText(lap_.text);
}

Routine GameManager::CountdownStart() {
    log::info("countdown");
    setShown(GameStartBG, true);
    setShown(countdowntext3, true);
    co_await wait(1.0f);
    setShown(countdowntext3, false);
    setShown(countdowntext2, true);
    co_await wait(1.0f);
    setShown(countdowntext2, false);
    setShown(countdowntext1, true);
    co_await wait(1.0f);
    setShown(countdowntext1, false);
    if (Player::instance) Player::instance->note(HeroFact::RunLive, true);
}

Routine GameManager::CamChange() {
    if (playercam) playercam->setPriority(1);
    co_await wait(1.0f);
    if (destinationcam) destinationcam->setPriority(1);
    if (playercam) playercam->setPriority(0);
    co_await wait(2.5f);
    if (destinationcam) destinationcam->setPriority(0);
    if (playercam) playercam->setPriority(1);
    co_await wait(1.0f);
    startRoutine("CountdownStart");
}

void GameManager::IngameCheck() {
    log::info("인게임 체크");
    if (OptionManager::instance) OptionManager::instance->Ingame = true;
}

void GameManager::GameWin() {
    // The first end of a run is its only one: a time-out, a bullet or the wave in the frame of a
    // win (or the other way round) changes nothing.
    if (ended_) return;
    ended_ = true;
    log::info("Clear");
    if (RunRecorder* tape = world().system<RunRecorder>()) tape->runEnded(true, LapTime);
    hideHero();
    if (Player::instance && Player::instance->Win) Player::instance->Win->call("Play");
    if (Player::instance) Player::instance->note(HeroFact::RunLive, false);
    setPitch(0.85f);
    if (timertext) timertext->color = kWinColor;
    startRoutine("GameOverWin");
}

const char* GameManager::causeText(LossCause cause) {
    switch (cause) {
        case LossCause::Bullet:
            return "HIT BY A BULLET";
        case LossCause::Wave:
            return "CAUGHT BY THE WAVE";
        case LossCause::Surge:
            return "BURNED BY THE SURGE";
        case LossCause::Fall:
            return "FELL";
        case LossCause::Time:
            return "OUT OF TIME";
        case LossCause::Unknown:
            break;
    }
    return "";
}

void GameManager::loseBy(LossCause cause) {
    if (ended_) return;
    cause_ = cause;
    GameLose();
}

void GameManager::GameLose() {
    if (ended_) return;
    ended_ = true;
    FailCause = causeText(cause_);
    log::info("Failed");
    if (RunRecorder* tape = world().system<RunRecorder>()) tape->runEnded(false, LapTime);
    // Any loss but the clock's is a hit (a bullet, the wave, a fall): show it where it was.
    if (!timedOut_ && Player::instance) Player::instance->HitFeedback();
    hideHero();
    if (Player::instance) Player::instance->note(HeroFact::RunLive, false);
    setPitch(0.85f);
    startRoutine("GameOverLose");
}

Routine GameManager::GameOverWin() {
    hideHero();
    setShown(GameOverBG, true);
    setShown(GameOverWinText, true);
    if (GameOverAnimator) GameOverAnimator->play("Win");
    co_await wait(2.0f);
    ScoreBoard();
}

Routine GameManager::GameOverLose() {
    hideHero();
    setShown(GameOverBG, true);
    setShown(GameOverLoseText, true);
    if (GameOverAnimator) GameOverAnimator->play("Lose");
    co_await wait(2.0f);
    FailedBoard();
}

Routine GameManager::HourGlass() {
    HourglassActive = true;
    if (audiomanager::instance) {
        audiomanager::instance->SetLowpass(1000);
        audiomanager::instance->SetSFXLowpass(1000);
        audiomanager::instance->SetBGMPitch(0.85f);
    }
    float seconds = 0;
    if (DataSaver* data = DataSaver::instance;
        data && data->SkillData.size() > 5 && data->SkillData[5])
        seconds = data->SkillData[5]->power * static_cast<float>(data->Mastery06);
    co_await wait(seconds);
    if (audiomanager::instance) {
        audiomanager::instance->SetLowpass(22000);
        audiomanager::instance->SetSFXLowpass(22000);
        // After the end of the run the end-of-run pitch stays.
        if (!ended_) audiomanager::instance->SetBGMPitch(1);
    }
    HourglassActive = false;
}

void GameManager::FailedBoard() {
    if (FailCauseText) FailCauseText->setText(FailCause);
    if (Failboard) Failboard->setActive(true);
    if (AdmobManager::instance) AdmobManager::instance->RequestBanner();
}

namespace {
void hideBanner() {
    if (AdmobManager::instance && AdmobManager::instance->bannerview)
        AdmobManager::instance->bannerview->hide();
}
// Leaving a stage, by whatever way, puts the sound back to normal: an hourglass cut short by the
// scene load would leave both filters closed for the rest of the game.
void normalSound() {
    setPitch(1);
    if (audiomanager::instance) {
        audiomanager::instance->SetLowpass(22000);
        audiomanager::instance->SetSFXLowpass(22000);
    }
}
void reloadCloudLater() {
    if (DataSaver::instance) DataSaver::instance->startRoutine("LoadDataLate");
}
}  // namespace

void GameManager::Replay() {
    normalSound();
    world().scenes().load(currentstage + 1);
    hideBanner();
}

void GameManager::Lobby() {
    if (OptionManager::instance) OptionManager::instance->Ingame = false;
    normalSound();
    if (audiomanager::instance) audiomanager::instance->SongPlay(1);
    reloadCloudLater();
    world().scenes().load("Lobby");
    hideBanner();
}

void GameManager::LobbyfromSetting() {
    if (OptionManager::instance) {
        OptionManager::instance->Ingame = false;
        OptionManager::instance->OptionButtonClicked();
    }
    normalSound();
    if (audiomanager::instance) audiomanager::instance->SongPlay(1);
    reloadCloudLater();
    world().scenes().load("Lobby");
    // A banner of the fail board would otherwise stay for the rest of the game: the lobby's
    // AdmobManager holds no handle to it.
    hideBanner();
}

void GameManager::AdWatch() {
    if (AdmobManager::instance) AdmobManager::instance->WatchCrystalReward();
}

}  // namespace vesper
