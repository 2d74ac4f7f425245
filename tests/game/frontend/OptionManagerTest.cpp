// The options menu as the player uses it: the options button opening and closing the panel, the
// replay and back-to-lobby requests to the running stage, the quit / back-to-lobby swap, the
// volume sliders driving the mixers and the saved volumes, and the one menu kept for the game.
#include "game/frontend/OptionManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "game/player/StageRun.h"
#include "game/settings/DeviceSettings.h"
#include "tests/game/data/CloudFixture.h"
#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

constexpr const char* kMenu = R"({"objects": [{"prefab": "OptionMenu"}]})";

/// A stage run as the options menu sees it: marks the menu in-game at start-up, as the stage run
/// does, and counts the menu's requests.
class StageStandIn : public Component, public StageRun {
public:
    bool markIngame = true;
    int lobbies = 0;
    int replays = 0;
    static void reflect(TypeBuilder<StageStandIn>& t) {
        t.field("markIngame", &StageStandIn::markIngame);
    }
    void awake() override { StageRun::instance = this; }
    void GameWin() override {}
    void GameLose() override {}
    int stage() const override { return 1; }
    int difficulty() const override { return 1; }
    float lapTime() const override { return 0; }
    bool hourglassActive() const override { return false; }
    void startHourglass() override {}
    void start() override {
        if (markIngame) OptionManager::instance->Ingame = true;
    }
    void LobbyfromSetting() override {
        ++lobbies;
        OptionManager::instance->Ingame = false;
        OptionManager::instance->OptionButtonClicked();
    }
    void Replay() override { ++replays; }
    void onDestroy() override { StageRun::instance.clearIf(this); }
};

void tap(TestWorld& w, const std::string& path) {
    w.script("@0 tap " + path);  // due at once: runs in the next frame
    w.step();
}

bool shown(TestWorld& w, const std::string& path) {
    GameObject* o = w.find(path);
    return o && o->activeInHierarchy();
}

float mixerParam(TestWorld& w, const char* mixer, const char* param) {
    float v = -1000;
    EXPECT_TRUE(w->system<AudioSystem>()->getFloat(mixer, param, v));
    return v;
}

struct MenuTest : ::testing::Test {
    TestWorld w;
    void SetUp() override {
        w->types().add<StageStandIn>("StageStandIn");
        w.build(kMenu);
        w.step();
    }
    OptionManager& menu() { return *OptionManager::instance; }
    bool open() { return shown(w, "OptionMenu/OptionBG"); }
};

TEST_F(MenuTest, TheOptionsButtonCountsPressesOpenThenClosed) {
    EXPECT_FALSE(open());
    const struct {
        const char* control;
        int count;
        bool open;
    } presses[] = {
        {"OptionMenu/OptionButton", 1, true},
        {"OptionMenu/OptionButton", 0, false},
        {"OptionMenu/OptionButton", 1, true},
        {"OptionMenu/OptionBG/Panel/Close", 0, false},  // the panel's own close control
        {"OptionMenu/OptionButton", 1, true},
    };
    for (const auto& p : presses) {
        tap(w, p.control);
        EXPECT_EQ(menu().ButtonClickedNum, p.count) << p.control;
        EXPECT_EQ(open(), p.open) << p.control;
    }
    EXPECT_EQ(w.log().count(LogLevel::Warning), 0);
}

// In a stage Escape and the gamepad's Start open and close the menu; outside one they do not.
TEST_F(MenuTest, EscapeAndStartToggleTheMenuInAStage) {
    auto pressOnce = [&](bool gamepad) {
        if (gamepad) {
            w->input().queueGamepadButton(Input::gamepadButtonCode("start"), true);
            w.step();
            w->input().queueGamepadButton(Input::gamepadButtonCode("start"), false);
            w.step();
        } else {
            w.press("escape");
            w.step();
            w.release("escape");
            w.step();
        }
    };
    pressOnce(false);
    EXPECT_FALSE(open());  // not in a stage
    menu().Ingame = true;
    pressOnce(false);
    EXPECT_TRUE(open());
    pressOnce(true);
    EXPECT_FALSE(open());
    pressOnce(true);
    EXPECT_TRUE(open());
    pressOnce(false);
    EXPECT_FALSE(open());
}

