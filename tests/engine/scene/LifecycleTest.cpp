/*
 * Builds small scenes from JSON, runs them frame by frame and compares the hooks that fired, and
 * their order, with the expected ones. The fixture's tests share one path: probes built into the
 * world write a line per hook to a log through a static pointer, and the assertions read that log.
 * Some effects come inside the call itself, such as waking on activation, while destruction and
 * scene loads wait for the end of a step, so many tests assert both before and after stepping. The
 * last test leaves the probes out and sets a bare world against the one the harness prepares.
 */
#include <gtest/gtest.h>

#include "engine/scene/Handle.h"
#include "tests/engine/scene/HookProbe.h"
#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

// TearDown runs before the members are destroyed, so a hook run while the world goes down finds a
// null sink instead of the log. The log is declared before the world and therefore outlives it.
class Lifecycle : public ::testing::Test {
protected:
    // Both steps must come before a test calls build, because prepare, awake and onEnable already
    // run inside that call.
    void SetUp() override {
        HookProbe::sink = &hooks;
        registerHookProbe(w.world());
    }
    void TearDown() override { HookProbe::sink = nullptr; }
    HookLog hooks;
    TestWorld w;
};

TEST_F(Lifecycle, HooksRunInFrameOrder) {
    w.build(
        R"({"objects": [{"name": "A", "components": [{"type": "HookProbe", "fields": {"label": "a"}}]}]})");
    // Prepare, awake and onEnable come at once; start waits for the first frame.
    EXPECT_EQ(hooks.lines, (std::vector<std::string>{"a.prepare", "a.awake", "a.onEnable"}));
    // Emptied so that the next comparison holds the lines of the single frame alone.
    hooks.lines.clear();
    w.step(1, 0.05f);  // 0.05 s holds two fixed steps of 0.02 s
    EXPECT_EQ(hooks.lines, (std::vector<std::string>{"a.start", "a.fixedUpdate", "a.fixedUpdate",
                                                     "a.update", "a.lateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectsWakeWhenActivated) {
    w.build(R"({"objects": [{"name": "A", "active": false,
                "components": [{"type": "HookProbe", "fields": {"label": "a"}}]}]})");
    // Only prepared while inactive, so its first activation in play can allocate nothing.
    EXPECT_EQ(hooks.lines, (std::vector<std::string>{"a.prepare"}));
    // This also drops the a.prepare line, so the count of 0 at the end of the test means that no
    // second prepare came.
    hooks.lines.clear();
    w.step(2);
    EXPECT_TRUE(hooks.lines.empty());
    w.find("A")->setActive(true);
    EXPECT_EQ(hooks.lines, (std::vector<std::string>{"a.awake", "a.onEnable"}));
    // This is the only frame A spends active, which is why a.update still counts 1 after the
    // inactive frame below.
    w.step(1);
    EXPECT_EQ(hooks.count("a.start"), 1);
    w.find("A")->setActive(false);
    // Read before the next step: deactivating runs onDisable within the call.
    EXPECT_EQ(hooks.lines.back(), "a.onDisable");
    w.step(1);
    EXPECT_EQ(hooks.count("a.update"), 1);  // no update while inactive
    w.find("A")->setActive(true);
    EXPECT_EQ(hooks.count("a.prepare"), 0);  // once, when it joined the world
    EXPECT_EQ(hooks.count("a.awake"), 1);
}

TEST_F(Lifecycle, DisabledComponentWakesButDoesNotStartOrUpdate) {
    w.build(R"({"objects": [{"name": "A",
                "components": [{"type": "HookProbe", "enabled": false, "fields": {"label": "a"}}]}]})");
    // The object is active and only its component is disabled, so awake runs while onEnable and
    // start are held back, even over two frames.
    w.step(2);
    EXPECT_EQ(hooks.lines, (std::vector<std::string>{"a.prepare", "a.awake"}));
    w.get<HookProbe>("A")->setEnabled(true);
    w.step(1);
    // The log was not cleared, so entries 0 and 1 are still prepare and awake. The size is
    // asserted because indexing 2 and 3 in a shorter vector would be undefined.
    ASSERT_GE(hooks.lines.size(), 4u);
    EXPECT_EQ(hooks.lines[2], "a.onEnable");
    EXPECT_EQ(hooks.lines[3], "a.start");
    EXPECT_EQ(hooks.count("a.update"), 1);
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    w.build(
        R"({"objects": [{"name": "A", "components": [{"type": "HookProbe", "fields": {"label": "a"}}],
                             "children": [{"name": "Child", "components": [{"type": "HookProbe", "fields": {"label": "c"}}]}]},
                            {"name": "Keeper", "components": [{"type": "HookProbe", "fields": {"label": "k", "target": "@A/Child", "peer": "@A:HookProbe"}}]}]})");
    w.step(1);
    // This pointer is good only until the step that ends the frame; after it the test looks A up
    // by name again.
    GameObject* a = w.find("A");
    w->destroy(*a);
    EXPECT_FALSE(a->getComponent<HookProbe>() == nullptr);  // still there until the frame ends
    EXPECT_EQ(hooks.count("a.onDestroy"), 0);
    w.step(1);
    EXPECT_EQ(w.find("A"), nullptr);
    EXPECT_EQ(hooks.count("a.onDestroy"), 1);
    EXPECT_EQ(hooks.count("c.onDestroy"), 1);
    // References to what was destroyed read as null afterwards.
    HookProbe* k = w.get<HookProbe>("Keeper");
    // The target was A's child, never destroyed by name, so references into the whole subtree are
    // cleared, not just those to its root.
    EXPECT_EQ(k->target, nullptr);
    EXPECT_EQ(k->peer, nullptr);
}

