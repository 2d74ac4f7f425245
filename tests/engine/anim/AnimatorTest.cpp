// Animator controllers driven as the game drives them: parameters and triggers by name, layers,
// clips on the sprite renderer, and animation events calling operations on the object.
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

/// Counts the animation events it receives.
class EventProbe : public Component {
public:
    // Animation events name the operation they call, so each method is registered under the name
    // the controller files use.
    static void reflect(TypeBuilder<EventProbe>& t) {
        t.op("Step", &EventProbe::Step)
            .op("Lift", &EventProbe::Lift)
            .op("Landed", &EventProbe::Landed)
            .op("Glowed", &EventProbe::Glowed)
            .op("Hit", &EventProbe::Hit);
    }
    void Step() { ++steps; }
    void Lift() { ++lifts; }
    void Landed() { ++landings; }
    void Glowed() { ++glows; }
    // Keeps the event's argument instead of counting, so a test can see which value arrived.
    void Hit(int v) { hit = v; }
    int steps = 0, lifts = 0, landings = 0, glows = 0, hit = 0;
};

// A world with one Hero that has a sprite renderer, an animator and a probe. The world owns the
// components; the three pointers only borrow them and are good for as long as `w` lives.
struct Rig {
    TestWorld w{options()};
    Animator* anim = nullptr;
    EventProbe* probe = nullptr;
    SpriteRenderer* sr = nullptr;

    // Static because `w` is initialised with it before the rest of the rig exists, and because
    // tests that build their own world use it too.
    static Options options() {
        Options o;
        o.assetsDir = fixturePath("anim");
        return o;
    }
    explicit Rig(const char* controller = "walker") {
        // The type has to be known before build() meets its name in the scene text.
        w->types().add<EventProbe>("EventProbe");
        // The controller's name is spliced into the JSON, so "walker" becomes the reference
        // "animator:walker".
        w.build(std::string(R"({"objects": [{"name": "Hero", "components": [
            {"type": "SpriteRenderer"}, {"type": "Animator", "fields": {"controller": "animator:)") +
                controller + R"("}}, {"type": "EventProbe"}]}]})");
        anim = w.get<Animator>("Hero");
        probe = w.get<EventProbe>("Hero");
        sr = w.get<SpriteRenderer>("Hero");
    }
    // Gives an empty string while no sprite is shown, so a comparison fails instead of reading
    // through a null pointer.
    std::string sprite() const { return sr->currentSprite() ? sr->currentSprite()->name : ""; }
    /// Idle -> Jump -> Land, then `seconds` into Land.
    void land() {
        // Each half needs its own step: the first takes the trigger from Idle to Jump, and the
        // second sees Grounded and goes on to Land.
        anim->setBool("Grounded", false);
        anim->setTrigger("Jump");
        w.step();
        anim->setBool("Grounded", true);
        w.step();
        // A failed ASSERT returns from land() only; the test that called it carries on.
        ASSERT_EQ(anim->currentState(), "Land");
    }
};

TEST(Animator, TransitionsByEachConditionKind) {
    struct Case {
        const char* name;
        std::function<void(Animator&)> set;
        const char* state;
    };
    const Case cases[] = {
        {"defaults", [](Animator&) {}, "Start"},
        {"int equals", [](Animator& a) { a.setInteger("I", 3); }, "IEq"},
        {"int notEqual", [](Animator& a) { a.setInteger("I", 1); }, "INe"},
        {"int greater", [](Animator& a) { a.setInteger("I", 6); }, "IGt"},
        {"int greater is strict", [](Animator& a) { a.setInteger("I", 5); }, "Start"},
        {"int less", [](Animator& a) { a.setInteger("I", -6); }, "ILt"},
        {"float greater", [](Animator& a) { a.setFloat("F", 0.75f); }, "FGt"},
        {"float greater is strict", [](Animator& a) { a.setFloat("F", 0.5f); }, "Start"},
        {"float less", [](Animator& a) { a.setFloat("F", -1); }, "FLt"},
        {"bool true", [](Animator& a) { a.setBool("B", true); }, "BTrue"},
        {"bool false", [](Animator& a) { a.setBool("C", false); }, "BFalse"},
        {"trigger", [](Animator& a) { a.setTrigger("T"); }, "Trig"},
        {"every condition must hold", [](Animator& a) { a.setInteger("I", 9); }, "IGt"},
        {"all of them do",
         [](Animator& a) {
             a.setInteger("I", 9);
             a.setFloat("F", 10);
         },
         "Both"},
    };
    Rig rig("conditions");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one rig. Going back to the default state and parameters first keeps one
        // case's values from deciding the next.
        rig.anim->rebind();
        c.set(*rig.anim);
        rig.w.step();
        EXPECT_EQ(rig.anim->currentState(), c.state);
    }
}

