#pragma once
// Drawing in screen space, in logical canvas pixels (origin top-left, y down): what UI canvases,
// the ads overlay and the leaderboard screen use. The renderer implements it; headless runs
// without a GPU get a painter that draws nothing.
#include <string_view>

#include "engine/core/Math.h"

namespace vesper {

struct Sprite;

struct ScreenVertex {
    Vec2 pos;     ///< logical pixels
    Vec2 uv;      ///< 0..1 across the sprite rect, origin bottom-left (ignored without a sprite)
    Color color;  ///< multiplies the sprite's texels (or is the colour without a sprite)
};

class ScreenPainter {
public:
    virtual ~ScreenPainter() = default;
    /// Size of the logical canvas in pixels (270 high; width follows the window's aspect).
    virtual Vec2 canvasSize() const = 0;
    /// Triangles (count a multiple of 3) filled with `sprite` (or solid colour when null).
    virtual void drawTriangles(const Sprite* sprite, const ScreenVertex* vertices, int count) = 0;
    /// Text in the game's pixel font; `scale` 1 or 2; top-left at `topLeft`.
    virtual void drawText(std::string_view text, Vec2 topLeft, Color color, int scale) = 0;
    /// Width and height of `text` in logical pixels at `scale` (line breaks included).
    virtual Vec2 measureText(std::string_view text, int scale) const = 0;

    // Conveniences built on drawTriangles.
    void fillRect(Rect r, Color c);
    void drawSprite(const Sprite& s, Rect r, Color c);
};

}  // namespace vesper

#include <functional>
#include <vector>

#include "engine/scene/World.h"

namespace vesper {

/// Who draws in screen space after the world, in order: UI canvases (order 100), service
/// overlays such as ads and the leaderboard screen (order 1000). The renderer calls them with its
/// painter; headless runs without a renderer never draw, but layout still uses canvasSize().
class ScreenLayers : public System {
public:
    struct Layer {
        int order;
        std::function<void(ScreenPainter&)> draw;
        const void* owner;
    };
    /// Adds a drawer; `owner` identifies it for removal.
    void add(int order, const void* owner, std::function<void(ScreenPainter&)> draw);
    /// Removes the owner's drawers and input catcher.
    void remove(const void* owner);
    void drawAll(ScreenPainter& painter);

    /// An overlay that takes pointer presses before the UI does: `tap` gets each press (logical
    /// pixels) and returns true if it took it; `modal` says whether the overlay covers the game
    /// now (a full-screen ad, the leaderboard screen), which keeps the keyboard and gamepad
    /// focus of the UI still. One catcher per owner; `remove` drops it.
    void setInputCatcher(const void* owner, std::function<bool(Vec2)> tap,
                         std::function<bool()> modal);
    /// Offers a press to the catchers, latest set first; true if one took it.
    bool tap(Vec2 pos) const;
    bool modalOpen() const;
    /// The logical canvas size (480 x 270 until the window says otherwise).
    Vec2 canvasSize() const { return world().canvasSize(); }
    void setCanvasSize(Vec2 s) { world().setCanvasSize(s); }

private:
    struct Catcher {
        const void* owner;
        std::function<bool(Vec2)> tap;
        std::function<bool()> modal;
    };
    std::vector<Layer> layers_;
    std::vector<Catcher> catchers_;
};

}  // namespace vesper
