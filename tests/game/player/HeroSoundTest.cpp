// The hero's sound table as the animation events use it: named sounds on their own sources,
// the effects slider's volume steps, random clip and pitch choice, first entry wins for a
// duplicate name, looping and stopping, and the errors for unknown names and a second manager.
#include "game/player/AudioManager_VesperHero.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Slider.h"
#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

// A slider of the real range (-60 ... 0 dB) and a small table that reads it.
constexpr const char* kTable = R"({"objects": [
  {"name": "Volume", "components": [{"type": "RectTransform"},
    {"type": "Slider", "fields": {"minValue": -80, "maxValue": 10, "value": 0}}]},
  {"name": "Sounds", "components": [{"type": "AudioManager_VesperHero", "fields": {"m_sounds": [
    {"m_name": "Step", "m_clips": ["sound:Footstep", "sound:Footstep2"], "SFXSlider": "@Volume:Slider",
     "m_randomPitchRange": [0.9, 1.1]},
    {"m_name": "Jump", "m_clips": ["sound:Jump"], "SFXSlider": "@Volume:Slider", "pitch": 1.25},
    {"m_name": "Jump", "m_clips": ["sound:Landing"], "SFXSlider": "@Volume:Slider"},
    {"m_name": "WallSlide", "m_clips": ["sound:WallSlide"], "SFXSlider": "@Volume:Slider", "m_loop": true},
    {"m_name": "WallSlide", "m_clips": ["sound:WallSlide"], "SFXSlider": "@Volume:Slider", "m_loop": true}
  ]}}]}]})";

// Each test gets its own world holding the five-entry table and the slider that all entries read,
// already stepped once, so volumes and playing states never carry over from one test to the next.
struct HeroSoundTest : ::testing::Test {
    TestWorld w;
    void SetUp() override {
        w.build(kTable);
        w.step();
    }
    AudioManager_VesperHero& sounds() { return *AudioManager_VesperHero::instance; }
    // The index is the entry's place in the scene's m_sounds list, so the two entries named Jump
    // (1 and 2) and the two named WallSlide (3 and 4) can be told apart, which a lookup by name
    // cannot do.
    AudioSource& source(int i) { return *sounds().m_sounds[static_cast<size_t>(i)].m_source; }
    // Writes the slider's field directly; the new value shows up in a source's volume at the next
    // PlaySound, which is why the volume test plays after each change.
    void setVolume(float v) { w.get<Slider>("Volume")->value = v; }
};

// The child objects are called Sound_, the entry's index, then its name; the index keeps the
// children of duplicate names distinct.
TEST_F(HeroSoundTest, EachSoundGetsItsOwnNamedSource) {
    const char* names[] = {"Sound_0_Step", "Sound_1_Jump", "Sound_2_Jump", "Sound_3_WallSlide",
                           "Sound_4_WallSlide"};
    for (int i = 0; i < 5; ++i) {
        GameObject* child = w.find(std::string("Sounds/") + names[i]);
        ASSERT_NE(child, nullptr) << names[i];
        EXPECT_EQ(child->getComponent<AudioSource>(), &source(i));
        EXPECT_FALSE(source(i).isPlaying());
    }
    EXPECT_TRUE(source(3).loop);
    EXPECT_FALSE(source(1).loop);
}

TEST_F(HeroSoundTest, TheEffectsSliderSetsTheVolumeInSteps) {
    // Values between the steps keep what the last play set.
    const struct {
        float slider;
        float volume;
    } table[] = {{0, 2},    {-60, 0},    {-40.5f, 0},    {-10, 1.5f}, {-20.5f, 1.5f},
                 {-30, 1},  {-41, 1},    {-50, 0.5f},    {-20, 0.5f}, {-0.5f, 1.5f},
                 {5, 1.5f}, {-70, 1.5f}, {-59.9f, 0.5f}, {-21, 0.5f}, {-40, 0.5f}};
    // The rows depend on their order, because all of them play the same source. For example, -60
    // sets 0 and -40.5 then leaves it at 0, while -10 sets 1.5 and -20.5 leaves that. Moving or
    // removing a row can change what the rows after it must expect.
    for (const auto& c : table) {
        setVolume(c.slider);
        sounds().PlaySound("Jump");
        EXPECT_FLOAT_EQ(source(1).volume, c.volume) << "slider " << c.slider;
    }
}