// A handle reads its component until the component is destroyed, then null for good, even when
// a new component takes its place in the world's table.
TEST_F(Lifecycle, AHandleReadsNullOnceItsComponentIsGone) {
    w.build(R"({"objects": [{"name": "A", "components": [{"type": "HookProbe"}]}]})");
    HookProbe* a = w.get<HookProbe>("A");
    const Handle<HookProbe> handle(a);
    const Handle<HookProbe> copy = handle;
    // Saved now because the component can't be read through its pointer after the step that
    // destroys it.
    const uint32_t oldSlot = a->slot();
    EXPECT_EQ(handle.get(), a);
    w->destroy(*w.find("A"));
    EXPECT_EQ(handle.get(), a) << "the component lives until the frame ends";
    w.step(1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(copy.get(), nullptr);
    w.build(R"({"objects": [{"name": "B", "components": [{"type": "HookProbe"}]}]})");
    HookProbe* b = w.get<HookProbe>("B");
    // Without this reuse the next check would prove little: the handle has to tell two components
    // apart that held the same slot.
    EXPECT_EQ(b->slot(), oldSlot) << "the freed place is taken again";
    EXPECT_EQ(handle.get(), nullptr) << "a new component in the old place is not the old one";
    EXPECT_EQ(Handle<HookProbe>(b).get(), b);
    EXPECT_EQ(Handle<HookProbe>().get(), nullptr);
}

// A second copy of a one-of-a-kind object removes itself as it wakes: it must never start
// (a data store's start would load every value again), nor its children.
TEST_F(Lifecycle, AnObjectDestroyedBeforeItsFirstFrameNeverStarts) {
    w.build(
        R"({"objects": [{"name": "A", "components": [{"type": "HookProbe", "fields": {"label": "a"}}],
                             "children": [{"name": "Child", "components": [{"type": "HookProbe", "fields": {"label": "c"}}]}]}]})");
    // Building has already woken both probes, so each still gets its onDestroy although neither
    // has started.
    w->destroy(*w.find("A"));
    w.step(2);
    EXPECT_EQ(hooks.count("a.start"), 0);
    EXPECT_EQ(hooks.count("c.start"), 0);
    EXPECT_EQ(hooks.count("a.update"), 0);
    EXPECT_EQ(hooks.count("a.onDestroy"), 1);
    EXPECT_EQ(hooks.count("c.onDestroy"), 1);
}

TEST_F(Lifecycle, InstantiateCopiesChildrenFieldsAndInnerReferences) {
    w.build(R"({"objects": [{"name": "Template", "active": false,
        "components": [{"type": "HookProbe", "fields": {"label": "t", "value": 7, "list": [1, 2], "target": "@Template/Arm", "peer": "@Other:HookProbe"}}],
        "children": [{"name": "Arm", "transform": {"position": [1, 2]},
                      "components": [{"type": "HookProbe", "fields": {"label": "arm", "target": "@Template"}}]}]},
        {"name": "Other", "components": [{"type": "HookProbe", "fields": {"label": "o"}}]}]})");
    GameObject* tmpl = w.find("Template");
    GameObject* copy = w->instantiate(*tmpl, Vec3{10, 0, 0});
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeSelf());  // copies keep the template's active flag
    copy->setActive(true);
    HookProbe* p = copy->getComponent<HookProbe>();
    EXPECT_EQ(p->value, 7);
    EXPECT_EQ(p->list, (std::vector<int>{1, 2}));
    GameObject* arm = copy->findChild("Arm");
    ASSERT_NE(arm, nullptr);
    // The arm's local (1, 2) is added to the copy's place (10, 0, 0), giving (11, 2, 0).
    EXPECT_EQ(arm->transform().position(), (Vec3{11, 2, 0}));
    EXPECT_EQ(p->target, arm);  // inside the copy: moved to the copy
    EXPECT_EQ(arm->getComponent<HookProbe>()->target, copy);
    EXPECT_EQ(p->peer, w.get<HookProbe>("Other"));  // outside: kept
    // The copy is independent of its template.
    p->value = 99;
    EXPECT_EQ(tmpl->getComponent<HookProbe>()->value, 7);
}

