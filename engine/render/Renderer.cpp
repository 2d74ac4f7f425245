/*
 * Draws the world's drawables and the screen layers into a low-resolution off-screen canvas with
 * OpenGL, then shows that canvas in the window when there is one. render() runs two steps in
 * order: buildFrame() turns masks, sorted drawables and screen layers into one run of vertices and
 * batches, and draw() sends that run to GL. Textures are uploaded while the batch is being built,
 * so their GL names exist by the time draw() binds them. The two steps share view_, batch_ and
 * gpu_; initGpu() must have succeeded with a current context before anything is drawn.
 */
#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>
#ifndef __EMSCRIPTEN__
#include <SDL2/SDL_image.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/camera/Camera.h"
#include "engine/core/FileOut.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/input/Input.h"
#include "engine/render/PixelFont.h"
#include "engine/render/ScreenPainter.h"
#include "engine/scene/GameObject.h"

namespace vesper {

namespace {

// The canvas is this many pixels high whatever the window; canvasSizeFor() varies only the width.
constexpr float kCanvasHeight = 270;

}  // namespace

// The GPU half -------------------------------------------------------------------------------

struct Renderer::Gpu {
    bool gles = false;
    GLuint program = 0, vao = 0, vbo = 0;
    // Bytes of storage behind vbo. draw() doubles it when a frame does not fit and does not shrink
    // it again.
    size_t vboBytes = 0;
    // GL ignores uniform calls made with location -1, so a uniform the shader compiler dropped
    // does no harm.
    GLint uCanvas = -1, uTex = -1, uSwap = -1, uSwapOn = -1, uTexel = -1;
    GLuint present = 0, presentVao = 0;  // shows the canvas in the window at any scale
    GLint uPresentTex = -1, uPresentSize = -1;
    // The canvas: colour is kept in a texture so the window pass can sample it, and the stencil
    // part of the renderbuffer holds the sprite masks.
    GLuint fbo = 0, colorTex = 0, depthStencil = 0;
    int fboW = 0, fboH = 0;
    bool releaseUploaded = false;  // drop an image file's pixels once the GPU has them
    // Pairs a GL texture with a weak pointer, so this list does not keep the Texture alive. The
    // name is copied because the Texture is already gone when sweep() has to delete it.
    struct Uploaded {
        std::weak_ptr<Texture> texture;
        GLuint name;
    };
    std::vector<Uploaded> uploaded;

    // Calls GL, so the context must still be current. The zero checks matter when initGpu() fails
    // half way: the partly filled Gpu is destroyed and frees just what was made so far.
    ~Gpu() {
        for (const Uploaded& u : uploaded) gl::DeleteTextures(1, &u.name);
        if (fbo) gl::DeleteFramebuffers(1, &fbo);
        if (colorTex) gl::DeleteTextures(1, &colorTex);
        if (depthStencil) gl::DeleteRenderbuffers(1, &depthStencil);
        if (vbo) gl::DeleteBuffers(1, &vbo);
        if (vao) gl::DeleteVertexArrays(1, &vao);
        if (program) gl::DeleteProgram(program);
        if (present) gl::DeleteProgram(present);
        if (presentVao) gl::DeleteVertexArrays(1, &presentVao);
    }

    // Brings the GPU copy of a texture up to date. It may be called on every use, since a texture
    // whose version is unchanged returns at once; an empty or null texture is ignored and keeps
    // glName 0.
    void upload(const std::shared_ptr<Texture>& t) {
        if (!t || t->width <= 0 || t->height <= 0) return;
        if (t->glName != 0 && t->uploadedVersion == t->version) return;
        // Pixels already let go (uploaded, then marked changed): the GPU keeps what it has.
        if (t->rgba.size() < static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4)
            return;
        // The GL name is made and registered once per texture. A later version refills the same
        // name, so the list gets no duplicates and sweep() deletes each name once.
        if (t->glName == 0) {
            GLuint name = 0;
            gl::GenTextures(1, &name);
            t->glName = name;
            uploaded.push_back({t, name});
        }
        gl::BindTexture(GL_TEXTURE_2D, t->glName);
        // GL's default minifying filter expects mipmaps, and none are made here; without this line
        // the texture would be incomplete and sample as black.
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA,
                       GL_UNSIGNED_BYTE, t->rgba.data());
        t->uploadedVersion = t->version;
        // Swapping with an empty vector gives the memory back, where clear() would keep the
        // capacity. Only textures from image files are emptied; others keep their pixels for the
        // next change.
        if (releaseUploaded && t->fromImageFile) std::vector<uint8_t>().swap(t->rgba);
    }

    // Deletes the GL textures whose Texture has been destroyed. The last entry moves into the
    // freed slot, so i stays put and the moved entry is checked next.
    void sweep() {
        for (size_t i = 0; i < uploaded.size();) {
            if (uploaded[i].texture.expired()) {
                gl::DeleteTextures(1, &uploaded[i].name);
                uploaded[i] = uploaded.back();
                uploaded.pop_back();
            } else {
                ++i;
            }
        }
    }

