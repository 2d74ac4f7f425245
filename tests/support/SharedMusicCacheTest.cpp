// Fills the music cache the test worlds share with the game's tracks (run first by ctest).
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

TEST(SharedMusicCache, Fill) {
    TestWorld w;
    for (const char* n : {"music:Track1", "music:Track2", "music:Track3"}) {
        std::string err;
        auto clip = loadClip(w->assets(), n, err);
        ASSERT_TRUE(clip) << err;
        EXPECT_TRUE(clip->prepare()) << n;
    }
}

}  // namespace
}  // namespace vesper::test
