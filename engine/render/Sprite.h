#pragma once
// Textures, sprites and sprite sheets. A sprite is a rectangle of a texture with a pivot and a
// pixels-per-unit scale (16 by default: one tile is one world unit). Sheets are PNG + JSON in the
// format pixel-art editors export (frames with x, y, w, h and duration; tags; pivot).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace vesper {

/// Pixels in memory (RGBA8, rows top to bottom) and, once uploaded, the GPU texture.
struct Texture {
    static constexpr const char* kAssetKind = "texture";
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    /// The pixels are an image file's, which nothing changes after loading (sprite sheets, tile
    /// sets, fonts). A renderer told to (a window's) lets `rgba` go once the GPU has them; width
    /// and height stay. Textures written while in use (palette lookups) never set it.
    bool fromImageFile = false;
    uint32_t glName = 0;  ///< 0 until the renderer uploads it
    std::string name;
    /// Bump after changing `rgba` of an uploaded texture (palette lookups); the renderer
    /// uploads it again before its next draw.
    uint32_t version = 0;
    uint32_t uploadedVersion = 0;  ///< the renderer's: `version` at the last upload
    uint32_t batchId = 0;          ///< the renderer's: small id for state sorting (0 = not seen)
};

struct Sprite {
    static constexpr const char* kAssetKind = "sprite";
    std::shared_ptr<Texture> texture;
    Rect rect;               ///< pixels in the texture, origin top-left
    Vec2 pivot{0.5f, 0.5f};  ///< 0..1 of the rect, origin bottom-left
    float pixelsPerUnit = 16;
    std::string name;
    /// Size in world units.
    Vec2 worldSize() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
};

struct SheetFrame {
    std::shared_ptr<Sprite> sprite;
    float duration = 0.1f;  ///< seconds
};

struct SheetTag {
    int from = 0;  ///< first frame index
    int to = 0;    ///< last frame index (inclusive)
    std::string direction = "forward";
};

/// "sheet:hero" -> assets/sprites/hero.png + hero.json. Single frames are "sprite:hero#TAG/N"
/// (frame N of tag TAG) or "sprite:hero#N" (frame N of the sheet).
struct SpriteSheet {
    static constexpr const char* kAssetKind = "sheet";
    std::string name;
    std::shared_ptr<Texture> texture;
    std::vector<SheetFrame> frames;
    std::map<std::string, SheetTag> tags;
};

}  // namespace vesper