    // Makes the canvas on first use and gives it new storage when the size changes; the GL names
    // stay the same. Returns false when the driver rejects the combination of attachments.
    bool ensureCanvas(int w, int h) {
        if (fbo && w == fboW && h == fboH) return true;
        if (!fbo) {
            gl::GenFramebuffers(1, &fbo);
            gl::GenTextures(1, &colorTex);
            gl::GenRenderbuffers(1, &depthStencil);
        }
        gl::BindTexture(GL_TEXTURE_2D, colorTex);
        // Nearest is the starting filter; the fractional-scale pass in draw() switches this
        // texture to linear, which its shader depends on.
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // The null pointer reserves storage with undefined contents, which is why draw() clears
        // the canvas before drawing.
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl::BindRenderbuffer(GL_RENDERBUFFER, depthStencil);
        gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex, 0);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                    depthStencil);
        fboW = w;
        fboH = h;
        return gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
};

namespace {

// Positions arrive in canvas pixels with y up and become clip coordinates: on a canvas 480 wide, x
// = 120 gives 120 / 480 * 2 - 1 = -0.5. The text has no #version line because initGpu() puts the
// right header in front.
const char* kVertexBody = R"(
in vec2 aPos;
in vec2 aUv;
in vec4 aColor;
in vec4 aOutline;
in vec4 aRect;
in vec4 aFlags;
uniform vec2 uCanvas;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out vec4 vRect;
flat out vec4 vFlags;
void main() {
    vUv = aUv;
    vColor = aColor;
    vOutline = aOutline;
    vRect = aRect;
    vFlags = aFlags;
    gl_Position = vec4(aPos / uCanvas * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One program for every sprite: texture x colour, the palette lookup (entry = red x 255,
// blended by the entry's alpha, so the cleared entry changes nothing), the one-pixel outline
// on chosen sides within the frame rectangle, and the alpha cut-off of mask writes.
const char* kFragmentBody = R"(
uniform sampler2D uTex;
uniform sampler2D uSwap;
uniform int uSwapOn;
uniform vec2 uTexel;
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in vec4 vRect;
flat in vec4 vFlags;
out vec4 fragColor;
bool inRect(vec2 uv) { return uv.x >= vRect.x && uv.y >= vRect.y && uv.x <= vRect.z && uv.y <= vRect.w; }
float alphaAt(vec2 uv) { return inRect(uv) ? texture(uTex, uv).a : 0.0; }
void main() {
    vec4 c = inRect(vUv) ? texture(uTex, vUv) : vec4(0.0);
    if (uSwapOn == 1 && c.a > 0.0) {
        int i = clamp(int(floor(c.r * 255.0 + 0.001)), 0, 255);
        vec4 s = texelFetch(uSwap, ivec2(i, 0), 0);
        c.rgb = mix(c.rgb, s.rgb, s.a);
    }
    int sides = int(vFlags.x + 0.5);
    if (c.a <= 0.0 && sides != 0 && vOutline.a > 0.0) {
        float a = 0.0;
        if ((sides & 1) != 0) a = max(a, alphaAt(vUv + vec2(0.0, uTexel.y)));
        if ((sides & 2) != 0) a = max(a, alphaAt(vUv - vec2(0.0, uTexel.y)));
        if ((sides & 4) != 0) a = max(a, alphaAt(vUv + vec2(uTexel.x, 0.0)));
        if ((sides & 8) != 0) a = max(a, alphaAt(vUv - vec2(uTexel.x, 0.0)));
        if (a > 0.0) {
            fragColor = vec4(vOutline.rgb, vOutline.a * vColor.a);
            return;
        }
    }
    c *= vColor;
    float cutoff = vFlags.y / 255.0;
    if (cutoff > 0.0 ? c.a < cutoff : c.a <= 0.0) discard;
    fragColor = c;
}
)";

// The canvas shown in the window at a fractional scale: a full-window quad whose texels stay
// sharp squares; only where a texel edge falls inside a window pixel do the two texels blend,
// weighted by how much of the pixel each covers (nearest-neighbour with area-weighted edges).
const char* kPresentVertexBody = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Needs linear filtering on the canvas texture. At scale 4 a window pixel spans 0.25 texels: p =
// 10.05 becomes 10 + 0.05 / 0.25 = 10.2, which mixes 70% of texel 10 with 30% of texel 9, just as
// the pixel covers them. p = 10.4 is clamped to 10.5, the centre of texel 10, and stays sharp. The
// 1e-5 floor avoids a division by zero.
const char* kPresentFragmentBody = R"(
in vec2 vUv;
uniform sampler2D uTex;
uniform vec2 uSize;
out vec4 fragColor;
void main() {
    vec2 p = vUv * uSize;
    vec2 edge = floor(p + 0.5);
    vec2 perPixel = max(fwidth(p), vec2(1e-5));
    p = edge + clamp((p - edge) / perPixel, -0.5, 0.5);
    fragColor = texture(uTex, p / uSize);
}
)";

// Returns the shader, which the caller must delete, or 0 with the reason in error; GL does not use
// 0 as a shader name, so it is a clear failure mark.
GLuint compile(GLenum type, const std::string& src, std::string& error) {
    GLuint s = gl::CreateShader(type);
    const char* p = src.c_str();
    gl::ShaderSource(s, 1, &p, nullptr);
    gl::CompileShader(s);
    GLint ok = 0;
    gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
        // Drivers write logs of several lines; the error is kept to one.
        for (char& c : log)
            if (c == '\n') c = ' ';
        error = std::string("sprite shader does not compile: ") + log;
        gl::DeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// Screen painter ------------------------------------------------------------------------------

namespace {

// Lets the screen layers draw into the same batch as the world. Its callers measure y downwards
// from the canvas top while the batch has y upwards, so both drawing methods flip it. It holds
// only references and lives just for the drawAll() call in buildFrame().
class BatchPainter : public ScreenPainter {
public:
    BatchPainter(Renderer& r, SpriteBatch& b,
                 const std::function<void(const std::shared_ptr<Texture>&)>& upload)
        : r_(r), b_(b), upload_(upload) {}
    Vec2 canvasSize() const override { return r_.view().canvas; }
    // Appends a triangle list. A count that is not a positive multiple of three draws nothing,
    // since one stray vertex would shift all the triangles after it. Without a sprite texture the
    // white pixel is used, which leaves the plain vertex colour.
    void drawTriangles(const Sprite* sprite, const ScreenVertex* v, int count) override {
        if (count <= 0 || count % 3 != 0) return;
        const Texture* tex =
            sprite && sprite->texture ? sprite->texture.get() : r_.whiteTexture().get();
        // The white texture needs no upload here because initGpu() has already done it.
        if (sprite && sprite->texture) upload_(sprite->texture);
        float rect[4];
        Rect px = sprite ? sprite->rect : Rect{0, 0, 1, 1};
        uvRect(*tex, px, rect);
        const float h = r_.view().canvas.y;
        SpriteVertex* out = b_.append({tex, nullptr, StencilMode::None}, count);
        for (int i = 0; i < count; ++i) {
            SpriteVertex& d = out[i];
            d.x = v[i].pos.x;
            // With a canvas 270 high, a point 10 pixels below the top lands at y = 260.
            d.y = h - v[i].pos.y;
            // The incoming uv is a fraction of the sprite's frame, mapped into that frame's part
            // of the texture. v runs the other way: uv.y = 0 gives rect[3] and uv.y = 1 gives
            // rect[1].
            d.u = rect[0] + v[i].uv.x * (rect[2] - rect[0]);
            d.v = rect[3] - v[i].uv.y * (rect[3] - rect[1]);
            const Color c = v[i].color;
            d.color[0] = toByte(c.r);
            d.color[1] = toByte(c.g);
            d.color[2] = toByte(c.b);
            d.color[3] = toByte(c.a);
            // Zero flags mean no outline and no alpha cut-off. The rectangle must still be filled
            // in, because the shader treats every sample outside it as transparent.
            for (int j = 0; j < 4; ++j) {
                d.outline[j] = 0;
                d.rect[j] = rect[j];
                d.flags[j] = 0;
            }
        }
    }
    void drawText(std::string_view text, Vec2 topLeft, Color color, int scale) override {
        const PixelFont* f = r_.font();
        if (!f || !f->texture || color.a <= 0) return;
        // A screen with no world text is the first to use the font: upload it here too.
        upload_(f->texture);
        // measureText() clamps to the same range when there is a font, so a measured box matches
        // the drawn text.
        scale = std::clamp(scale, 1, 4);
        const Texture& tex = *f->texture;
        const float H = r_.view().canvas.y;
        // Snapping the origin is enough: layout() moves on from it by whole glyph advances times a
        // whole scale, so every glyph stays on the pixel grid.
        const Vec2 o{snapPixel(topLeft.x), snapPixel(topLeft.y)};
        f->layout(text, scale, TextAlign::Left, 0, [&](const Glyph& g, float x, float y) {
            const float s = static_cast<float>(scale);
            // y0 is the glyph's top and y1 its bottom, with y up. On a canvas 270 high, text at y
            // = 10 with glyphs 9 high at scale 2 runs from y0 = 260 down to y1 = 242.
            const float x0 = o.x + x, y0 = H - (o.y + y), x1 = x0 + static_cast<float>(g.w) * s,
                        y1 = y0 - static_cast<float>(f->height) * s;
            const Vec2 c[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
            float rect[4];
            uvRect(tex,
                   {static_cast<float>(g.x), static_cast<float>(g.y), static_cast<float>(g.w),
                    static_cast<float>(f->height)},
                   rect);
            // The two v values are swapped because the corners start at the bottom left while the
            // glyph's rows in the texture run downwards.
            b_.quad({&tex, nullptr, StencilMode::None}, c, {rect[0], rect[3], rect[2], rect[1]},
                    color, rect);
        });
    }
    Vec2 measureText(std::string_view text, int scale) const override {
        const PixelFont* f = r_.font();
        // Without a font, layouts still get a plausible size: 6 by 9 pixels a character, ignoring
        // line breaks. Five characters at scale 2 measure 60 by 18.
        if (!f)
            return {static_cast<float>(text.size() * 6 * static_cast<size_t>(scale)),
                    9.0f * static_cast<float>(scale)};
        return f->measure(text, std::clamp(scale, 1, 4));
    }

private:
    Renderer& r_;
    SpriteBatch& b_;
    const std::function<void(const std::shared_ptr<Texture>&)>& upload_;
};

}  // namespace

// Renderer ------------------------------------------------------------------------------------

Renderer::Renderer() {
    // One opaque white texel stands in wherever a texture is missing: multiplied by the vertex
    // colour, it gives that colour unchanged.
    white_ = std::make_shared<Texture>();
    white_->width = white_->height = 1;
    white_->rgba = {255, 255, 255, 255};
    white_->name = "white";
    items_.reserve(1024);
    drawOrder_.reserve(1024);
}

// Gpu is defined in this file, so the destructor that frees it is written where the type is
// complete.
Renderer::~Renderer() = default;

// The canvas takes the window's shape within 4:3 to 21:9, so its width runs from 360 to 630. A
// 1920 by 1080 window gives 480; a window beyond either limit gets borders instead of a stretched
// canvas. An empty window gets 480 as well.
Vec2 Renderer::canvasSizeFor(int w, int h) {
    if (w <= 0 || h <= 0) return {480, kCanvasHeight};
    const float aspect =
        std::clamp(static_cast<float>(w) / static_cast<float>(h), 4.0f / 3.0f, 21.0f / 9.0f);
    float width =
        std::round(kCanvasHeight * aspect / 2) * 2;  // even, so the centre is a pixel edge
    return {width, kCanvasHeight};
}

// The largest whole scale that fits: 480 by 270 in 1366 by 768 allows 2.84, so 2. It does not go
// below 1, so a window smaller than the canvas shows only its middle.
int Renderer::canvasScaleFor(Vec2 canvas, int dw, int dh) {
    const int s = static_cast<int>(
        std::min(static_cast<float>(dw) / canvas.x, static_cast<float>(dh) / canvas.y));
    return std::max(1, s);
}

// Centres the scaled canvas in the drawable. For 480 by 270 in 1366 by 768, whole scaling gives
// 960 by 540 at (203, 114); otherwise the scale is 2.844 and the picture 1365 by 768 at (0, 0).
// setWindow() and draw() both use it, so pointer positions match the picture.
Renderer::WindowPlacement Renderer::placementFor(Vec2 canvas, int dw, int dh, bool integer) {
    WindowPlacement p;
    if (integer) {
        p.scale = static_cast<float>(canvasScaleFor(canvas, dw, dh));
    } else {
        p.scale = std::min(static_cast<float>(dw) / canvas.x, static_cast<float>(dh) / canvas.y);
        // A drawable with no width or height would otherwise give scale 0 and a picture of no
        // size.
        if (p.scale <= 0) p.scale = 1;
    }
    p.width = static_cast<int>(std::lround(canvas.x * p.scale));
    p.height = static_cast<int>(std::lround(canvas.y * p.scale));
    p.x = (dw - p.width) / 2;
    p.y = (dh - p.height) / 2;
    return p;
}

// Needs the GL context to be current. Everything is built in a local Gpu that moves into gpu_ only
// at the end, so a failure on the way leaves gpu_ as it was and frees what had been made.
bool Renderer::initGpu(gl::ProcLoader loader, bool gles, std::string& error) {
    const char* missing = nullptr;
    if (!gl::load(loader, missing)) {
        error = std::string("OpenGL lacks ") + missing;
        return false;
    }
    auto g = std::make_unique<Gpu>();
    g->gles = gles;
    // GLSL wants #version first, so the header goes in front of bodies that both languages accept.
    const std::string header =
        // GLSL ES gives samplers low precision unless told: palette lookups then pick
        // neighbouring colours.
        gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
               "precision highp sampler2D;\n"
             : "#version 330 core\n";
    GLuint vs = compile(GL_VERTEX_SHADER, header + kVertexBody, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, header + kFragmentBody, error);
    if (!fs) {
        // Gpu does not own shader objects, so each early return has to delete those already
        // compiled.
        gl::DeleteShader(vs);
        return false;
    }
    g->program = gl::CreateProgram();
    gl::AttachShader(g->program, vs);
    gl::AttachShader(g->program, fs);
    const char* attrs[6] = {"aPos", "aUv", "aColor", "aOutline", "aRect", "aFlags"};
    // Locations take effect only at linking, so this must come before LinkProgram. The index in
    // attrs is the number the attr() calls below use; the two lists must change together.
    for (GLuint i = 0; i < 6; ++i) gl::BindAttribLocation(g->program, i, attrs[i]);
    gl::LinkProgram(g->program);
    // Attached shaders are only marked here and go away with the program, so this is right whether
    // or not the link worked.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(g->program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl::GetProgramInfoLog(g->program, sizeof log, nullptr, log);
        error = std::string("sprite shader does not link: ") + log;
        return false;
    }
    g->uCanvas = gl::GetUniformLocation(g->program, "uCanvas");
    g->uTex = gl::GetUniformLocation(g->program, "uTex");
    g->uSwap = gl::GetUniformLocation(g->program, "uSwap");
    g->uSwapOn = gl::GetUniformLocation(g->program, "uSwapOn");
    g->uTexel = gl::GetUniformLocation(g->program, "uTexel");

    GLuint pvs = compile(GL_VERTEX_SHADER, header + kPresentVertexBody, error);
    if (!pvs) return false;
    GLuint pfs = compile(GL_FRAGMENT_SHADER, header + kPresentFragmentBody, error);
    if (!pfs) {
        gl::DeleteShader(pvs);
        return false;
    }
    g->present = gl::CreateProgram();
    gl::AttachShader(g->present, pvs);
    gl::AttachShader(g->present, pfs);
    gl::LinkProgram(g->present);
    gl::DeleteShader(pvs);
    gl::DeleteShader(pfs);
    gl::GetProgramiv(g->present, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl::GetProgramInfoLog(g->present, sizeof log, nullptr, log);
        error = std::string("window shader does not link: ") + log;
        return false;
    }
    g->uPresentTex = gl::GetUniformLocation(g->present, "uTex");
    g->uPresentSize = gl::GetUniformLocation(g->present, "uSize");
    // The window quad makes its corners from gl_VertexID and reads no attributes, but a core
    // profile still refuses to draw without a vertex array bound.
    gl::GenVertexArrays(1, &g->presentVao);

    gl::GenVertexArrays(1, &g->vao);
    gl::GenBuffers(1, &g->vbo);
    gl::BindVertexArray(g->vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, g->vbo);
    // Room for 4096 quads of six vertices to begin with.
    g->vboBytes = sizeof(SpriteVertex) * 6 * 4096;
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g->vboBytes), nullptr, GL_STREAM_DRAW);
    const GLsizei stride = sizeof(SpriteVertex);
    // Each call records the bound vbo in the vertex array, so draw() only has to bind the vertex
    // array to get the whole layout back. With a buffer bound, GL reads the pointer argument as a
    // byte offset.
    auto attr = [&](GLuint i, GLint n, GLenum type, GLboolean norm, size_t offset) {
        gl::EnableVertexAttribArray(i);
        gl::VertexAttribPointer(i, n, type, norm, stride, reinterpret_cast<const void*>(offset));
    };
    attr(0, 2, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, x));
    attr(1, 2, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, u));
    // Normalised: a byte of 255 reaches the shader as 1.0.
    attr(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(SpriteVertex, color));
    attr(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(SpriteVertex, outline));
    attr(4, 4, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, rect));
    // Not normalised: the shader reads the first flag as a bit mask of outline sides and divides
    // the second by 255 itself, so a byte of 5 must arrive as 5.0.
    attr(5, 4, GL_UNSIGNED_BYTE, GL_FALSE, offsetof(SpriteVertex, flags));
    g->releaseUploaded = releaseUploaded_;
    gpu_ = std::move(g);
    // draw() binds this texture by name for batches without a texture or palette, so it has to be
    // on the GPU before the first frame.
    gpu_->upload(white_);
    return true;
}