TEST(Animator, TriggerStaysSetUntilATransitionUsesIt) {
    Rig rig;
    rig.anim->setBool("Grounded", false);
    rig.anim->setTrigger("Jump");
    rig.w.step();
    EXPECT_EQ(rig.anim->currentState(), "Jump");
    // getBool() also reads triggers: true while one is waiting, false once a transition has used
    // it.
    EXPECT_FALSE(rig.anim->getBool("Jump"));  // used by the transition
    // In Jump the trigger finds no transition (Jump does not re-enter itself): it waits.
    rig.anim->setTrigger("Jump");
    rig.w.step(30);
    EXPECT_EQ(rig.anim->currentState(), "Jump");
    EXPECT_TRUE(rig.anim->getBool("Jump"));
    // Still one lift after 30 more frames, so the waiting trigger has not restarted Jump.
    EXPECT_EQ(rig.probe->lifts, 1);
    // Landing leaves Jump; the waiting trigger takes the hero straight back into it.
    rig.anim->setBool("Grounded", true);
    rig.w.step();
    EXPECT_EQ(rig.anim->currentState(), "Land");
    rig.anim->setBool("Grounded", false);
    // Nothing sets the trigger again here. The one set during the first jump survived the landing
    // and starts the second.
    rig.w.step();
    EXPECT_EQ(rig.anim->currentState(), "Jump");
    EXPECT_FALSE(rig.anim->getBool("Jump"));
    EXPECT_EQ(rig.probe->lifts, 2);
    // ResetTrigger withdraws a trigger before it is used.
    rig.anim->play("Idle");
    rig.anim->setTrigger("Jump");
    rig.anim->resetTrigger("Jump");
    // Grounded is still false from above, so a trigger left standing would start a jump in this
    // step, as it did at the top of the test.
    rig.w.step();
    EXPECT_EQ(rig.anim->currentState(), "Idle");
}

TEST(Animator, ExitTimeWaitsForTheClip) {
    Rig rig;
    rig.land();
    // Land is two 0.1 s frames and does not loop; it holds its last frame until it leaves.
    rig.w.stepSeconds(0.15f);
    EXPECT_EQ(rig.anim->currentState(), "Land");
    EXPECT_EQ(rig.sprite(), "walker 7");
    // The step that entered Land already played 1/60 s of it. That makes 0.15 + 0.0167 = 0.1667 s
    // of a 0.2 s clip, or about 0.83.
    EXPECT_NEAR(rig.anim->normalizedTime(), (0.15f + 1 / 60.0f) / 0.2f, 0.01f);
    // This passes 0.2 s, the end of the clip, and only then may the state change to Idle.
    rig.w.stepSeconds(0.1f);
    EXPECT_EQ(rig.anim->currentState(), "Idle");
    EXPECT_EQ(rig.sprite(), "walker 0");
}