// CONTROLS is a page of the menu: Escape goes back to the options page, the next one closes the
// menu, and the menu opens on the options page again. A row waiting for its key keeps the old
// key on Escape and stays on CONTROLS; the arrows reach every control, BACK included.
TEST_F(MenuTest, EscapeOnControlsGoesBackAPageAndARowWaitingKeepsItsKey) {
    const std::string controls = "OptionMenu/OptionBG/Controls";
    menu().Ingame = true;
    w.tapKey("escape");
    ASSERT_TRUE(open());
    tap(w, "OptionMenu/OptionBG/Panel/ControlsButton");
    ASSERT_TRUE(shown(w, controls));

    tap(w, controls + "/Row4");  // jump waits for its key
    w.step();
    EXPECT_EQ(w.field(controls + "/Row4/Key", "Text", "text"), "...");
    w.tapKey("escape");
    EXPECT_TRUE(shown(w, controls)) << "Escape only ended the wait";
    EXPECT_TRUE(open());
    EXPECT_EQ(w.field(controls + "/Row4/Key", "Text", "text"), "SPACE");
    EXPECT_EQ(w.field(controls + "/Status", "Text", "text"), "");

    // The arrows walk down the rows to RESET and across to BACK.
    w.tapKey("down");  // shows the focus
    for (int i = 0; i < 12; ++i) w.tapKey("down");
    w.tapKey("right");
    EXPECT_EQ(w.focusedName(), "Back");
    w.tapKey("up");
    EXPECT_EQ(w.focusedName(), "Row9");

    w.tapKey("escape");
    EXPECT_FALSE(shown(w, controls));
    EXPECT_TRUE(shown(w, "OptionMenu/OptionBG/Panel")) << "back on the options page";
    EXPECT_TRUE(open());
    w.tapKey("escape");
    EXPECT_FALSE(open());
    w.tapKey("escape");
    EXPECT_TRUE(open());
    EXPECT_TRUE(shown(w, "OptionMenu/OptionBG/Panel"));
    EXPECT_FALSE(shown(w, controls));

    // Closed on CONTROLS by the gear, the menu still opens on its options page.
    tap(w, "OptionMenu/OptionBG/Panel/ControlsButton");
    tap(w, "OptionMenu/OptionButton");
    EXPECT_FALSE(open());
    tap(w, "OptionMenu/OptionButton");
    EXPECT_TRUE(shown(w, "OptionMenu/OptionBG/Panel"));
    EXPECT_FALSE(shown(w, controls));
}

// Every control of the menu's pages is a finger's target: 30 canvas pixels or more on its short
// side (the sliders' and toggles' touch areas included, not only what they draw).
TEST_F(MenuTest, EveryControlOfThePagesIsAFingerWide) {
    menu().Ingame = true;
    tap(w, "OptionMenu/OptionButton");
    ASSERT_TRUE(open());
    for (const char* page : {"Panel", "Controls", "Credits"})
        w.find(std::string("OptionMenu/OptionBG/") + page)->setActive(true);
    w.step();
    std::vector<std::string> seen;
    auto visit = [&](auto& self, GameObject& o) -> void {
        if (!o.activeInHierarchy()) return;
        const auto* rt = o.getComponent<RectTransform>();
        if (o.getComponent<Selectable>() && rt) {
            const Rect r = rt->screenRect();
            EXPECT_GE(std::min(r.w, r.h), 30.0f) << o.path() << " is " << r.w << " x " << r.h;
            seen.push_back(o.name());
        }
        for (const Transform* t : o.transform().children()) self(self, t->gameObject());
    };
    visit(visit, *w.find("OptionMenu/OptionBG"));
    for (const char* name :
         {"Close", "BGMVolume", "Fullscreen", "ControlsButton", "Row0", "Row9", "Reset", "Replay"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), name), seen.end()) << name;
}

