// The palette lookup of a recoloured sprite: entries set, cleared, flashed and restored.
#include "game/scenery/ColorSwap_Vesper.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/Harness.h"

namespace vesper::test {
namespace {

// Three source colours but two replacements: only the first two pairs count. A source red of
// 0.5 is entry 127 (127.5 truncated).
const char* kHero = R"({"objects": [{"name": "Hero", "components": [
    {"type": "SpriteRenderer", "fields": {"sprite": "sprite:hero#idle/0"}},
    {"type": "ColorSwap_Vesper", "fields": {
        "m_sourceColors": [[0.5, 0.2, 0.9, 1], "#ee7838", "#b3412f"],
        "m_newColors": [[1, 0, 0, 1], "#35c4b0"]}}]}]})";

// The lookup is one row of four-byte RGBA texels, so entry i starts at byte 4 * i. The index is
// not checked: callers keep it within 0..255.
std::vector<uint8_t> entry(const Texture& t, int i) {
    const auto* p = t.rgba.data() + static_cast<size_t>(i) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// A pair is filed under the red of its source colour alone, so #ee7838 lands in entry 0xee
// whatever its green and blue are.
TEST(ColorSwap_Vesper, BuildsTheLookupFromTheDemoPairs) {
    TestWorld w;
    w.build(kHero);
    auto* swap = w.get<ColorSwap_Vesper>("Hero");
    const Texture& t = *swap->lookup();
    EXPECT_EQ(w.get<SpriteRenderer>("Hero")->swapTexture(), swap->lookup());
    EXPECT_EQ(t.width, 256);
    EXPECT_EQ(t.height, 1);
    EXPECT_EQ(entry(t, 127), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(entry(t, 0xee), (std::vector<uint8_t>{0x35, 0xc4, 0xb0, 255}));
    // Counting over the whole row also catches a write to an entry that no pair names. An unset
    // entry is zero in all four bytes, alpha included, so opaque black would still count as set.
    int set = 0;
    for (int i = 0; i < 256; ++i) set += entry(t, i) != std::vector<uint8_t>{0, 0, 0, 0};
    EXPECT_EQ(set, 2);  // 0xb3 has no replacement
    EXPECT_EQ(swap->rememberedColors()[127], Color(1, 0, 0, 1));
    EXPECT_EQ(w.field("Hero", "ColorSwap_Vesper", "m_init"), true);

    // A copy recolours through a lookup of its own.
    GameObject* copy = w->instantiate(*w.find("Hero"));
    // The copy has to own its texture, or a flash on one sprite would recolour the other. Its
    // bytes match because it starts from the same colour pairs.
    auto* copySwap = copy->getComponent<ColorSwap_Vesper>();
    EXPECT_NE(copySwap->lookup(), swap->lookup());
    EXPECT_EQ(copy->getComponent<SpriteRenderer>()->swapTexture(), copySwap->lookup());
    EXPECT_EQ(copySwap->lookup()->rgba, t.rgba);
}

TEST(ColorSwap_Vesper, IndexesOutsideThePaletteChangeNothing) {
    TestWorld w;
    w.build(kHero);
    auto* swap = w.get<ColorSwap_Vesper>("Hero");
    const std::vector<uint8_t> texels = swap->lookup()->rgba;
    const auto remembered = swap->rememberedColors();
    for (int index : {-1, 256}) {
        swap->SwapColor(index, Color(0, 1, 0, 1));
        swap->ClearColor(index);
        swap->SwapColors({index}, {Color(0, 1, 0, 1)});
    }
    // Entry 4 has no colour and must stay as it was; the comparison with the first snapshot below
    // would show a stray write there.
    swap->SwapColors({3, 4}, {Color(0, 1, 0, 1)});  // one colour for two indexes: only 3
    EXPECT_EQ(swap->lookup()->rgba[4 * 3 + 1], 255);
    // Clearing empties both the texel and the remembered colour. Entry 3 was unset at the start,
    // so both snapshots match again.
    swap->ClearColor(3);
    EXPECT_EQ(swap->lookup()->rgba, texels);
    EXPECT_EQ(swap->rememberedColors(), remembered);
}

// Lasting changes go to the remembered colours as well as the texels, while the temporary swap
// touches the texels only. A reset rewrites the texels from what is remembered, which is how a
// flash ends.
TEST(ColorSwap_Vesper, ResetAfterATemporarySwapRestoresTheEntries) {
    TestWorld w;
    w.build(kHero);
    auto* swap = w.get<ColorSwap_Vesper>("Hero");
    swap->SwapColor(22, ColorSwap_Vesper::ColorFromInt(0x336699, 0.5f));
    // Entry 127 came from the scene's pairs; the reset must leave it empty and not bring the pair
    // back.
    swap->ClearColor(127);
    swap->ResetAllSpritesColors();
    const std::vector<uint8_t> before = swap->lookup()->rgba;
    // Alpha 0.5 is 127.5 and rounds up to 128, unlike the entry index, which truncates to 127.
    EXPECT_EQ(entry(*swap->lookup(), 22), (std::vector<uint8_t>{0x33, 0x66, 0x99, 128}));
    EXPECT_EQ(entry(*swap->lookup(), 127), (std::vector<uint8_t>{0, 0, 0, 0}));

    swap->SwapAllSpritesColorsTemporarily(Color::white());
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(entry(*swap->lookup(), i), (std::vector<uint8_t>{255, 255, 255, 255}));
    swap->ResetAllSpritesColors();
    EXPECT_EQ(swap->lookup()->rgba, before);

    // Clearing everything also forgets the remembered colours, so the reset has nothing to
    // restore.
    swap->ClearAllSpritesColors();
    swap->ResetAllSpritesColors();
    EXPECT_EQ(swap->lookup()->rgba, std::vector<uint8_t>(256 * 4, 0));
}

// Single-entry edits change the bytes but leave the version alone, so several can share one
// upload; SwapColors and the reset raise it.
TEST(ColorSwap_Vesper, UploadsOnlyWhereTheOperationSaysSo) {
    TestWorld w;
    w.build(kHero);
    auto* swap = w.get<ColorSwap_Vesper>("Hero");
    const Texture& t = *swap->lookup();
    uint32_t v = t.version;
    swap->SwapColor(9, Color(1, 1, 0, 1));
    swap->ClearColor(10);
    EXPECT_EQ(t.version, v);  // shows with the next upload
    swap->SwapColors({9}, {Color(1, 1, 0, 1)});
    EXPECT_GT(t.version, v);
    // Taken again so that the last check proves the reset raises the version by itself.
    v = t.version;
    swap->ResetAllSpritesColors();
    EXPECT_GT(t.version, v);
}

// Channels are divided by 255: 0x33 is 51, or 0.2. Alpha comes only from the second argument, so
// the top byte 0x7f is dropped.
TEST(ColorSwap_Vesper, BuildsColoursFromIntegers) {
    EXPECT_EQ(ColorSwap_Vesper::ColorFromInt(0x336699, 0.25f), Color(0.2f, 0.4f, 0.6f, 0.25f));
    EXPECT_EQ(ColorSwap_Vesper::ColorFromInt(0x7f112233, 1), Color::rgba8(0x11, 0x22, 0x33));
    EXPECT_EQ(ColorSwap_Vesper::ColorFromIntRGB(255, 0, 51), Color(1, 0, 0.2f, 1));
}

}  // namespace
}  // namespace vesper::test
