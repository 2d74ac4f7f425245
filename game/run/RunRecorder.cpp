/*
 * Records the hero's commands and a sampled path while a stage runs, and keeps one best run per
 * stage to race against as a ghost. sceneLoaded resets the recording, beginFrame advances the
 * frame number, lateUpdate stores what the hero did in that frame, and runEnded seals the result
 * so that keepBest can save it. A run given to play drives the hero instead, through the same
 * frame numbers. Best runs and the playback outlast a scene load; the recording does not.
 */
#include "game/run/RunRecorder.h"

#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/data/DataSaver.h"
#include "game/data/DesignRecords.h"
#include "game/frontend/DisplayOptions.h"
#include "game/frontend/StageChoose.h"
#include "game/player/Ability.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "game/settings/DeviceSettings.h"
#include "services/gameservices/GameServices.h"

namespace vesper {

namespace {
// Room for ten minutes of play, taken once: recording a run allocates nothing in its frames.
constexpr size_t kReservedChanges = 8192;
// Ten minutes at 60 frames a second are 36000 frames; the extra one is the sample of frame 0.
constexpr size_t kReservedSamples = 10 * 60 * 60 / kPathEvery + 1;

bool validStage(int stage) {
    return stage >= 1 && stage <= 6;
}
}  // namespace

RunRecorder::RunRecorder() {
    current_.commands.reserve(kReservedChanges);
    current_.path.reserve(kReservedSamples);
}

void RunRecorder::sceneLoaded() {
    // beginFrame counts up before anything reads the number, so the first frame of the scene is 0.
    frame_ = -1;
    ended_ = false;
    lastSplit_ = {};
    last_ = {};
    current_.clear();
    // A run picked on an online board's ranking screen is raced from here.
    if (GameServices* service = gameServices(world()); service && !service->onRaceGhost)
        service->onRaceGhost = [this](const std::string& board, const std::string& recording) {
            std::string error;
            if (!raceFromBoard(recording, error))
                log::warning("the run from " + board + " cannot be raced: " + error);
        };
    GameManager* run = GameManager::instance;
    // Only a scene whose GameManager has already registered itself with a stage from 1 to 6 is
    // recorded. While this flag is true, current_.stage is therefore a valid index into best_ once
    // 1 is taken off.
    recording_ = run && validStage(run->currentstage);
    if (!recording_) return;
    current_.stage = run->currentstage;
    if (!heroSheet_) {
        std::string error;
        heroSheet_ = world().assets().load<SpriteSheet>("sheet:hero", error);
    }
    if (playback_) {
        // The recorded run's mastery levels, so that the hero runs as fast as it did then.
        if (DataSaver* data = DataSaver::instance)
            for (int k = 1; k <= 6; ++k)
                if (int* level = data->Mastery(k)) *level = playback_->mastery[k - 1];
        // No best run is fetched here, since ghost() gives none during a playback.
        return;
    }
    requestBest(current_.stage);
}

void RunRecorder::requestBest(int stage) {
    const size_t i = static_cast<size_t>(stage - 1);
    if (best_[i] || requested_[i]) return;
    GameServices* service = gameServices(world());
    if (!service) return;
    // Set before the call, so that a failure reported at once can still clear it. After a
    // successful answer it stays set, even if the file was empty or rejected, and the file is not
    // asked for again.
    requested_[i] = true;
    const std::string name = bestRunFileName(stage);
    service->LoadFile(name, [this, i, name](bool ok, const std::string& text) {
        if (!ok) {
            requested_[i] = false;  // try again at the next start of the stage
            return;
        }
        if (text.empty() || best_[i]) return;  // no best run yet, or a newer one kept meanwhile
        RunRecording r;
        std::string error;
        // The stage check sets no error text, which is why the warning below has words of its own
        // for that case.
        if (!RunRecording::parse(text, r, error) || r.stage != static_cast<int>(i) + 1 ||
            !checkMasteryLevels(world().assets(), r.mastery, error)) {
            log::warning("saved run " + name + ": " +
                         (error.empty() ? "recorded on another stage" : error) + "; no ghost");
            return;
        }
        best_[i] = std::move(r);
    });
}

// Every check comes before the first change: on false, the best runs, the difficulty and the scene
// are as they were.
bool RunRecorder::raceFromBoard(const std::string& recording, std::string& error) {
    RunRecording r;
    if (!RunRecording::parse(recording, r, error) ||
        !checkMasteryLevels(world().assets(), r.mastery, error))
        return false;
    if (!validStage(r.stage)) {
        error = "no stage of ours";
        return false;
    }
    // Copied out first, because r is moved from in the next step.
    const int stage = r.stage;
    setBest(stage, std::move(r));
    // Boards are of hard runs: the stage starts at hard, as the lobby's START would.
    if (DataSaver* data = DataSaver::instance) data->CurrentDifficulty = 3;
    if (StageChoose* choose = world().findObjectOfType<StageChoose>()) {
        choose->currentstage = stage;
        choose->currentdifficulty = 3;
        choose->GameStartButtonClicked();
    } else {
        // Stage scenes sit one above their stage number in the build order, so stage 3 loads index
        // 4.
        world().scenes().load(stage + 1);
    }
    return true;
}

void RunRecorder::setBest(int stage, RunRecording r) {
    if (validStage(stage)) best_[static_cast<size_t>(stage - 1)] = std::move(r);
}

// The result points into best_, so setBest or keepBest for the same stage changes what it shows.
// The recording_ test must stay ahead of the index below: outside a stage, current_.stage need not
// be valid.
const RunRecording* RunRecorder::ghost() const {
    if (!recording_ || playback_ || !deviceSettings(world()).toggle(DisplayOptions::kGhost, true))
        return nullptr;
    const auto& best = best_[static_cast<size_t>(current_.stage - 1)];
    return best ? &*best : nullptr;
}

// Call it before the stage loads: the recorded mastery levels are applied in sceneLoaded, not
// here.
void RunRecorder::play(RunRecording r) {
    playback_ = std::move(r);
}

HeroCommand RunRecorder::playbackCommand() const {
    return playback_ ? playback_->commandAt(frame_) : HeroCommand{};
}

void RunRecorder::beginFrame() {
    ++frame_;
    if (!playback_) return;
    // The hero takes the recorded command in every frame of the playback.
    const HeroCommand c = playback_->commandAt(frame_);
    if (Player* hero = Player::instance) hero->playBack(c);
    // After the end of the run the hero still gets the recorded commands above, but no more taps
    // are sent.
    if (!recording_ || ended_) return;
    // The buttons are pressed in the input phase, before the physics steps: so are their taps.
    if (Player* hero = Player::instance) {
        if (c.jumpTapped) hero->JumpMobile();
        if (c.dashTapped) hero->MobileDash();
        if (c.slideTapped) hero->MobileSlide();
    }
    if (c.hourglassTapped && Ability::instance) Ability::instance->Hourglass();
}

// Compares addresses, not contents: a sprite that is not one of the hero sheet's own frames gives
// -1.
int RunRecorder::spriteIndex(const void* sprite) const {
    if (!heroSheet_ || !sprite) return -1;
    const auto& frames = heroSheet_->frames;
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i].sprite.get() == sprite) return static_cast<int>(i);
    return -1;
}