// CREDITS is a page of the menu as CONTROLS is; FULLSCREEN asks the frame loop, through the
// renderer, for the window to fill the screen, and shows what the window is.
TEST_F(MenuTest, CreditsIsAPageAndFullscreenAsksTheWindow) {
    tap(w, "OptionMenu/OptionButton");
    tap(w, "OptionMenu/OptionBG/Panel/CreditsButton");
    EXPECT_TRUE(shown(w, "OptionMenu/OptionBG/Credits"));
    EXPECT_FALSE(shown(w, "OptionMenu/OptionBG/Panel"));
    EXPECT_EQ(w.field("OptionMenu/OptionBG/Credits/Box2d", "Text", "text"),
              "BOX2D 2.4.1: MIT LICENCE");
    w.tapKey("escape");
    EXPECT_FALSE(shown(w, "OptionMenu/OptionBG/Credits"));
    EXPECT_TRUE(shown(w, "OptionMenu/OptionBG/Panel"));
    EXPECT_TRUE(open());

    Renderer& renderer = *w->system<Renderer>();
    tap(w, "OptionMenu/OptionBG/Panel/Fullscreen");
    EXPECT_EQ(renderer.takeFullscreenRequest(), 1);
    EXPECT_EQ(renderer.takeFullscreenRequest(), -1) << "asked once";
    w.step();
    EXPECT_EQ(w.field("OptionMenu/OptionBG/Panel/Fullscreen", "Toggle", "isOn"), false)
        << "no window here: it shows what the window is";
}

// In a stage the open menu pauses the world from the next frame until it closes; outside one
// (the lobby) the world runs on.
TEST_F(MenuTest, TheMenuPausesTheWorldOnlyInAStage) {
    tap(w, "OptionMenu/OptionButton");
    w.step();
    EXPECT_FALSE(w->paused()) << "no stage";
    tap(w, "OptionMenu/OptionButton");
    w.build(R"({"objects": [{"name": "Stage", "components": [{"type": "StageStandIn"}]}]})");
    w.step();
    ASSERT_TRUE(menu().Ingame);
    const double before = w->time().time;
    tap(w, "OptionMenu/OptionButton");
    EXPECT_FALSE(w->paused()) << "the frame it opened in runs";
    w.step(30);
    EXPECT_TRUE(w->paused());
    EXPECT_NEAR(w->time().time - before, 1.0 / 60, 1e-9) << "the game clock stood still";
    AudioMixer& mixer = w->system<AudioSystem>()->mixer();
    EXPECT_EQ(mixer.duckDb(MixGroup::Music), AudioSystem::kPauseDuckDb)
        << "the music plays on, lower";
    EXPECT_NEAR(mixerParam(w, "Music", "volume"), 0, 1e-6) << "ducking leaves the slider's volume";
    tap(w, "OptionMenu/OptionBG/Panel/Close");
    w.step();
    EXPECT_FALSE(w->paused());
    EXPECT_EQ(mixer.duckDb(MixGroup::Music), 0);

    // The restart key restarts a paused run, as it does a running one.
    auto* stage = w.get<StageStandIn>("Stage");
    tap(w, "OptionMenu/OptionButton");
    w.step();
    ASSERT_TRUE(w->paused());
    w.tapKey("r");
    EXPECT_EQ(stage->replays, 1);
    EXPECT_FALSE(open());
}

TEST_F(MenuTest, ACounterLeftAboveOneClosesOnTheNextPress) {
    // Opening needs a counter of 0; any other count closes and starts again from 0.
    menu().ButtonClickedNum = 5;
    menu().OptionButtonClicked();
    EXPECT_EQ(menu().ButtonClickedNum, 0);
    EXPECT_FALSE(open());
}

TEST_F(MenuTest, ReplayClosesTheMenuSoTheNextPressOpensIt) {
    w.build(R"({"objects": [{"name": "Stage", "components": [{"type": "StageStandIn"}]}]})");
    tap(w, "OptionMenu/OptionButton");
    tap(w, "OptionMenu/OptionBG/Panel/Replay");
    auto* stage = w.get<StageStandIn>("Stage");
    EXPECT_EQ(stage->replays, 1);
    EXPECT_EQ(menu().ButtonClickedNum, 0);
    EXPECT_FALSE(open());
    tap(w, "OptionMenu/OptionButton");
    EXPECT_TRUE(open());
    EXPECT_EQ(menu().ButtonClickedNum, 1);

    // Back to the lobby goes to the stage run, which closes the menu and leaves the stage.
    tap(w, "OptionMenu/OptionBG/Panel/ToLobby");
    EXPECT_EQ(stage->lobbies, 1);
    EXPECT_FALSE(open());
    EXPECT_FALSE(menu().Ingame);
}

TEST_F(MenuTest, WithoutAStageReplayAndLobbyOnlyWarn) {
    tap(w, "OptionMenu/OptionButton");
    menu().ToLobby();
    EXPECT_TRUE(open());
    menu().Replay();
    EXPECT_FALSE(open());
    EXPECT_EQ(w.log().count(LogLevel::Warning), 2);
    EXPECT_FALSE(w->quitRequested());
}