// The setting is kept here too, so it also works when called before initGpu(). Textures already on
// the GPU keep their pixels until their next upload.
void Renderer::setReleaseUploadedPixels(bool on) {
    releaseUploaded_ = on;
    if (gpu_) gpu_->releaseUploaded = on;
}

// Takes the size twice: dw and dh in drawable pixels, ww and wh in window coordinates. On a 2x
// display, a 960 by 540 window with a 1920 by 1080 drawable has canvas scale 4 and ratio 0.5, so
// the pointer mapping gets scale 2.
void Renderer::setWindow(int dw, int dh, int ww, int wh) {
    hasWindow_ = true;
    drawableW_ = dw;
    drawableH_ = dh;
    view_.canvas = canvasSizeFor(ww, wh);
    const WindowPlacement p = placementFor(view_.canvas, dw, dh, integerScaling_);
    // Pointer events come in window coordinates, which differ from drawable pixels on high-DPI.
    const float ratio = dw > 0 ? static_cast<float>(ww) / static_cast<float>(dw) : 1.0f;
    world().input().setScreenMapping(
        p.scale * ratio, Vec2{static_cast<float>(p.x), static_cast<float>(p.y)} * ratio);
    if (auto* layers = world().system<ScreenLayers>()) layers->setCanvasSize(view_.canvas);
}

