// The tower and the core draw their own catwalks, chutes and decor instead of recolouring the
// city's: a recolour turns each city colour into one colour, everywhere in the tile; an own shape
// does not.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Pixels {
    int width = 0;
    std::vector<uint32_t> rgba;
};

Pixels load(const std::string& name) {
    const std::string path = std::string(VESPER_SOURCE_DIR) + "/assets/sprites/" + name + ".png";
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> raw(IMG_Load(path.c_str()),
                                                             SDL_FreeSurface);
    if (!raw) return {};
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> s(
        SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    Pixels p;
    p.width = s->w;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint32_t*>(s->pixels) + y * s->pitch / 4;
        p.rgba.insert(p.rgba.end(), row, row + s->w);
    }
    return p;
}

/// Whether `variant`'s tile `id` could be the city's tile with its colours swapped.
bool isRecolour(const Pixels& city, const Pixels& variant, int id) {
    std::map<uint32_t, uint32_t> to;
    const int ox = (id % 8) * 16, oy = (id / 8) * 16;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const size_t i = static_cast<size_t>((oy + y) * city.width + ox + x);
            const uint32_t a = city.rgba[i], b = variant.rgba[i];
            if (to.emplace(a, b).first->second != b) return false;
        }
    return true;
}

TEST(TileVariants, TowerAndCoreDrawTheirOwnCatwalksChutesAndDecor) {
    const Pixels city = load("tiles");
    ASSERT_FALSE(city.rgba.empty()) << IMG_GetError();
    // Catwalk, chute and lamp (the tower's signal mast, the core's energy pylon) in both; the
    // core also has its own conduits and energy cells.
    const struct {
        const char* tileset;
        std::vector<int> ownTiles;
    } cases[] = {{"tiles_tower", {24, 25, 26, 29, 30, 31, 36, 37, 38, 44, 47}},
                 {"tiles_core", {24, 25, 26, 29, 30, 31, 36, 37, 38, 39, 41, 42, 43}}};
    for (const auto& c : cases) {
        const Pixels v = load(c.tileset);
        ASSERT_EQ(v.rgba.size(), city.rgba.size()) << c.tileset;
        for (int id : c.ownTiles)
            EXPECT_FALSE(isRecolour(city, v, id)) << c.tileset << " tile " << id;
        // The overpass tiles after them stay the city's shapes, so the gids still mean the same.
        EXPECT_TRUE(isRecolour(city, v, 49)) << c.tileset << " deck";
    }
}

}  // namespace