TEST_F(MenuTest, QuitShowsOutsideAStageAndBackToLobbyInsideFromTheFirstFrame) {
    const char* quit = "OptionMenu/OptionBG/Panel/Shutoff";
    const char* lobby = "OptionMenu/OptionBG/Panel/ToLobby";
    const char* replay = "OptionMenu/OptionBG/Panel/Replay";
    tap(w, "OptionMenu/OptionButton");
    EXPECT_TRUE(shown(w, quit));
    EXPECT_FALSE(shown(w, lobby));
    EXPECT_FALSE(shown(w, replay));  // nothing to replay outside a stage

    w.build(R"({"objects": [{"name": "Stage", "components": [{"type": "StageStandIn"}]}]})");
    w.step();  // the stage's start-up frame
    EXPECT_FALSE(shown(w, quit));
    EXPECT_TRUE(shown(w, lobby));
    EXPECT_TRUE(shown(w, replay));

    menu().Ingame = false;
    w.step();
    EXPECT_TRUE(shown(w, quit));
    EXPECT_FALSE(shown(w, lobby));
    tap(w, quit);
    EXPECT_TRUE(w->quitRequested());
}

TEST_F(MenuTest, DraggingASliderSetsItsMixersVolume) {
    const struct {
        const char* slider;
        const char* mixer;
        const char* other;
    } cases[] = {{"BGMVolume", "Music", "Effects"}, {"SFXVolume", "Effects", "Music"}};
    tap(w, "OptionMenu/OptionButton");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slider);
        const std::string path = std::string("OptionMenu/OptionBG/Panel/") + c.slider;
        auto* slider = w.get<Slider>(path);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->minValue, -80.0f);
        EXPECT_EQ(slider->maxValue, 0.0f);
        EXPECT_EQ(mixerParam(w, c.mixer, "volume"), 0.0f);

        // A finger down at a quarter of the track, dragged to the far left.
        const Rect r = w.get<RectTransform>(path)->screenRect();
        const Vec2 quarter{r.x + r.w * 0.25f, r.y + r.h * 0.5f};
        w->input().queuePointer(3, PointerEvent::Phase::Down, quarter);
        w.step();
        EXPECT_NEAR(slider->value, -60.0f, 0.01f);
        EXPECT_EQ(mixerParam(w, c.mixer, "volume"), slider->value);
        EXPECT_EQ(mixerParam(w, c.other, "volume"), 0.0f);
        w->input().queuePointer(3, PointerEvent::Phase::Move, {r.x - 30, quarter.y});
        w->input().queuePointer(3, PointerEvent::Phase::Up, {r.x - 30, quarter.y});
        w.step();
        EXPECT_EQ(slider->value, -80.0f);
        EXPECT_EQ(mixerParam(w, c.mixer, "volume"), -80.0f);

        slider->SetValue(-12.5f);  // set from code, as a loaded setting is
        EXPECT_EQ(mixerParam(w, c.mixer, "volume"), -12.5f);
        slider->SetValue(0);
    }
}

TEST_F(MenuTest, AtTheBottomOfASliderNothingOfItsGroupIsHeard) {
    // The loudest sounds of a stage, each looping on its own group.
    float loudest = 0;
    w->system<AudioSystem>()->setTap([&](const float* frames, int count) {
        for (int i = 0; i < 2 * count; ++i) loudest = std::max(loudest, std::fabs(frames[i]));
    });
    const struct {
        const char* clip;
        const char* output;
        const char* slider;
    } cases[] = {{"sound:TurretShot", "Music", "BGMVolume"},
                 {"sound:TurretShot", "Effects", "SFXVolume"},
                 {"sound:CarHorn", "Effects", "SFXVolume"},
                 {"sound:BulletImpact", "Effects", "SFXVolume"}};
    tap(w, "OptionMenu/OptionButton");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.clip) + " on " + c.output);
        w.build(std::string(R"({"objects": [{"name": "Sound", "components": [{"type": "AudioSource",
            "fields": {"clip": ")") +
                c.clip + R"(", "loop": true, "playOnAwake": true, "output": ")" + c.output +
                R"("}}]}]})");
        const std::string path = std::string("OptionMenu/OptionBG/Panel/") + c.slider;
        auto* slider = w.get<Slider>(path);
        slider->SetValue(-30);
        loudest = 0;
        w.step(6);
        EXPECT_GT(loudest, 1e-3f) << "heard at -30 dB";

        // Dragged to the far left.
        const Rect r = w.get<RectTransform>(path)->screenRect();
        w->input().queuePointer(4, PointerEvent::Phase::Down, {r.x + 2, r.y + r.h * 0.5f});
        w->input().queuePointer(4, PointerEvent::Phase::Move, {r.x - 30, r.y + r.h * 0.5f});
        w->input().queuePointer(4, PointerEvent::Phase::Up, {r.x - 30, r.y + r.h * 0.5f});
        w.step(3);
        ASSERT_EQ(slider->value, slider->minValue);
        loudest = 0;
        w.step(6);
        EXPECT_LT(loudest, 1e-6f) << "silent at the bottom";
        slider->SetValue(0);
        w->destroy(*w.find("Sound"));
        w.step();
    }
}