// The id is given on first sight and stored in the texture itself; 0 means none yet. Drawables
// hand over const textures, and the cast changes only this piece of bookkeeping.
uint32_t Renderer::textureId(const Texture* t) {
    if (!t) return 0;
    auto* mt = const_cast<Texture*>(t);
    if (mt->batchId == 0) mt->batchId = nextTextureId_++;
    return mt->batchId;
}

// Adding twice has no effect. The order of adding is kept, as collect() uses it as the last
// tie-break.
void Renderer::add(Drawable* d) {
    for (const Entry& e : drawables_)
        if (e.drawable == d) return;
    // Drawable can be a second base class whose address differs from the object's. The cast to
    // void gives the address of the whole object, which is what drawOrder_ reports.
    drawables_.push_back({d, dynamic_cast<const void*>(d)});
}

void Renderer::remove(Drawable* d) {
    std::erase_if(drawables_, [d](const Entry& e) { return e.drawable == d; });
}

// Lists every visible part of every drawable and sorts the list into drawing order. Masks are left
// out because buildFrame() draws them beforehand.
void Renderer::collect() {
    items_.clear();
    uint32_t seq = 0;
    for (const Entry& e : drawables_) {
        const DrawKind kind = e.drawable->drawKind();
        if (kind == DrawKind::Mask) continue;
        const size_t parts = e.drawable->drawParts();
        for (size_t part = 0; part < parts; ++part) {
            DrawKey key;
            if (!e.drawable->drawKey(part, key)) continue;
            // The texture id starts at 0 and is filled in below. The item keeps a pointer to its
            // entry in drawables_, so nothing may be added or removed until buildFrame() has
            // finished drawing the items.
            items_.push_back({key.layer, key.order, 0, key.texture ? key.texture : white_.get(),
                              kind, seq++, static_cast<uint32_t>(part), &e});
        }
    }
    // Textures get their small ids on first sight and the ids break ties in the sort: hand them
    // out kind by kind (sprites, tiles, lines, particles, texts), as the renderer always has.
    for (auto k = static_cast<uint8_t>(DrawKind::Sprite); k <= static_cast<uint8_t>(DrawKind::Text);
         ++k)
        for (Item& it : items_)
            if (it.kind == static_cast<DrawKind>(k)) it.texture = textureId(it.tex);
    // Within a kind, seq keeps the order of enabling.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        // Layer and order decide what covers what. Among equals, sorting by texture puts items
        // that share one side by side, which lets them share a batch.
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.kind != b.kind) return a.kind < b.kind;
        // seq is unique, so no two items compare equal and the result is the same every frame,
        // although std::sort is not stable.
        return a.seq < b.seq;
    });
}