void RunRecorder::lateUpdate() {
    if (!recording_ || ended_ || frame_ < 0) return;
    const Player* hero = Player::instance;
    if (!hero) return;
    const PackedCommand c = PackedCommand::of(hero->command());
    // Only changes are stored. A direction held from frame 10 to 14 makes two entries, one at 10
    // and one at 15 for the release; a run that opens with no input has no entry until the first
    // one.
    if (current_.commands.empty() ? c != PackedCommand{} : c != last_) {
        current_.commands.push_back({frame_, c});
        last_ = c;
    }
    if (frame_ % kPathEvery == 0) {
        // Sprite -1 stands for a hero not drawn: it stays when the renderer is fully transparent,
        // inactive or absent.
        RunRecording::Sample s{{}, -1, false};
        if (const SpriteRenderer* sr = hero->m_SR) {
            const Vec3 p = sr->transform().position();
            s.position = {p.x, p.y};
            if (sr->color.a > 0 && sr->gameObject().activeInHierarchy())
                s.sprite = static_cast<int16_t>(spriteIndex(sr->currentSprite()));
            s.flipX = sr->flipX;
        } else {
            const Vec3 p = hero->transform().position();
            s.position = {p.x, p.y};
        }
        current_.path.push_back(s);
    }
    current_.frames = frame_ + 1;
}

void RunRecorder::splitPassed(int index, float lapTime) {
    if (!recording_ || ended_ || index < 1 || index > kSplitCount) return;
    float& mine = current_.splits[static_cast<size_t>(index - 1)];
    // A split not yet passed is negative, so the first passing counts and later ones change
    // nothing.
    if (mine >= 0) return;
    mine = lapTime;
    if (const RunRecording* g = ghost()) {
        const float theirs = g->splits[static_cast<size_t>(index - 1)];
        // The difference is negative when this run is ahead: 12.4 s against the ghost's 13.0 gives
        // -0.6. A ghost without this split leaves the last shown difference in place.
        if (theirs >= 0)
            lastSplit_ = {index, lapTime - theirs,
                          static_cast<float>(world().time().timeSinceLevelLoad)};
    }
}

void RunRecorder::runEnded(bool won, float lapTime) {
    if (!recording_ || ended_) return;
    // The win is the last split. It has to be taken before ended_ is set, since splitPassed
    // ignores everything after that.
    if (won) splitPassed(kSplitCount, lapTime);
    ended_ = true;
    current_.won = won;
    current_.lapTime = lapTime;
    current_.frames = frame_ + 1;
    if (GameManager* run = GameManager::instance) current_.difficulty = run->currentdifficulty;
    current_.forgivingJumps = deviceSettings(world()).toggle(DisplayOptions::kForgivingJumps);
    // The levels at the end of the run are stored with it, so that a playback can set them again.
    if (DataSaver* data = DataSaver::instance)
        for (int k = 1; k <= 6; ++k)
            if (const int* level = data->Mastery(k))
                current_.mastery[static_cast<size_t>(k - 1)] = *level;
}

// Needs runEnded first, and takes only a won run that was not a playback. It does not compare
// times: the caller decides that this run is the best.
void RunRecorder::keepBest() {
    if (!ended_ || !current_.won || playback_ || !validStage(current_.stage)) return;
    if (GameServices* service = gameServices(world()))
        service->SaveFile(bestRunFileName(current_.stage), current_.toText());
    // Kept in memory even without a game service, so the next start of the stage has its ghost. A
    // load still under way finds the slot filled and drops its older run.
    best_[static_cast<size_t>(current_.stage - 1)] = current_;
}

}  // namespace vesper