TEST(Animator, ClipFramesReachTheSpriteRenderer) {
    Rig rig;
    rig.w.step();
    EXPECT_EQ(rig.sprite(), "walker 0");
    rig.anim->setInteger("AnimState", 1);
    // Entering Run and playing its first 0.05 s happen in the same step, so the new clip's sprite
    // shows without a frame's delay.
    rig.w.step(1, 0.05f);
    EXPECT_EQ(rig.anim->currentState(), "Run");
    EXPECT_EQ(rig.sprite(), "walker 2");
    rig.w.step(1, 0.1f);  // 0.15 s into a 0.4 s loop
    EXPECT_EQ(rig.sprite(), "walker 3");
    rig.w.step(1, 0.3f);  // 0.45 s: round again
    EXPECT_EQ(rig.sprite(), "walker 2");
    // The time is not wrapped at the end of a loop: 0.45 s of a 0.4 s clip reads 1.125, while the
    // picture shown is the one at 0.05 s.
    EXPECT_NEAR(rig.anim->normalizedTime(), 0.45f / 0.4f, 1e-4f);
}

TEST(Animator, OnAnObjectWithoutASpriteRendererClipFramesReachTheUIImage) {
    // Builds its own world because the rig's Hero has a sprite renderer, and this case needs an
    // object that has only an Image.
    TestWorld w{Rig::options()};
    w.build(R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "Picture", "components": [{"type": "RectTransform"}, {"type": "Image"},
         {"type": "Animator", "fields": {"controller": "animator:walker"}}]}]}]})");
    Animator* anim = w.get<Animator>("UI/Picture");
    const Image* image = w.get<Image>("UI/Picture");
    w.step();
    ASSERT_NE(image->sprite.get(), nullptr);
    EXPECT_EQ(image->sprite->name, "walker 0");
    anim->setInteger("AnimState", 1);
    // One step of 0.15 s enters Run and reaches the same sprite that the sprite renderer shows at
    // that time.
    w.step(1, 0.15f);
    EXPECT_EQ(image->sprite->name, "walker 3");
}

TEST(Animator, LayerWeightChoosesTheShownLayerAndItsEvents) {
    Rig rig;
    rig.w.stepSeconds(0.5f);
    // Either frame of the idle clip will do, since the test asks which layer is shown and not how
    // far it has played.
    EXPECT_TRUE(rig.sprite() == "walker 0" || rig.sprite() == "walker 1")
        << rig.sprite();  // overlay at weight 0
    // A layer at weight 0 keeps its events to itself as well as its sprites; they are heard once
    // the weight is 1.
    EXPECT_EQ(rig.probe->glows, 0);
    EXPECT_EQ(rig.anim->layerWeight(1), 0);
    rig.anim->setLayerWeight(1, 1);
    rig.w.step();
    EXPECT_EQ(rig.anim->layerWeight(1), 1);
    EXPECT_TRUE(rig.sprite() == "walker 6" || rig.sprite() == "walker 7") << rig.sprite();
    rig.w.stepSeconds(0.5f);
    EXPECT_GT(rig.probe->glows, 0);
    rig.anim->setLayerWeight(1, 0);
    rig.w.step();
    EXPECT_TRUE(rig.sprite() == "walker 0" || rig.sprite() == "walker 1") << rig.sprite();
    // Setting a layer that does not exist is reported in the log and the game goes on.
    rig.anim->setLayerWeight(3, 1);
    EXPECT_EQ(rig.w.log().countContaining("no layer 3"), 1);
}