// Fills batch_ in the order things are painted: masks, sorted drawables, then screen layers on
// top.
void Renderer::buildFrame() {
    batch_.clear();
    stats_ = {};
    drawOrder_.clear();
    // Loading is tried again each frame until it works, but the failure is logged once.
    if (!font_) {
        std::string err;
        font_ = world().assets().load<PixelFont>("font:pixel", err);
        if (!font_ && !fontReported_) {
            log::error("text cannot be drawn: " + err);
            fontReported_ = true;
        }
    }
    Camera* cam = Camera::main(world());
    // Without a camera the world is not drawn, the background colour stays as it was, and the
    // screen layers still appear.
    if (cam) {
        const float size = cam->orthographicSize > 0 ? cam->orthographicSize : Camera::kDefaultSize;
        // orthographicSize is half the visible height in world units: size 5 on a canvas 270 high
        // gives 27 pixels per unit.
        view_.pixelsPerUnit = view_.canvas.y / (2 * size);
        const Vec3 p = cam->transform().position();
        // The camera moves in whole canvas pixels, which keeps still sprites from jittering
        // against each other as it scrolls. At 27 pixels per unit, x = 1.23 is 33.21 pixels,
        // snapped to 33, or about 1.222 units.
        view_.camera = {snapPixel(p.x * view_.pixelsPerUnit) / view_.pixelsPerUnit,
                        snapPixel(p.y * view_.pixelsPerUnit) / view_.pixelsPerUnit};
        clearColor_ = cam->backgroundColor;
        DrawContext ctx{batch_, view_, view_.worldRect(), white_};
        if (gpu_) {
            ctx.gpu = gpu_.get();
            // Gpu is known only in this file, so drawables get it as a void pointer with a
            // function that casts it back.
            ctx.upload = [](void* gpu, const std::shared_ptr<Texture>& t) {
                static_cast<Gpu*>(gpu)->upload(t);
            };
        }
        // Masks first: they only write the stencil, which masked sprites read later.
        for (const Entry& e : drawables_) {
            DrawKey key;
            if (e.drawable->drawKind() == DrawKind::Mask && e.drawable->drawKey(0, key))
                e.drawable->draw(0, ctx);
        }
        collect();
        for (const Item& it : items_) {
            // A drawable may add nothing; comparing sizes keeps such items out of the statistics
            // and the draw order. An object drawn in several parts is listed once for each.
            const size_t before = batch_.size();
            it.entry->drawable->draw(it.part, ctx);
            if (batch_.size() != before) {
                ++stats_.items;
                drawOrder_.push_back(it.entry->owner);
            }
        }
    }
    if (auto* layers = world().system<ScreenLayers>()) {
        layers->setCanvasSize(view_.canvas);
        // The painter keeps a reference to this function, so it must be a named variable that
        // outlives it; a lambda passed straight in would leave the reference dangling.
        std::function<void(const std::shared_ptr<Texture>&)> up =
            [this](const std::shared_ptr<Texture>& t) {
                if (gpu_) gpu_->upload(t);
            };
        BatchPainter painter(*this, batch_, up);
        layers->drawAll(painter);
    }
    stats_.drawCalls = static_cast<int>(batch_.batchCount());
    stats_.triangles = static_cast<int>(batch_.size() / 3);
}

