#pragma once
// Draws the world and the screen layers. Every frame (when drawing is on): the main camera's
// view of the registered drawables (sprites, tile layers, lines, particles, world texts; each
// writes its own quads, see engine/render/Drawable.h), sorted by sorting layer and order (equal
// keys grouped by texture, then by kind, then in the order they were enabled), merged into as
// few draw calls as the states allow; then ScreenLayers in canvas pixels; all into an off-screen
// canvas at its logical size, which a window shows filled with sharp pixels at any scale (or,
// as the player may choose, at the largest whole factor).
//
// Without a GPU (headless runs) the renderer keeps its lists and the canvas size but draws
// nothing; buildFrame() still builds the batches, which is what tests look at.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Drawable.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/gl/Gl.h"
#include "engine/scene/World.h"

namespace vesper {

class Camera;
struct PixelFont;
struct Texture;

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int items = 0;  ///< drawables that reached the batcher this frame
};

class Renderer : public System {
public:
    Renderer();
    ~Renderer() override;

    /// Drawables register while enabled (see engine/render/Drawable.h).
    void add(Drawable* d);
    void remove(Drawable* d);

    /// Logical canvas size for a window (270 high, width by aspect between 4:3 and 21:9, even).
    static Vec2 canvasSizeFor(int windowWidth, int windowHeight);
    /// Largest whole factor at which `canvas` fits the drawable (at least 1).
    static int canvasScaleFor(Vec2 canvas, int drawableWidth, int drawableHeight);
    /// Where the canvas shows in the window, in drawable pixels from the bottom-left.
    struct WindowPlacement {
        int x = 0, y = 0, width = 0, height = 0;
        float scale = 1;  ///< drawable pixels per canvas pixel
    };
    /// The canvas centred in the drawable: as large as fits (sharp pixels at a fractional
    /// scale), or with `integer` at the largest whole scale.
    static WindowPlacement placementFor(Vec2 canvas, int drawableWidth, int drawableHeight,
                                        bool integer);
    /// Pixel-perfect whole-number scaling instead of filling the window. A device setting,
    /// kept for the session.
    void setIntegerScaling(bool on) { integerScaling_ = on; }
    /// The window fills the screen, as the frame loop last said (false headless).
    bool fullscreen() const { return fullscreen_; }
    void setFullscreenShown(bool on) { fullscreen_ = on; }
    /// Asks the frame loop to switch fullscreen on or off (the options menu's toggle); the frame
    /// loop takes the request with takeFullscreenRequest. A run without a window ignores it.
    void requestFullscreen(bool on) { fullscreenRequest_ = on ? 1 : 0; }
    /// The pending request (1 on, 0 off), or -1; cleared by the call.
    int takeFullscreenRequest() {
        const int r = fullscreenRequest_;
        fullscreenRequest_ = -1;
        return r;
    }
    bool integerScaling() const { return integerScaling_; }

    /// Takes the current GL context; false with a one-line reason.
    bool initGpu(gl::ProcLoader loader, bool gles, std::string& error);
    bool hasGpu() const { return gpu_ != nullptr; }
    /// The window the canvas is shown in: drawable pixels and window coordinates (pointer
    /// events). Sets the canvas size and the input's screen mapping.
    void setWindow(int drawableWidth, int drawableHeight, int windowWidth, int windowHeight);
    /// Headless runs draw only the frames they need.
    void setDrawing(bool on) { drawing_ = on; }
    /// Lets the memory copy of an image file's texture go once it is uploaded
    /// (`Texture::fromImageFile`): the GPU's copy is the one drawn, and pictures are read back
    /// from the GPU. A window's renderer does; headless runs keep them for the tests.
    void setReleaseUploadedPixels(bool on);
    /// Writes the last drawn canvas as a PNG; false with a message.
    bool saveScreenshot(const std::string& path, std::string& error);
    /// The last drawn picture, RGBA rows from the top: the canvas, or in a window the window.
    bool readCanvas(std::vector<uint8_t>& rgba, int& width, int& height);

    /// Builds this frame's batches (world, then screen layers) without touching the GPU.
    void buildFrame();
    const SpriteBatch& batch() const { return batch_; }
    const ViewTransform& view() const { return view_; }
    const RenderStats& stats() const { return stats_; }
    /// Owners of the world drawables in the order they were drawn by the last buildFrame.
    const std::vector<const void*>& drawOrder() const { return drawOrder_; }
    const PixelFont* font() const { return font_.get(); }
    /// A 1 x 1 white texture for solid fills.
    const std::shared_ptr<Texture>& whiteTexture() const { return white_; }

    void render() override;
    void endFrame() override;
    void sceneLoaded() override;

    struct Gpu;

private:
    bool fullscreen_ = false;
    int fullscreenRequest_ = -1;
    struct Entry {
        Drawable* drawable;
        const void* owner;  ///< the component, for drawOrder()
    };
    struct Item {
        int layer;
        int order;
        uint32_t texture;
        const Texture* tex;
        DrawKind kind;
        uint32_t seq;
        uint32_t part;
        const Entry* entry;
    };
    uint32_t textureId(const Texture* t);
    void collect();
    void draw();

    std::vector<Entry> drawables_;  ///< in the order they were enabled
    std::vector<Item> items_;
    std::vector<const void*> drawOrder_;
    SpriteBatch batch_;
    ViewTransform view_;
    RenderStats stats_;
    Color clearColor_ = Color::rgba8(24, 20, 37);
    std::shared_ptr<Texture> white_;
    std::shared_ptr<PixelFont> font_;
    std::unique_ptr<Gpu> gpu_;
    bool drawing_ = true;
    bool hasWindow_ = false;
    bool integerScaling_ = false;
    bool releaseUploaded_ = false;
    // Each failure is told once per renderer (per world), not once per process.
    bool fontReported_ = false;
    bool canvasReported_ = false;
    int drawableW_ = 0, drawableH_ = 0;
    uint32_t nextTextureId_ = 1;
    int64_t frames_ = 0;
};

}  // namespace vesper