TEST(Animator, EventsFireOncePerPassAlsoAcrossLongFrames) {
    Rig rig;
    rig.anim->setInteger("AnimState", 1);
    // Run loops every 0.4 s with steps at 0 and 0.2 s.
    rig.w.step(1, 0.1f);  // enters Run and plays 0 .. 0.1
    // The event at time 0 counts in the very step that enters the state.
    EXPECT_EQ(rig.probe->steps, 1);
    rig.w.step(1, 0.05f);  // 0.1 .. 0.15: nothing passes
    EXPECT_EQ(rig.probe->steps, 1);
    rig.w.step(1, 0.15f);  // 0.15 .. 0.3 skips over the step at 0.2
    EXPECT_EQ(rig.probe->steps, 2);
    // A single long frame has to deliver every event it skips over, across the loop's seam too:
    // four more on top of two make six.
    rig.w.step(1, 0.85f);  // 0.3 .. 1.15 passes 0.4, 0.6, 0.8 and 1.0
    EXPECT_EQ(rig.probe->steps, 6);
    // None of these uneven steps lands exactly on an event. One lost or played twice at the edge
    // between two frames would change the total of 12.
    for (int i = 0; i < 100; ++i) rig.w.step(1, 0.011f);  // 1.15 .. 2.25: 2.4 not reached
    EXPECT_EQ(rig.probe->steps, 12);                      // 1.2, 1.4 ... 2.2
}

TEST(Animator, TransitionLeavingTheClipEarlySilencesItsEvents) {
    Rig rig;
    rig.land();
    // Land is now at 1/60 + 0.05, about 0.067 s, just short of its event.
    rig.w.step(1, 0.05f);  // Land's event is at 0.1 s
    rig.anim->setBool("Grounded", false);
    rig.anim->setTrigger("Jump");
    // Played on in Land, 0.2 s would have run past the event at 0.1 s. Transitions are decided
    // before the clip advances, so it stays silent.
    rig.w.step(1, 0.2f);  // the transition comes first: Land never reaches its frame
    EXPECT_EQ(rig.anim->currentState(), "Jump");
    rig.w.stepSeconds(1);
    EXPECT_EQ(rig.probe->landings, 0);
    // Landing for good plays the event once.
    rig.anim->setBool("Grounded", true);
    // One second is enough for the whole of Land, 0.2 s, and for the way back to Idle.
    rig.w.stepSeconds(1);
    EXPECT_EQ(rig.probe->landings, 1);
    EXPECT_EQ(rig.anim->currentState(), "Idle");
}

TEST(Animator, EventAtTheStartAndEventArguments) {
    Rig rig;
    // With Grounded true the hero would leave Jump for Land, so it is cleared before Jump is
    // played directly.
    rig.anim->setBool("Grounded", false);
    rig.anim->play("Jump");
    rig.w.step();
    EXPECT_EQ(rig.probe->lifts, 1);
    // The probe starts at 0, so the 7 can only have come with the event.
    EXPECT_EQ(rig.probe->hit, 7);
    rig.w.stepSeconds(1);
    EXPECT_EQ(rig.probe->lifts, 1);  // the state does not loop
    rig.anim->play("Jump");          // playing it again starts it over
    rig.w.step();
    EXPECT_EQ(rig.probe->lifts, 2);
}

TEST(Animator, RebindReturnsToTheDefaults) {
    Rig rig;
    rig.anim->setInteger("AnimState", 1);
    rig.anim->setBool("Grounded", false);
    rig.w.step(10);
    ASSERT_EQ(rig.anim->currentState(), "Run");
    rig.anim->rebind();
    // Checked without a step in between: rebind() takes effect at once, for the state, the
    // parameters and the time.
    EXPECT_EQ(rig.anim->currentState(), "Idle");
    EXPECT_EQ(rig.anim->getInteger("AnimState"), 0);
    // Grounded defaults to true in this controller, which shows that the file's defaults come back
    // and not plain zeros.
    EXPECT_TRUE(rig.anim->getBool("Grounded"));
    EXPECT_EQ(rig.anim->normalizedTime(), 0);
    // A pooled object that is switched off and on starts over as well.
    rig.anim->play("Land");
    rig.w.find("Hero")->setActive(false);
    rig.w.find("Hero")->setActive(true);
    EXPECT_EQ(rig.anim->currentState(), "Idle");
}