// Jump gives no random range, so its pitch must come out at exactly the 1.25 of its entry; Step
// gives 0.9 to 1.1 and no base pitch.
TEST_F(HeroSoundTest, AFixedPitchRangeGivesTheBasePitchAndClipsAreAllChosen) {
    sounds().PlaySound("Jump");
    EXPECT_FLOAT_EQ(source(1).pitch, 1.25f);

    std::set<const AudioClip*> clips;
    // The choice is random, so the loop plays often enough that both clips turn up: with an even
    // choice, 40 plays miss one of the two about twice in 10^12 runs.
    for (int i = 0; i < 40; ++i) {
        sounds().PlaySound("Step");
        clips.insert(source(0).clip.get());
        EXPECT_GE(source(0).pitch, 0.9f);
        EXPECT_LE(source(0).pitch, 1.1f);
    }
    EXPECT_EQ(clips.size(), 2u);
}

TEST_F(HeroSoundTest, TheFirstEntryOfANameWins) {
    sounds().PlaySound("Jump");
    EXPECT_TRUE(source(1).isPlaying());
    EXPECT_FALSE(source(2).isPlaying());
    EXPECT_TRUE(sounds().IsPlaying("Jump"));

    // StopSound stops the first entry of the name that is playing.
    source(4).play();
    // Entry 3 has the same name but is silent here, so stopping has to pass over it to reach entry
    // 4.
    sounds().StopSound("WallSlide");
    EXPECT_FALSE(source(4).isPlaying());
    // Playing, unlike stopping, takes the first entry of the name whatever its state, so this
    // starts entry 3.
    sounds().PlaySound("WallSlide");
    EXPECT_TRUE(source(3).isPlaying());
    EXPECT_FALSE(source(4).isPlaying());
    sounds().StopSound("WallSlide");
    EXPECT_FALSE(sounds().IsPlaying("WallSlide"));
}

TEST_F(HeroSoundTest, TheLoopKeepsPlayingUntilStopped) {
    sounds().PlaySound("WallSlide");
    w.stepSeconds(3);  // longer than the clip
    EXPECT_TRUE(sounds().IsPlaying("WallSlide"));
    sounds().StopSound("WallSlide");
    EXPECT_FALSE(sounds().IsPlaying("WallSlide"));
}

TEST_F(HeroSoundTest, UnknownNamesWarnOnlyWhenPlayed) {
    sounds().PlaySound("jump");  // names are case-sensitive
    sounds().StopSound("Nothing");
    EXPECT_FALSE(sounds().IsPlaying("Nothing"));
    EXPECT_EQ(w.log().count("AudioManager: Sound name not found in list: jump"), 1);
    // The total of one warning also shows that StopSound and IsPlaying stay silent about a name
    // they don't know.
    EXPECT_EQ(w.log().count(LogLevel::Warning), 1);
}

TEST_F(HeroSoundTest, ASecondManagerReportsAnErrorAndStaysOut) {
    AudioManager_VesperHero* first = AudioManager_VesperHero::instance;
    w.build(
        R"({"objects": [{"name": "More", "components": [{"type": "AudioManager_VesperHero"}]}]})");
    // No step comes between the build and this check, so the error must already be logged while
    // the second manager is being built.
    EXPECT_EQ(w.log().count("More than one AudioManger in scene"), 1);
    EXPECT_EQ(AudioManager_VesperHero::instance.get(), first);
}

TEST(HeroSounds, ThePrefabHasEverySoundTheHeroPlaysAndFollowsTheOptionsMenu) {
    TestWorld w;
    w.build(R"({"objects": [{"prefab": "OptionMenu"}, {"prefab": "HeroSounds"}]})");
    w.step();
    auto& sounds = *AudioManager_VesperHero::instance;
    const char* names[] = {"Dash",    "WallSlide",   "RunStop",     "Footstep",       "Jump",
                           "Landing", "Parry",       "DrawSword",   "AirSlamLanding", "Hurt",
                           "Death",   "SwordAttack", "SheathSword", "Dodge",          "LedgeGrab"};
    w.find("OptionMenu/OptionBG")->setActive(true);
    auto* slider = w.get<Slider>("OptionMenu/OptionBG/Panel/SFXVolume");
    ASSERT_NE(slider, nullptr);
    // At -30 the volume step is 1, the value expected of every sound below. The test itself never
    // connects the slider to the sounds; that link has to come from the two prefabs.
    slider->SetValue(-30);
    for (const char* n : names) {
        sounds.PlaySound(n);
        EXPECT_TRUE(sounds.IsPlaying(n)) << n;
        // Only the first entry of the name is checked, since that is the one PlaySound starts; a
        // later duplicate would not have had its volume set.
        for (const Sound& s : sounds.m_sounds)
            if (s.m_name == n) {
                EXPECT_FLOAT_EQ(s.m_source->volume, 1) << n;
                EXPECT_EQ(s.m_loop, std::string(n) == "WallSlide") << n;
                break;
            }
    }
    // An unknown name makes PlaySound warn, so a sound missing from the prefab shows up here as
    // well as in the IsPlaying check.
    EXPECT_EQ(w.log().count(LogLevel::Warning), 0);
    EXPECT_EQ(w.log().count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace vesper::test