TEST_F(Lifecycle, SceneLoadKeepsKeptObjectsAndWakesTheNewOnes) {
    ASSERT_TRUE(w.loadScene("Login"));
    w.build(
        R"({"objects": [{"name": "Kept", "keep": true, "components": [{"type": "HookProbe", "fields": {"label": "kept"}}]},
                            {"name": "Gone", "components": [{"type": "HookProbe", "fields": {"label": "gone"}}]}]})");
    w.step(1);
    // Login is already the active scene, so its name and index would match even without a load;
    // the loss of Gone and the level time of 0 show that one took place.
    w->scenes().load("Login");
    EXPECT_NE(w.find("Gone"), nullptr);  // loads wait for the end of the frame
    w.step(1);
    EXPECT_EQ(w.find("Gone"), nullptr);
    EXPECT_NE(w.find("Kept"), nullptr);
    EXPECT_NE(w.find("Main Camera"), nullptr);
    EXPECT_EQ(hooks.count("gone.onDestroy"), 1);
    EXPECT_EQ(hooks.count("kept.onDestroy"), 0);
    EXPECT_EQ(w->scenes().activeName(), "Login");
    EXPECT_EQ(w->scenes().activeBuildIndex(), 0);
    // Still zero after a step, since the load came at the end of that frame and no frame has run
    // since.
    EXPECT_DOUBLE_EQ(w->time().timeSinceLevelLoad, 0.0);
}

TEST_F(Lifecycle, LoadingAMissingSceneLogsOneErrorAndKeepsTheCurrentOne) {
    ASSERT_TRUE(w.loadScene("Login"));
    w.build(R"({"objects": [{"name": "Here", "components": [{"type": "HookProbe"}]}]})");
    w->scenes().load("NoSuchScene");
    w.step(1);
    EXPECT_EQ(w.log().count(LogLevel::Error), 1);
    EXPECT_TRUE(w.log().contains("NoSuchScene"));
    EXPECT_NE(w.find("Here"), nullptr);
    EXPECT_EQ(w->scenes().activeName(), "Login");
    // An index beyond the table fails like an unknown name, with one more error: 1 + 1 = 2.
    w->scenes().load(99);
    w.step(1);
    EXPECT_EQ(w.log().count(LogLevel::Error), 2);
}

TEST_F(Lifecycle, LookUpsByTagPathAndType) {
    w.build(
        R"({"objects": [{"name": "Hero", "tag": "Player", "children": [{"name": "Body", "children": [{"name": "Hand",
                 "components": [{"type": "HookProbe", "fields": {"label": "hand"}}]}]}]},
                {"name": "Hidden", "tag": "Player", "active": false}]})");
    EXPECT_EQ(w->findWithTag("Player"), w.find("Hero"));
    EXPECT_EQ(w.find("Hero/Body/Hand")->path(), "Hero/Body/Hand");
    // The search goes down more than one level: Hero and Body have no probe, Hand does.
    EXPECT_EQ(w.find("Hero")->getComponentInChildren<HookProbe>()->label, "hand");
    EXPECT_EQ(w.find("Hero/Body/Nope"), nullptr);
    std::vector<GameObject*> tagged;
    w->findAllWithTag("Player", tagged);
    EXPECT_EQ(tagged.size(), 1u);  // inactive objects are not found by tag
}

TEST_F(Lifecycle, OperationsAreCalledByName) {
    w.build(R"({"objects": [{"name": "A", "components": [{"type": "HookProbe"}]}]})");
    HookProbe* p = w.get<HookProbe>("A");
    EXPECT_TRUE(p->call("Bump"));
    EXPECT_TRUE(p->call("Add", OpArg::ofInt(5)));
    EXPECT_FALSE(p->call("Missing"));
    // Bump adds 1 and Add adds 5 to a value that began at 0; the failed call changes nothing.
    EXPECT_EQ(p->value, 6);
    p->invoke("Bump", 0.5f);
    // The delay of 0.5 s is bracketed: 0.45 s is too early, and 0.45 + 0.1 = 0.55 s is past it.
    w.stepSeconds(0.45f);
    EXPECT_EQ(p->value, 6);
    w.stepSeconds(0.1f);
    EXPECT_EQ(p->value, 7);
}

}  // namespace
}  // namespace vesper::test

namespace vesper::test {
namespace {

TEST(BuildTable, TheGameFillsItAndABareWorldHasNone) {
    LogCapture log;
    World bare;
    EXPECT_TRUE(bare.scenes().buildTable().empty());
    bare.scenes().load(1);
    // The index is refused within the call, so no load is left waiting for the end of a frame.
    EXPECT_FALSE(bare.scenes().hasPendingLoad());
    EXPECT_TRUE(log.contains("scene build index 1 is not in the build table (it is empty)"));
    // Nor does it read scene files before the data module is installed.
    EXPECT_FALSE(bare.scenes().loadNow("Login"));
    EXPECT_TRUE(log.contains("scene 'Login': this world reads no scene files"));

    TestWorld w;
    const auto& table = w->scenes().buildTable();
    // Asserted because entries up to 7 are read next.
    ASSERT_EQ(table.size(), 8u);
    EXPECT_EQ(table[0], "Login");
    EXPECT_EQ(table[1], "Lobby");
    EXPECT_EQ(table[7], "Stage6");
    // The reverse look-up, from name to index: Login is 0 and Lobby 1, so Stage1 comes at 2.
    EXPECT_EQ(w->scenes().indexOf("Stage1"), 2);
}

}  // namespace
}  // namespace vesper::test
