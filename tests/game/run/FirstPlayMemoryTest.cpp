// A stage's first play in a fresh world takes no new heap memory for its physics once the stage
// has loaded: the first contacts (the second frame) and the first pooled bullets' fixtures use
// memory the physics world reserved at the load. Each stage's committed clear, played in
// process from the load to the win board.
#include <gtest/gtest.h>

#include <string>

#include "game/run/GameManager.h"
#include "tests/support/Harness.h"
#include "third_party/box2d_user/Box2DHeap.h"

namespace vesper {
namespace {

class FirstPlayMemory : public ::testing::TestWithParam<int> {};

TEST_P(FirstPlayMemory, NothingAfterTheLoadTakesPhysicsMemoryFromTheHeap) {
    const int stage = GetParam();
    Options options;
    options.difficulty = 2;
    test::TestWorld w(options);
    ASSERT_TRUE(w.loadScene("Stage" + std::to_string(stage)));
    w.script(test::readFile(test::fixturePath("stage" + std::to_string(stage) + "_d2.txt")));
    const uint64_t atLoad = box2dHeap::heapAllocations();
    int frames = 0;
    auto won = [] {
        GameManager* gm = GameManager::instance;
        return gm && gm->Scoreboard && gm->Scoreboard->activeInHierarchy();
    };
    for (; frames < 6000 && !won(); ++frames) {
        w.step();
        ASSERT_EQ(box2dHeap::heapAllocations(), atLoad) << "frame " << frames;
    }
    EXPECT_TRUE(won()) << "the clear did not reach the win board in " << frames << " frames";
}

INSTANTIATE_TEST_SUITE_P(Stages, FirstPlayMemory, ::testing::Range(1, 7),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return "Stage" + std::to_string(p.param);
                         });

}  // namespace
}  // namespace vesper