TEST_F(MenuTest, ALaterMenuRemovesItselfAndTheFirstKeepsItsVolumes) {
    OptionManager* first = &menu();
    first->BGMVolumeSlider->SetValue(-20);
    first->SFXVolumeSlider->SetValue(-35);
    ASSERT_TRUE(w.loadScene("Login"));
    EXPECT_EQ(OptionManager::instance, first) << "kept across the scene load";

    // The next scene brings its own menu, whose sliders start at 0 dB.
    w.build(kMenu);
    w.step(2);
    std::vector<OptionManager*> menus;
    w->findObjectsOfType(menus, true);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0], first);
    EXPECT_EQ(OptionManager::instance, first);
    EXPECT_EQ(GoogleCloudSave::volumeSliders, static_cast<CloudVolumeSliders*>(first));
    EXPECT_EQ(first->BGMVolumeSlider->value, -20.0f);
    EXPECT_EQ(first->SFXVolumeSlider->value, -35.0f);
    EXPECT_EQ(mixerParam(w, "Music", "volume"), -20.0f);
    EXPECT_EQ(mixerParam(w, "Effects", "volume"), -35.0f);
    tap(w, "OptionMenu/OptionButton");
    EXPECT_EQ(first->ButtonClickedNum, 1);
}

// The saved volumes are the sliders' values, both ways, through the local game service.
struct MenuCloudTest : CloudFixture {
    static constexpr const char* kScene = R"({"objects": [
        {"name": "Store", "components": [{"type": "DataSaver"}]},
        {"name": "Cloud", "components": [{"type": "GoogleCloudSave"}]},
        {"prefab": "OptionMenu"}]})";
};