// Needs gpu_, which render() checks, and a batch fresh from buildFrame().
void Renderer::draw() {
    Gpu& g = *gpu_;
    const int cw = static_cast<int>(view_.canvas.x), ch = static_cast<int>(view_.canvas.y);
    if (!g.ensureCanvas(cw, ch)) {
        if (!canvasReported_) log::error("the canvas render target cannot be made");
        canvasReported_ = true;
        return;
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    gl::Viewport(0, 0, cw, ch);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_DEPTH_TEST);
    // Clearing obeys the scissor test and the write masks, so these are reset before the Clear
    // below.
    gl::StencilMask(0xFF);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl::ClearColor(clearColor_.r, clearColor_.g, clearColor_.b, 1);
    gl::ClearStencil(0);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    gl::Enable(GL_BLEND);
    // Alpha has its own factors so the canvas stays opaque: half-transparent over opaque gives 0.5
    // + 1 * 0.5 = 1, where the colour factors would give 0.75.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    gl::UseProgram(g.program);
    gl::Uniform2f(g.uCanvas, view_.canvas.x, view_.canvas.y);
    gl::Uniform1i(g.uTex, 0);
    gl::Uniform1i(g.uSwap, 1);
    gl::BindVertexArray(g.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    const size_t bytes = batch_.size() * sizeof(SpriteVertex);
    if (bytes > g.vboBytes) {
        while (g.vboBytes < bytes) g.vboBytes *= 2;
    }
    // Fresh storage every frame means the driver need not wait until the GPU has finished reading
    // the last frame's vertices.
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vboBytes), nullptr,
                   GL_STREAM_DRAW);  // orphan
    if (bytes)
        gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                          batch_.vertices().data());

    const Texture* boundTex = nullptr;
    // Address 1 matches no real texture or null, so the first batch always sets uSwapOn, which
    // otherwise keeps its value from the last frame.
    const Texture* boundSwap = reinterpret_cast<const Texture*>(1);
    StencilMode stencil = StencilMode::None;
    gl::Disable(GL_STENCIL_TEST);
    for (size_t i = 0; i < batch_.batchCount(); ++i) {
        const DrawBatch& b = batch_.batches()[i];
        const Texture* tex = b.state.texture ? b.state.texture : white_.get();
        if (tex != boundTex) {
            gl::ActiveTexture(GL_TEXTURE0);
            gl::BindTexture(GL_TEXTURE_2D, tex->glName);
            // The size of one texel in texture coordinates, by which the shader steps to its
            // neighbours for the outline.
            gl::Uniform2f(g.uTexel, 1.0f / static_cast<float>(tex->width),
                          1.0f / static_cast<float>(tex->height));
            boundTex = tex;
        }
        if (b.state.swap != boundSwap) {
            gl::ActiveTexture(GL_TEXTURE1);
            gl::BindTexture(GL_TEXTURE_2D, b.state.swap ? b.state.swap->glName : white_->glName);
            gl::Uniform1i(g.uSwapOn, b.state.swap ? 1 : 0);
            boundSwap = b.state.swap;
        }
        if (b.state.stencil != stencil || i == 0) {
            stencil = b.state.stencil;
            switch (stencil) {
                case StencilMode::None:
                    gl::Disable(GL_STENCIL_TEST);
                    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                    break;
                // Writes 1 into the stencil wherever a fragment survives the shader's discard, and
                // no colour. Overlapping masks simply merge, as both write the same value.
                case StencilMode::WriteMask:
                    gl::Enable(GL_STENCIL_TEST);
                    gl::StencilFunc(GL_ALWAYS, 1, 0xFF);
                    gl::StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
                    gl::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
                    break;
                // Draws only where the stencil is 1, or only where it is not, and leaves the
                // stencil unchanged for the sprites that follow.
                case StencilMode::Inside:
                case StencilMode::Outside:
                    gl::Enable(GL_STENCIL_TEST);
                    gl::StencilFunc(stencil == StencilMode::Inside ? GL_EQUAL : GL_NOTEQUAL, 1,
                                    0xFF);
                    gl::StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
                    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                    break;
            }
        }
        gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    }
    // If the last batch wrote a mask, colour writes are still off and clearing the window would do
    // nothing.
    gl::Disable(GL_STENCIL_TEST);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    if (hasWindow_) {
        // Show the canvas centred, filling the window (or at the largest whole scale, as the
        // player may choose); the rest is border.
        const WindowPlacement p =
            placementFor(view_.canvas, drawableW_, drawableH_, integerScaling_);
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl::Viewport(0, 0, drawableW_, drawableH_);
        gl::ClearColor(0, 0, 0, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT);
        // At a whole scale each canvas pixel becomes an equal square, so a plain nearest copy is
        // enough.
        if (integerScaling_) {
            gl::BindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
            gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            gl::BlitFramebuffer(0, 0, cw, ch, p.x, p.y, p.x + p.width, p.y + p.height,
                                GL_COLOR_BUFFER_BIT, GL_NEAREST);
        } else {
            gl::Disable(GL_BLEND);
            gl::Viewport(p.x, p.y, p.width, p.height);
            gl::UseProgram(g.present);
            gl::ActiveTexture(GL_TEXTURE0);
            gl::BindTexture(GL_TEXTURE_2D, g.colorTex);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl::Uniform1i(g.uPresentTex, 0);
            gl::Uniform2f(g.uPresentSize, static_cast<float>(cw), static_cast<float>(ch));
            gl::BindVertexArray(g.presentVao);
            // Vertex ids 0 to 3 give the corners (0,0), (1,0), (0,1) and (1,1), which a strip
            // joins into the full quad.
            gl::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            gl::BindVertexArray(0);
        }
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

// Frames count even when nothing is drawn. Without a GPU, or with drawing off, the screen layers
// still learn the canvas size, so their layout keeps working.
void Renderer::render() {
    ++frames_;
    if (!gpu_ || !drawing_) {
        if (auto* layers = world().system<ScreenLayers>()) layers->setCanvasSize(view_.canvas);
        return;
    }
    buildFrame();
    draw();
}

// Looking through every texture each frame would be waste; every 600 frames is about ten seconds
// at 60 a second.
void Renderer::endFrame() {
    if (gpu_ && frames_ % 600 == 0) gpu_->sweep();
}

// A scene change can let go of many textures together, so their memory is freed now, not at the
// next periodic sweep.
void Renderer::sceneLoaded() {
    if (gpu_) gpu_->sweep();
}

// Gives RGBA rows from the top down; false until draw() has made the canvas. With a window it
// reads the back buffer, whose contents are undefined after a buffer swap, so call it between
// drawing and swapping.
bool Renderer::readCanvas(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!gpu_ || !gpu_->fbo) return false;
    // In a window the picture is what the player sees: the whole window, border and all.
    const bool window = hasWindow_ && drawableW_ > 0 && drawableH_ > 0;
    width = window ? drawableW_ : gpu_->fboW;
    height = window ? drawableH_ : gpu_->fboH;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    gl::BindFramebuffer(GL_FRAMEBUFFER, window ? 0 : gpu_->fbo);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // GL returns the bottom row first: output row 0 comes from raw row height - 1.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(y) * row,
                    raw.data() + static_cast<size_t>(height - 1 - y) * row, row);
    return true;
}

