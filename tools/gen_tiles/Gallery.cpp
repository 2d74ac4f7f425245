// Sprites of the engine gallery: a small robot (two idle frames), a gem drawn in palette
// indices (its red channel picks the palette entry), a spark, a round mask and a striped panel.
#include <cmath>
#include <string>

#include "tools/gen_tiles/Gen.h"

namespace gen {

namespace {

// Draws five small test sprites onto one 64 by 64 canvas, then writes the picture and a JSON sheet
// that says where each one lies. The helpers paint at offsets passed in by writeGallerySprites,
// which draws the spark, mask and stripes itself. Nothing computes the JSON from the drawing, so
// the offsets in the calls and the rectangles in the text have to be changed together.
constexpr Rgba kInk{24, 20, 37};
constexpr Rgba kMetalHi{200, 236, 236}, kMetal{112, 160, 170}, kVisor{120, 255, 230}, kRed{255, 80, 96},
    kYellow{255, 220, 96}, kDark{60, 70, 96};

void bot(Image& img, int ox, int frame) {
    std::vector<std::string> rows = {
        ".......rr.......", "........k.......", "...kkkkkkkkkk...", "..khhhhhhhhhhk..", "..khkkkkkkkkmk..",
        "..khkcckkcckmk..", "..khkcckkcckmk..", "..khkkkkkkkkmk..", "..kmmmmmmmmmmk..", "...kkkkkkkkkk...",
        "....kddddddk....", "..kkhhhhhhhhkk..", ".kmkhmmmmmmmkmk.", ".kmkhmyymmmmkmk.", ".kkkhmmmmmmmkkk.",
        "...khmmmmmmmk...", "...kkkkkkkkkk...", "...kmk....kmk...", "..kkmk....kmkk..", "..kkkk....kkkk.."};
    if (frame == 1) {
        rows[0] = "................";  // the antenna light blinks
        rows[5] = "..khkkcckkcckk..";
        rows[6] = "..khkkcckkcckk..";
        // Columns 12 and 13 go back to the m and k of frame 0, so the casing's right side stays
        // still while the eyes change.
        rows[5][12] = 'm';
        rows[6][12] = 'm';
        rows[5][13] = 'k';
        rows[6][13] = 'k';
    }
    // The letter k stands twice in the key string, but both entries are kInk, so either match
    // gives the same colour.
    img.stamp(ox, 0, rows, "khmcrydk", {kInk, kMetalHi, kMetal, kVisor, kRed, kYellow, kDark, kInk});
}

// The gem's shades carry palette indices in their red channel: 32, 64, 96, 128 and 224.
void orb(Image& img, int ox, int oy) {
    const Rgba outline{32, 24, 60}, dark{64, 48, 140}, mid{96, 96, 210}, light{128, 170, 245}, shine{224, 240, 255};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The centre 7.5 lies between pixels 7 and 8, which makes the gem symmetric in its 16
            // by 16 cell.
            const float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > 7.6f) continue;
            Rgba c = mid;
            // The rim test comes first so that shading cannot break the outline. At x 10, y 10 the
            // distance is about 3.5 and dx + dy is 5, so the pixel is dark.
            if (d > 6.6f) c = outline;
            else if (dx + dy > 4.5f) c = dark;
            else if (dx + dy < -4.0f) c = light;
            img.set(ox + x, oy + y, c);
        }
    img.fill(ox + 4, oy + 4, 2, 2, shine);
    img.set(ox + 6, oy + 3, shine);
}

}  // namespace

bool writeGallerySprites(const std::string& assets, std::string& error) {
    Image img(64, 64);
    bot(img, 0, 0);
    bot(img, 16, 1);
    orb(img, 32, 0);
    // Spark: a bright core with a soft rim.
    img.stamp(48, 0, {".ww.", "wyyw", "wyyw", ".ww."}, "wy", {Rgba{255, 236, 160, 160}, Rgba{255, 255, 240, 255}});
    // Mask: a disc, 32 across.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float dx = static_cast<float>(x) - 15.5f, dy = static_cast<float>(y) - 15.5f;
            // The cell's outermost rows and columns stay empty: x 15, y 0 gives 0.25 + 240.25 =
            // 240.5, just over the limit of 240.25.
            if (dx * dx + dy * dy <= 15.5f * 15.5f) img.set(x, 24 + y, Rgba{255, 255, 255, 255});
        }
    // Striped panel that shows only inside the mask.
    const Rgba stripes[4] = {{255, 110, 160}, {255, 200, 90}, {90, 220, 200}, {120, 120, 255}};
    // Diagonal bands four pixels wide: x 5, y 6 gives 11 / 4 = 2, the third colour.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) img.set(32 + x, 24 + y, stripes[((x + y) / 4) % 4]);
    if (!savePng(assets + "/sprites/gallery.png", img, error)) return false;
    // The frameTags refer to frames by their position in this list, so a new frame in the middle
    // shifts every later from and to.
    const std::string json = R"({
  "frames": [
    {"filename": "bot 0", "frame": {"x": 0, "y": 0, "w": 16, "h": 20}, "duration": 400, "pivot": {"x": 0.5, "y": 0}},
    {"filename": "bot 1", "frame": {"x": 16, "y": 0, "w": 16, "h": 20}, "duration": 200, "pivot": {"x": 0.5, "y": 0}},
    {"filename": "orb", "frame": {"x": 32, "y": 0, "w": 16, "h": 16}, "duration": 100},
    {"filename": "spark", "frame": {"x": 48, "y": 0, "w": 4, "h": 4}, "duration": 100},
    {"filename": "mask", "frame": {"x": 0, "y": 24, "w": 32, "h": 32}, "duration": 100},
    {"filename": "stripes", "frame": {"x": 32, "y": 24, "w": 32, "h": 32}, "duration": 100}
  ],
  "meta": {"image": "gallery.png", "size": {"w": 64, "h": 64}, "pixelsPerUnit": 16, "pivot": {"x": 0.5, "y": 0.5},
           "frameTags": [{"name": "idle", "from": 0, "to": 1, "direction": "forward"},
                         {"name": "orb", "from": 2, "to": 2}, {"name": "spark", "from": 3, "to": 3},
                         {"name": "mask", "from": 4, "to": 4}, {"name": "stripes", "from": 5, "to": 5}]}
}
)";
    return saveText(assets + "/sprites/gallery.json", json, error);
}

}  // namespace gen