TEST_F(MenuCloudTest, ALoadSetsTheSlidersAndTheirMixers) {
    const struct {
        const char* text;
        float volume;
    } cases[] = {{"-23.5", -23.5f}, {"-41,25", -41.25f}, {"-100", -80.0f},
                 {"6", 0.0f},       {"loud", 0.0f},      {"", 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::filesystem::remove_all(folder());
        put("BGMVolume", c.text);
        put("SFXVolume", c.text);
        start(kScene);
        w->stepSeconds(0.5f);
        OptionManager& m = *OptionManager::instance;
        EXPECT_EQ(m.BGMVolumeSlider->value, c.volume);
        EXPECT_EQ(m.SFXVolumeSlider->value, c.volume);
        EXPECT_EQ(mixerParam(*w, "Music", "volume"), c.volume);
        EXPECT_EQ(mixerParam(*w, "Effects", "volume"), c.volume);
    }
}

TEST_F(MenuCloudTest, TheFullSaveWritesTheSliders) {
    start(kScene);
    w->stepSeconds(0.5f);
    OptionManager::instance->BGMVolumeSlider->SetValue(-7.25f);
    OptionManager::instance->SFXVolumeSlider->SetValue(-60);
    GoogleCloudSave::instance->Save();
    w->stepSeconds(0.5f);
    EXPECT_EQ(get("BGMVolume"), "-7.25");
    EXPECT_EQ(get("SFXVolume"), "-60");
}

// A player who sets the music low and quits finds it low next time: the menu writes the two
// volumes when it closes after a slider moved.
TEST_F(MenuCloudTest, ClosingTheMenuAfterASliderMovedSavesBothVolumes) {
    put("SFXVolume", "-12");
    start(kScene);
    w->stepSeconds(0.5f);
    OptionManager& m = *OptionManager::instance;
    ASSERT_EQ(m.SFXVolumeSlider->value, -12.0f) << "loaded";

    // Opening and closing without a change, after a load set a slider, writes nothing.
    m.OptionButtonClicked();
    m.OptionButtonClicked();
    EXPECT_TRUE(saves.empty());

    const struct {
        const char* close;
        float music;
    } cases[] = {{"OptionButtonClicked", -33.5f}, {"Replay", -20.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.close);
        saves.clear();
        m.OptionButtonClicked();
        m.BGMVolumeSlider->SetValue(c.music);  // as a drag sets it
        EXPECT_TRUE(saves.empty()) << "nothing while the menu is open";
        m.call(c.close);
        EXPECT_EQ(saves, (std::vector<std::string>{"BGMVolume", "SFXVolume"}));
        EXPECT_EQ(get("BGMVolume"), cloudDecimalText(c.music));
        EXPECT_EQ(get("SFXVolume"), "-12");
    }
    saves.clear();
    m.OptionButtonClicked();
    m.OptionButtonClicked();
    EXPECT_TRUE(saves.empty()) << "written once per change";
}

// Every way out of the game saves a volume moved since the menu last closed: the menu's QUIT and
// the window's close box with the menu still open (both end in the world's quit).
TEST_F(MenuCloudTest, EveryWayOutSavesAMovedVolume) {
    const struct {
        const char* way;
        bool pressQuit;
    } cases[] = {{"QUIT", true}, {"closing the window with the menu open", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        std::filesystem::remove_all(folder());
        put("BGMVolume", "-10");
        start(kScene);
        w->stepSeconds(0.5f);
        OptionManager& m = *OptionManager::instance;
        m.OptionButtonClicked();
        m.BGMVolumeSlider->SetValue(-44.5f);
        saves.clear();
        if (c.pressQuit) m.Shutoffbutton();
        EXPECT_TRUE(saves.empty()) << "nothing until the game ends";
        (*w)->applicationQuit();
        EXPECT_EQ(saves, (std::vector<std::string>{"BGMVolume", "SFXVolume"}));
        EXPECT_EQ(get("BGMVolume"), "-44.5");
        // The next start of this device plays at it before the saved games answer.
        EXPECT_EQ(deviceSettings(w->world()).musicVolume, std::optional<float>(-44.5f));
    }
    // Quitting with nothing moved writes nothing.
    start(kScene);
    w->stepSeconds(0.5f);
    saves.clear();
    (*w)->applicationQuit();
    EXPECT_TRUE(saves.empty());
}

// The music starts before the saved volumes arrive: until they do, the mixers play at this
// device's last volumes, or silent on a device that never knew them.
TEST_F(MenuCloudTest, TheMusicWaitsSilentOrAtTheDevicesLastVolumeForTheSavedOne) {
    const struct {
        const char* name;
        std::optional<float> deviceLast;
        const char* file;     ///< the saved BGMVolume (null: the load fails)
        float before, after;  ///< the music mixer before and after the load answers
    } cases[] = {
        {"a first start on this device", std::nullopt, "-30", -80.0f, -30.0f},
        {"a device that played at -20", -20.0f, "-30", -20.0f, -30.0f},
        {"a new player (an empty file)", std::nullopt, "", -80.0f, 0.0f},
        {"a failed load keeps the slider", std::nullopt, nullptr, -80.0f, 0.0f},
        {"an older save's -60 bottom is silent", std::nullopt, "-60", -80.0f, -80.0f},
        {"just above the old bottom stays", std::nullopt, "-59.5", -80.0f, -59.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder());
        if (c.file) put("BGMVolume", c.file);
        w.reset();
        Options o;
        o.dataDir = dir.path();
        o.player = "alice";
        w = std::make_unique<TestWorld>(o);
        (*w)->system<SettingsStore>()->edit().musicVolume = c.deviceLast;
        if (!c.file)
            (*w)->system<LocalGameServices>()->settings.fault = [](std::string_view call,
                                                                   const std::string&) {
                ServiceFault f;
                if (call == "LoadFile") f.kind = ServiceFault::Fail;
                return f;
            };
        w->build(kScene);
        w->step(1);
        EXPECT_EQ(mixerParam(*w, "Music", "volume"), c.before) << "as the music starts";
        w->stepSeconds(0.5f);
        EXPECT_EQ(mixerParam(*w, "Music", "volume"), c.after) << "once the load answered";
        EXPECT_EQ(OptionManager::instance->BGMVolumeSlider->value, c.after);
    }
}
}  // namespace
}  // namespace vesper::test
