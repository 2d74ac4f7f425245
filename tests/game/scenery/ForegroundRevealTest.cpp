// Inside a tunnel the hero's sprite is drawn over the foreground tiles and goes back to its own
// layer and order outside, also across two tunnels side by side.
#include "game/scenery/ForegroundReveal.h"

#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

// Zones A and B are centred at x 0 and 4 and are each 4 wide, so they cover -2 to 2 and 2 to 6 and
// share the edge at x = 2. The hero's box is 0.4 wide and reaches 0.2 into both there. Gravity is
// off so that the hero stays at the height the test gives it.
constexpr const char* kScene = R"({"objects": [
    {"name": "Hero", "tag": "Player", "layer": 8, "transform": {"position": [-10, 1, 0]},
     "components": [{"type": "Rigidbody2D", "fields": {"bodyType": 1, "gravityScale": 0}},
                    {"type": "BoxCollider2D", "fields": {"size": [0.4, 1.2]}},
                    {"type": "Player", "fields": {"Body": "@Hero/Body", "m_SR": "@Hero/Sprite:SpriteRenderer"}}],
     "children": [{"name": "Body"},
                  {"name": "Sprite", "components": [{"type": "SpriteRenderer",
                      "fields": {"sprite": "sprite:tiles#1", "sortingLayer": "Default", "sortingOrder": 10}}]}]},
    {"name": "A", "layer": "Trigger", "transform": {"position": [0, 1.5, 0]},
     "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [4, 3]}},
                    {"type": "ForegroundReveal", "fields": {"PlayerLayer": ["Player"]}}]},
    {"name": "B", "layer": "Trigger", "transform": {"position": [4, 1.5, 0]},
     "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [4, 3]}},
                    {"type": "ForegroundReveal", "fields": {"PlayerLayer": ["Player"]}}]}]})";

TEST(ForegroundReveal, DrawsTheHeroOverTheForegroundWhileInside) {
    TestWorld w;
    w.build(kScene);
    auto* sprite = w.get<SpriteRenderer>("Hero/Sprite");
    struct Step {
        const char* where;
        float x;
        const char* layer;
        int order;
    };
    // The steps share one world, so each starts from the sprite state the previous one left, and
    // their order matters. The outside values, Default and 10, are the ones the scene gives the
    // sprite.
    const Step steps[] = {
        {"before the tunnels", -10, "Default", 10}, {"in the first", 0, "Overlay", -10},
        {"where they meet", 2, "Overlay", -10},     {"in the second", 4, "Overlay", -10},
        {"out again", 10, "Default", 10},           {"back in the first", -1, "Overlay", -10}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.where);
        w.find("Hero")->transform().setPosition({s.x, 1, 0});
        w.step(2);
        EXPECT_EQ(sprite->sortingLayer, s.layer);
        EXPECT_EQ(sprite->sortingOrder, s.order);
    }
    // A zone switched off while it lifts the sprite puts it back.
    w.find("A")->setActive(false);
    // At x = -1 the hero touches zone A alone. No step runs after the switch-off, so the sprite
    // has to be restored within setActive itself.
    EXPECT_EQ(sprite->sortingLayer, "Default");
    EXPECT_EQ(sprite->sortingOrder, 10);
}

}  // namespace
}  // namespace vesper::test