bool Renderer::saveScreenshot(const std::string& path, std::string& error) {
#ifdef __EMSCRIPTEN__
    // A page is pictured by its browser (the canvas); this build writes no PNGs.
    error = "screenshot " + path + ": not in the browser build";
    return false;
#else
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!readCanvas(rgba, w, h)) {
        error = "screenshot " + path + ": nothing was drawn (no OpenGL context)";
        return false;
    }
    // The surface borrows rgba's memory without copying it, so rgba must outlive s. ABGR8888 names
    // a packed 32-bit value, which on a little-endian machine lies in memory as R, G, B, A.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        error = "screenshot " + path + ": " + SDL_GetError();
        return false;
    }
    // Written beside the target under a fresh name, then renamed over it: a reader never sees
    // half a file, and nothing already at a temporary name is followed or overwritten.
    std::string tmp, why;
    if (!files::checkOutputTarget(path, why)) {
        SDL_FreeSurface(s);
        error = "screenshot " + why;
        return false;
    }
    const int fd = files::createTemporary(path + ".tmp", tmp, why);
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!f) {
        SDL_FreeSurface(s);
        // When fdopen fails the descriptor still belongs to this function, so it is closed here
        // and the temporary file removed.
        if (fd >= 0) {
            ::close(fd);
            std::remove(tmp.c_str());
        }
        error = "screenshot " + path + ": cannot write the file (" + why + ")";
        return false;
    }
    SDL_RWops* out = SDL_RWFromFP(f, SDL_TRUE);  // closes f with it
    if (!out) std::fclose(f);
    // The final 1 makes the save close out, and f with it, on success or failure. The file is
    // therefore complete on disk before it is renamed below.
    const int rc = out ? IMG_SavePNG_RW(s, out, 1) : -1;
    SDL_FreeSurface(s);
    if (rc != 0) {
        std::remove(tmp.c_str());
        error = "screenshot " + path + ": cannot write the file (" + IMG_GetError() + ")";
        return false;
    }
    if (!files::replaceWith(tmp, path, why)) {
        error = "screenshot " + why;
        return false;
    }
    return true;
#endif
}

}  // namespace vesper