TEST(Animator, MistakesAreReportedOnce) {
    Rig rig;
    // Three identical mistakes must leave one line in the log, or a script that sets a parameter
    // every frame would flood it.
    for (int i = 0; i < 3; ++i) rig.anim->setFloat("AirSpeedY", 1);
    rig.anim->setFloat("AnimState", 1);  // an int, not a float
    rig.anim->play("Fly");
    EXPECT_EQ(rig.w.log().countContaining("has no float parameter 'AirSpeedY'"), 1);
    EXPECT_EQ(rig.w.log().countContaining("has no float parameter 'AnimState'"), 1);
    EXPECT_EQ(rig.w.log().countContaining("has no state 'Fly'"), 1);
    // The call with the wrong type was refused, so the integer keeps its value of 0.
    EXPECT_EQ(rig.anim->getInteger("AnimState"), 0);
}

TEST(Animator, EventWithoutReceiverWarnsOnce) {
    TestWorld w{Rig::options()};
    w.build(R"({"objects": [{"name": "Lone", "components": [
        {"type": "SpriteRenderer"}, {"type": "Animator", "fields": {"controller": "animator:walker"}}]}]})");
    auto* a = w.get<Animator>("Lone");
    a->setInteger("AnimState", 1);
    // Run passes its step event every 0.2 s, so several go unheard in this second, yet only one
    // warning is expected.
    w.stepSeconds(1);
    EXPECT_EQ(w.log().countContaining("no component receives the animation event 'Step'"), 1);
}

TEST(AnimatorController, BadFilesSayWhere) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text has one mistake, and the expected words name the place as well as the reason. The
    // idle clip, for example, has frames 0 and 1, so an event on frame 2 is refused with that
    // range.
    const Case cases[] = {
        {R"({"layers": [{"name": "Base", "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Nope", "exitTime": 1}]}]})",
         "layers[0] 'Base' > transitions[0]: no state 'Nope'"},
        {R"({"layers": [{"name": "Base", "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "when": [["Speed", "greater", 1]]}]}]})",
         "transitions[0]: when[0]: no parameter 'Speed'"},
        {R"({"parameters": [{"name": "B", "type": "bool"}], "layers": [{"name": "Base", "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "when": [["B", "equals", 1]]}]}]})",
         "when[0] 'B': expected [\"B\", true]"},
        {R"({"layers": [{"name": "Base", "states": [{"name": "A"}], "transitions": [{"from": "any", "to": "A"}]}]})",
         "needs conditions ('when') or an exit time"},
        {R"({"layers": [{"name": "Base", "states": [{"name": "Run", "sheet": "walker", "tag": "fly"}]}]})",
         "states[0] 'Run': sheet 'walker' has no tag 'fly'"},
        {R"({"layers": [{"name": "Base", "states": [{"name": "Run", "sheet": "walker", "tag": "idle", "events": [{"frame": 2, "call": "Step"}]}]}]})",
         "'Run': events[0]: 'frame': expected a frame of the clip, 0 to 1"},
        {R"({"layers": [{"name": "Base", "states": [{"name": "Run", "sheet": "nosheet", "tag": "idle"}]}]})",
         "states[0] 'Run': "},
        {R"({"parameters": [{"name": "X", "type": "vector"}], "layers": []})",
         "parameters[0] 'X': 'type'"},
        {R"({"layers": [{"name": "Base", "default": "B", "states": [{"name": "A"}]}]})",
         "'default': no state 'B'"},
    };
    // The world is here for its assets: states refer to sheets and tags, and those are looked up
    // while the controller is parsed.
    TestWorld w{Rig::options()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AnimatorController ctl;
        std::string err;
        EXPECT_FALSE(parseAnimatorController(c.text, "animators/bad.json", w->assets(), ctl, err));
        // The file name and the reason are looked for separately because some expected texts begin
        // in the middle of the path to the mistake.
        EXPECT_NE(err.find(std::string("animators/bad.json: ")), std::string::npos) << err;
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace vesper::test
