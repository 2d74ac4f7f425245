#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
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
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PixelFont.h"
#include "engine/render/ScreenPainter.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TiledMap.h"
#include "engine/render/WorldText.h"
#include "engine/scene/GameObject.h"

namespace vesper {

namespace {

enum Kind : uint8_t { kSprite, kTiles, kLine, kParticles, kText };

constexpr float kCanvasHeight = 270;

float snap(float v) {
    return std::floor(v + 0.5f);
}

void uvRect(const Texture& t, Rect px, float out[4]) {
    const float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
    out[0] = px.x / w;
    out[1] = px.y / h;
    out[2] = (px.x + px.w) / w;
    out[3] = (px.y + px.h) / h;
}

constexpr float kFullRect[4] = {0, 0, 1, 1};

// A quad with its own texture coordinates at each corner (tiles flipped along the diagonal).
void quad4(SpriteBatch& b, const DrawState& st, const Vec2 c[4], const Vec2 uv[4], Color color,
           const float rect[4]) {
    SpriteVertex* v = b.append(st, 6);
    const int order[6] = {0, 1, 2, 0, 2, 3};
    const uint8_t col[4] = {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
    for (int i = 0; i < 6; ++i) {
        const int k = order[i];
        SpriteVertex& d = v[i];
        d.x = c[k].x;
        d.y = c[k].y;
        d.u = uv[k].x;
        d.v = uv[k].y;
        for (int j = 0; j < 4; ++j) {
            d.color[j] = col[j];
            d.outline[j] = 0;
            d.rect[j] = rect[j];
            d.flags[j] = 0;
        }
    }
}

}  // namespace

// The GPU half -------------------------------------------------------------------------------

struct Renderer::Gpu {
    bool gles = false;
    GLuint program = 0, vao = 0, vbo = 0;
    size_t vboBytes = 0;
    GLint uCanvas = -1, uTex = -1, uSwap = -1, uSwapOn = -1, uTexel = -1;
    GLuint present = 0, presentVao = 0;  // shows the canvas in the window at any scale
    GLint uPresentTex = -1, uPresentSize = -1;
    GLuint fbo = 0, colorTex = 0, depthStencil = 0;
    int fboW = 0, fboH = 0;
    bool releaseUploaded = false;  // drop an image file's pixels once the GPU has them
    struct Uploaded {
        std::weak_ptr<Texture> texture;
        GLuint name;
    };
    std::vector<Uploaded> uploaded;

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

    void upload(const std::shared_ptr<Texture>& t) {
        if (!t || t->width <= 0 || t->height <= 0) return;
        if (t->glName != 0 && t->uploadedVersion == t->version) return;
        // Pixels already let go (uploaded, then marked changed): the GPU keeps what it has.
        if (t->rgba.size() < static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4)
            return;
        if (t->glName == 0) {
            GLuint name = 0;
            gl::GenTextures(1, &name);
            t->glName = name;
            uploaded.push_back({t, name});
        }
        gl::BindTexture(GL_TEXTURE_2D, t->glName);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA,
                       GL_UNSIGNED_BYTE, t->rgba.data());
        t->uploadedVersion = t->version;
        if (releaseUploaded && t->fromImageFile) std::vector<uint8_t>().swap(t->rgba);
    }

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

    bool ensureCanvas(int w, int h) {
        if (fbo && w == fboW && h == fboH) return true;
        if (!fbo) {
            gl::GenFramebuffers(1, &fbo);
            gl::GenTextures(1, &colorTex);
            gl::GenRenderbuffers(1, &depthStencil);
        }
        gl::BindTexture(GL_TEXTURE_2D, colorTex);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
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

class BatchPainter : public ScreenPainter {
public:
    BatchPainter(Renderer& r, SpriteBatch& b,
                 const std::function<void(const std::shared_ptr<Texture>&)>& upload)
        : r_(r), b_(b), upload_(upload) {}
    Vec2 canvasSize() const override { return r_.view().canvas; }
    void drawTriangles(const Sprite* sprite, const ScreenVertex* v, int count) override {
        if (count <= 0 || count % 3 != 0) return;
        const Texture* tex =
            sprite && sprite->texture ? sprite->texture.get() : r_.whiteTexture().get();
        if (sprite && sprite->texture) upload_(sprite->texture);
        float rect[4];
        Rect px = sprite ? sprite->rect : Rect{0, 0, 1, 1};
        uvRect(*tex, px, rect);
        const float h = r_.view().canvas.y;
        SpriteVertex* out = b_.append({tex, nullptr, StencilMode::None}, count);
        for (int i = 0; i < count; ++i) {
            SpriteVertex& d = out[i];
            d.x = v[i].pos.x;
            d.y = h - v[i].pos.y;
            d.u = rect[0] + v[i].uv.x * (rect[2] - rect[0]);
            d.v = rect[3] - v[i].uv.y * (rect[3] - rect[1]);
            const Color c = v[i].color;
            d.color[0] = toByte(c.r);
            d.color[1] = toByte(c.g);
            d.color[2] = toByte(c.b);
            d.color[3] = toByte(c.a);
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
        scale = std::clamp(scale, 1, 4);
        const Texture& tex = *f->texture;
        const float H = r_.view().canvas.y;
        const Vec2 o{snap(topLeft.x), snap(topLeft.y)};
        f->layout(text, scale, TextAlign::Left, 0, [&](const Glyph& g, float x, float y) {
            const float s = static_cast<float>(scale);
            const float x0 = o.x + x, y0 = H - (o.y + y), x1 = x0 + static_cast<float>(g.w) * s,
                        y1 = y0 - static_cast<float>(f->height) * s;
            const Vec2 c[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
            float rect[4];
            uvRect(tex,
                   {static_cast<float>(g.x), static_cast<float>(g.y), static_cast<float>(g.w),
                    static_cast<float>(f->height)},
                   rect);
            b_.quad({&tex, nullptr, StencilMode::None}, c, {rect[0], rect[3], rect[2], rect[1]},
                    color, rect);
        });
    }
    Vec2 measureText(std::string_view text, int scale) const override {
        const PixelFont* f = r_.font();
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
    white_ = std::make_shared<Texture>();
    white_->width = white_->height = 1;
    white_->rgba = {255, 255, 255, 255};
    white_->name = "white";
    items_.reserve(1024);
    drawOrder_.reserve(1024);
}

Renderer::~Renderer() = default;

Vec2 Renderer::canvasSizeFor(int w, int h) {
    if (w <= 0 || h <= 0) return {480, kCanvasHeight};
    const float aspect =
        std::clamp(static_cast<float>(w) / static_cast<float>(h), 4.0f / 3.0f, 21.0f / 9.0f);
    float width =
        std::round(kCanvasHeight * aspect / 2) * 2;  // even, so the centre is a pixel edge
    return {width, kCanvasHeight};
}

int Renderer::canvasScaleFor(Vec2 canvas, int dw, int dh) {
    const int s = static_cast<int>(
        std::min(static_cast<float>(dw) / canvas.x, static_cast<float>(dh) / canvas.y));
    return std::max(1, s);
}

Renderer::WindowPlacement Renderer::placementFor(Vec2 canvas, int dw, int dh, bool integer) {
    WindowPlacement p;
    if (integer) {
        p.scale = static_cast<float>(canvasScaleFor(canvas, dw, dh));
    } else {
        p.scale = std::min(static_cast<float>(dw) / canvas.x, static_cast<float>(dh) / canvas.y);
        if (p.scale <= 0) p.scale = 1;
    }
    p.width = static_cast<int>(std::lround(canvas.x * p.scale));
    p.height = static_cast<int>(std::lround(canvas.y * p.scale));
    p.x = (dw - p.width) / 2;
    p.y = (dh - p.height) / 2;
    return p;
}

bool Renderer::initGpu(gl::ProcLoader loader, bool gles, std::string& error) {
    const char* missing = nullptr;
    if (!gl::load(loader, missing)) {
        error = std::string("OpenGL lacks ") + missing;
        return false;
    }
    auto g = std::make_unique<Gpu>();
    g->gles = gles;
    const std::string header =
        gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
             : "#version 330 core\n";
    GLuint vs = compile(GL_VERTEX_SHADER, header + kVertexBody, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, header + kFragmentBody, error);
    if (!fs) {
        gl::DeleteShader(vs);
        return false;
    }
    g->program = gl::CreateProgram();
    gl::AttachShader(g->program, vs);
    gl::AttachShader(g->program, fs);
    const char* attrs[6] = {"aPos", "aUv", "aColor", "aOutline", "aRect", "aFlags"};
    for (GLuint i = 0; i < 6; ++i) gl::BindAttribLocation(g->program, i, attrs[i]);
    gl::LinkProgram(g->program);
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
    gl::GenVertexArrays(1, &g->presentVao);

    gl::GenVertexArrays(1, &g->vao);
    gl::GenBuffers(1, &g->vbo);
    gl::BindVertexArray(g->vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, g->vbo);
    g->vboBytes = sizeof(SpriteVertex) * 6 * 4096;
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g->vboBytes), nullptr, GL_STREAM_DRAW);
    const GLsizei stride = sizeof(SpriteVertex);
    auto attr = [&](GLuint i, GLint n, GLenum type, GLboolean norm, size_t offset) {
        gl::EnableVertexAttribArray(i);
        gl::VertexAttribPointer(i, n, type, norm, stride, reinterpret_cast<const void*>(offset));
    };
    attr(0, 2, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, x));
    attr(1, 2, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, u));
    attr(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(SpriteVertex, color));
    attr(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(SpriteVertex, outline));
    attr(4, 4, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, rect));
    attr(5, 4, GL_UNSIGNED_BYTE, GL_FALSE, offsetof(SpriteVertex, flags));
    g->releaseUploaded = releaseUploaded_;
    gpu_ = std::move(g);
    gpu_->upload(white_);
    return true;
}

void Renderer::setReleaseUploadedPixels(bool on) {
    releaseUploaded_ = on;
    if (gpu_) gpu_->releaseUploaded = on;
}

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

uint32_t Renderer::textureId(const Texture* t) {
    if (!t) return 0;
    auto* mt = const_cast<Texture*>(t);
    if (mt->batchId == 0) mt->batchId = nextTextureId_++;
    return mt->batchId;
}

void Renderer::collect() {
    items_.clear();
    uint32_t seq = 0;
    for (SpriteRenderer* r : sprites_) {
        const Sprite* s = r->currentSprite();
        if (!s || !s->texture || r->color.a <= 0) continue;
        items_.push_back({r->sortingLayerIndex(), r->sortingOrder, textureId(s->texture.get()),
                          seq++, kSprite, 0, r});
    }
    for (TiledMap* m : maps_) {
        const TiledMapData* d = m->map.get();
        if (!d) continue;
        for (size_t i = 0; i < d->layers.size(); ++i) {
            const TiledLayer& l = d->layers[i];
            if (l.kind != TiledLayer::Kind::Tiles || !l.visible || l.opacity <= 0) continue;
            const uint32_t tex = d->tilesets.empty() ? 0 : textureId(d->tilesets[0].texture.get());
            items_.push_back({m->sortingLayerIndex(i), l.sortingOrder, tex, seq++, kTiles,
                              static_cast<uint32_t>(i), m});
        }
    }
    for (LineRenderer* l : lines_) {
        if (l->points.size() < 2 || l->width <= 0) continue;
        items_.push_back(
            {l->sortingLayerIndex(), l->sortingOrder, textureId(white_.get()), seq++, kLine, 0, l});
    }
    for (ParticleSystem* p : particles_) {
        if (p->particleCount() == 0) continue;
        const Texture* t =
            p->sprite && p->sprite->texture ? p->sprite->texture.get() : white_.get();
        items_.push_back(
            {p->sortingLayerIndex(), p->sortingOrder, textureId(t), seq++, kParticles, 0, p});
    }
    for (WorldText* t : texts_) {
        if (t->text.empty() || !t->font() || t->color.a <= 0) continue;
        items_.push_back({t->sortingLayerIndex(), t->sortingOrder,
                          textureId(t->font()->texture.get()), seq++, kText, 0, t});
    }
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.texture != b.texture) return a.texture < b.texture;
        return a.seq < b.seq;
    });
}

void Renderer::buildFrame() {
    batch_.clear();
    stats_ = {};
    drawOrder_.clear();
    if (!font_) {
        std::string err;
        static bool reported = false;
        font_ = world().assets().load<PixelFont>("font:pixel", err);
        if (!font_ && !reported) {
            log::error("text cannot be drawn: " + err);
            reported = true;
        }
    }
    Camera* cam = Camera::main(world());
    if (cam) {
        const float size = cam->orthographicSize > 0 ? cam->orthographicSize : Camera::kDefaultSize;
        view_.pixelsPerUnit = view_.canvas.y / (2 * size);
        const Vec3 p = cam->transform().position();
        view_.camera = {snap(p.x * view_.pixelsPerUnit) / view_.pixelsPerUnit,
                        snap(p.y * view_.pixelsPerUnit) / view_.pixelsPerUnit};
        clearColor_ = cam->backgroundColor;
        // Masks first: they only write the stencil, which masked sprites read later.
        for (SpriteMask* m : masks_) {
            const Sprite* s = m->sprite.get();
            if (!s || !s->texture) continue;
            if (gpu_) gpu_->upload(s->texture);
            const Mat4 M = m->transform().localToWorld();
            const float w = s->rect.w / s->pixelsPerUnit, h = s->rect.h / s->pixelsPerUnit;
            const float x0 = -s->pivot.x * w, y0 = -s->pivot.y * h;
            Vec2 c[4] = {view_.toCanvas(M.transformPoint({x0, y0, 0}).xy()),
                         view_.toCanvas(M.transformPoint({x0 + w, y0, 0}).xy()),
                         view_.toCanvas(M.transformPoint({x0 + w, y0 + h, 0}).xy()),
                         view_.toCanvas(M.transformPoint({x0, y0 + h, 0}).xy())};
            const Vec2 d{snap(c[0].x) - c[0].x, snap(c[0].y) - c[0].y};
            for (Vec2& v : c) v += d;
            float rect[4];
            uvRect(*s->texture, s->rect, rect);
            const size_t first = batch_.size();
            batch_.quad({s->texture.get(), nullptr, StencilMode::WriteMask}, c,
                        {rect[0], rect[3], rect[2], rect[1]}, Color::white(), rect);
            const uint8_t cutoff = std::max<uint8_t>(1, toByte(m->alphaCutoff));
            for (size_t i = first; i < batch_.size(); ++i)
                const_cast<SpriteVertex&>(batch_.vertices()[i]).flags[1] = cutoff;
        }
        collect();
        for (const Item& it : items_) {
            const size_t before = batch_.size();
            emit(it);
            if (batch_.size() != before) {
                ++stats_.items;
                drawOrder_.push_back(it.owner);
            }
        }
    }
    if (auto* layers = world().system<ScreenLayers>()) {
        layers->setCanvasSize(view_.canvas);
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

void Renderer::emit(const Item& it) {
    const Rect viewRect = view_.worldRect();
    const float ppu = view_.pixelsPerUnit;
    switch (it.kind) {
        case kSprite: {
            const auto* r = static_cast<const SpriteRenderer*>(it.owner);
            const Sprite* s = r->currentSprite();
            const Texture& tex = *s->texture;
            if (gpu_) {
                gpu_->upload(s->texture);
                if (r->swapTexture()) gpu_->upload(r->swapTexture());
            }
            const Mat4 M = r->transform().localToWorld();
            const float w = s->rect.w / s->pixelsPerUnit, h = s->rect.h / s->pixelsPerUnit;
            float x0 = -s->pivot.x * w, y0 = -s->pivot.y * h, x1 = x0 + w, y1 = y0 + h;
            Rect px = s->rect;
            float rect[4];
            uvRect(tex, s->rect, rect);
            const OutlineSides& os = r->outlineSides;
            const uint8_t sides = static_cast<uint8_t>((os.top ? 1 : 0) | (os.bottom ? 2 : 0) |
                                                       (os.left ? 4 : 0) | (os.right ? 8 : 0));
            const bool outline = r->outlineColor.a > 0 && sides != 0;
            if (outline) {
                // One more texel all round, where the outline may land.
                uvRect(tex, r->outlineRect(), rect);
                const float e = 1.0f / s->pixelsPerUnit;
                x0 -= e;
                y0 -= e;
                x1 += e;
                y1 += e;
                px = {px.x - 1, px.y - 1, px.w + 2, px.h + 2};
            }
            const float fx = r->flipX ? -1.0f : 1.0f, fy = r->flipY ? -1.0f : 1.0f;
            Vec2 c[4] = {M.transformPoint({x0 * fx, y0 * fy, 0}).xy(),
                         M.transformPoint({x1 * fx, y0 * fy, 0}).xy(),
                         M.transformPoint({x1 * fx, y1 * fy, 0}).xy(),
                         M.transformPoint({x0 * fx, y1 * fy, 0}).xy()};
            const Vec2 lag = drawOffsetOf(r->gameObject());
            for (Vec2& v : c) v += lag;
            float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
            for (const Vec2& v : c) {
                minX = std::min(minX, v.x);
                maxX = std::max(maxX, v.x);
                minY = std::min(minY, v.y);
                maxY = std::max(maxY, v.y);
            }
            if (!viewRect.overlaps({minX, minY, maxX - minX, maxY - minY})) return;
            for (Vec2& v : c) v = view_.toCanvas(v);
            const Vec2 d{snap(c[0].x) - c[0].x, snap(c[0].y) - c[0].y};
            for (Vec2& v : c) v += d;
            const float tw = static_cast<float>(tex.width), th = static_cast<float>(tex.height);
            const QuadUv uv{px.x / tw, (px.y + px.h) / th, (px.x + px.w) / tw, px.y / th};
            const StencilMode st =
                r->maskInteraction == MaskInteraction::VisibleInsideMask    ? StencilMode::Inside
                : r->maskInteraction == MaskInteraction::VisibleOutsideMask ? StencilMode::Outside
                                                                            : StencilMode::None;
            batch_.quad({&tex, r->swapTexture().get(), st}, c, uv, r->color, rect,
                        outline ? r->outlineColor : Color::clear(), outline ? sides : 0);
            break;
        }
        case kTiles: {
            const auto* m = static_cast<const TiledMap*>(it.owner);
            const TiledMapData& d = *m->map.get();
            const TiledLayer& l = d.layers[it.sub];
            const Vec3 origin = m->transform().position();
            // Only the cells in view (plus one for tiles taller or wider than a cell).
            const int cx0 = std::max(0, static_cast<int>(std::floor(viewRect.x - origin.x)) - 1);
            const int cx1 = std::min(
                d.width - 1, static_cast<int>(std::ceil(viewRect.x + viewRect.w - origin.x)));
            const int top = static_cast<int>(
                std::floor(static_cast<float>(d.height) - (viewRect.y + viewRect.h - origin.y)));
            const int bottom =
                static_cast<int>(std::ceil(static_cast<float>(d.height) - (viewRect.y - origin.y)));
            const int ry0 = std::max(0, top - 1), ry1 = std::min(d.height - 1, bottom + 1);
            const Color color{1, 1, 1, l.opacity};
            for (int ry = ry0; ry <= ry1; ++ry)
                for (int cx = cx0; cx <= cx1; ++cx) {
                    const uint32_t raw =
                        l.gids[static_cast<size_t>(ry) * static_cast<size_t>(d.width) +
                               static_cast<size_t>(cx)];
                    const TiledTileset* ts = d.tilesetFor(raw);
                    if (!ts || !ts->texture) continue;
                    if (gpu_) gpu_->upload(ts->texture);
                    const int local = static_cast<int>(raw & kTiledGidMask) - ts->firstGid;
                    const int tx =
                        ts->margin + (local % ts->columns) * (ts->tileWidth + ts->spacing);
                    const int ty =
                        ts->margin + (local / ts->columns) * (ts->tileHeight + ts->spacing);
                    const Texture& tex = *ts->texture;
                    const float tw = static_cast<float>(tex.width),
                                th = static_cast<float>(tex.height);
                    const float u0 = static_cast<float>(tx) / tw,
                                u1 = static_cast<float>(tx + ts->tileWidth) / tw;
                    const float vt = static_cast<float>(ty) / th,
                                vb = static_cast<float>(ty + ts->tileHeight) / th;
                    // Corners bottom-left, bottom-right, top-right, top-left and their texels.
                    Vec2 uv[4] = {{u0, vb}, {u1, vb}, {u1, vt}, {u0, vt}};
                    if (raw & kTiledFlipD) std::swap(uv[1], uv[3]);
                    if (raw & kTiledFlipH) {
                        std::swap(uv[0], uv[1]);
                        std::swap(uv[2], uv[3]);
                    }
                    if (raw & kTiledFlipV) {
                        std::swap(uv[0], uv[3]);
                        std::swap(uv[1], uv[2]);
                    }
                    const float wx = origin.x + static_cast<float>(cx);
                    const float wy = origin.y + static_cast<float>(d.height - 1 - ry);
                    const float sw =
                        static_cast<float>(ts->tileWidth) / static_cast<float>(d.tileWidth);
                    const float sh =
                        static_cast<float>(ts->tileHeight) / static_cast<float>(d.tileHeight);
                    Vec2 p0 = view_.toCanvas({wx, wy});
                    p0 = {snap(p0.x), snap(p0.y)};
                    const Vec2 c[4] = {p0,
                                       {p0.x + sw * ppu, p0.y},
                                       {p0.x + sw * ppu, p0.y + sh * ppu},
                                       {p0.x, p0.y + sh * ppu}};
                    const float rect[4] = {u0, vt, u1, vb};
                    quad4(batch_, {&tex, nullptr, StencilMode::None}, c, uv, color, rect);
                }
            break;
        }
        case kLine: {
            const auto* l = static_cast<const LineRenderer*>(it.owner);
            if (gpu_) gpu_->upload(white_);
            const Mat4 M = l->transform().localToWorld();
            const size_t n = l->points.size();
            const float half = l->width * ppu * 0.5f;
            for (size_t i = 0; i + 1 < n; ++i) {
                Vec3 a = l->points[i], b = l->points[i + 1];
                if (!l->useWorldSpace) {
                    a = M.transformPoint(a);
                    b = M.transformPoint(b);
                }
                const Vec2 pa = view_.toCanvas(a.xy()), pb = view_.toCanvas(b.xy());
                const Vec2 dir = (pb - pa).normalized();
                if (dir.x == 0 && dir.y == 0) continue;
                const Vec2 nrm{-dir.y * half, dir.x * half};
                const Vec2 ext = dir * half;  // square caps close the joints
                const float t0 = static_cast<float>(i) / static_cast<float>(n - 1);
                const float t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
                const Color ca{lerp(l->startColor.r, l->endColor.r, t0),
                               lerp(l->startColor.g, l->endColor.g, t0),
                               lerp(l->startColor.b, l->endColor.b, t0),
                               lerp(l->startColor.a, l->endColor.a, t0)};
                const Color cb{lerp(l->startColor.r, l->endColor.r, t1),
                               lerp(l->startColor.g, l->endColor.g, t1),
                               lerp(l->startColor.b, l->endColor.b, t1),
                               lerp(l->startColor.a, l->endColor.a, t1)};
                const Vec2 c[4] = {pa - nrm - ext, pb - nrm + ext, pb + nrm + ext, pa + nrm - ext};
                const Vec2 uv[4] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
                const size_t first = batch_.size();
                quad4(batch_, {white_.get(), nullptr, StencilMode::None}, c, uv, ca, kFullRect);
                // Colour runs along the line: the end corners take the end colour.
                SpriteVertex* v = const_cast<SpriteVertex*>(batch_.vertices().data()) + first;
                const uint8_t cbb[4] = {toByte(cb.r), toByte(cb.g), toByte(cb.b), toByte(cb.a)};
                for (int k : {1, 2, 4})
                    for (int j = 0; j < 4; ++j) v[k].color[j] = cbb[j];
            }
            break;
        }
        case kParticles: {
            const auto* p = static_cast<const ParticleSystem*>(it.owner);
            const Sprite* s = p->sprite.get();
            const std::shared_ptr<Texture>& texPtr = s && s->texture ? s->texture : white_;
            if (gpu_) gpu_->upload(texPtr);
            const Texture& tex = *texPtr;
            float rect[4];
            if (s && s->texture)
                uvRect(tex, s->rect, rect);
            else
                std::memcpy(rect, kFullRect, sizeof rect);
            const bool local = p->simulationSpace == SimulationSpace::Local;
            const Mat4 M = p->transform().localToWorld();
            const Particle* ps = p->particles();
            const Vec2 lag = local ? drawOffsetOf(p->gameObject()) : Vec2{};
            for (int i = 0; i < p->particleCount(); ++i) {
                const Particle& q = ps[i];
                const Vec2 wpos = local
                                      ? M.transformPoint({q.position.x, q.position.y, 0}).xy() + lag
                                      : q.position;
                const float half = std::max(0.5f, p->sizeAt(q) * ppu * 0.5f);
                Vec2 c0 = view_.toCanvas(wpos) - Vec2{half, half};
                c0 = {snap(c0.x), snap(c0.y)};
                const float sz = std::max(1.0f, snap(half * 2));
                const Vec2 c[4] = {
                    c0, {c0.x + sz, c0.y}, {c0.x + sz, c0.y + sz}, {c0.x, c0.y + sz}};
                batch_.quad({&tex, nullptr, StencilMode::None}, c,
                            {rect[0], rect[3], rect[2], rect[1]}, p->colorAt(q), rect);
            }
            break;
        }
        case kText: {
            const auto* t = static_cast<const WorldText*>(it.owner);
            const PixelFont& f = *t->font();
            if (gpu_) gpu_->upload(f.texture);
            const Texture& tex = *f.texture;
            const std::string& text = t->laidOut();
            const int scale = std::clamp(t->scale, 1, 4);
            const float k = ppu / 16.0f;  // canvas pixels per font pixel at scale 1
            const Vec2 size = f.measure(text, scale);
            Vec2 o = view_.toCanvas(t->transform().position().xy() + drawOffsetOf(t->gameObject()));
            if (t->alignment == TextAlign::Center)
                o.x -= std::floor(size.x * k * 0.5f);
            else if (t->alignment == TextAlign::Right)
                o.x -= size.x * k;
            o = {snap(o.x), snap(o.y)};
            auto glyphs = [&](Vec2 at, Color color) {
                f.layout(text, scale, t->alignment, size.x, [&](const Glyph& g, float x, float y) {
                    const float s = static_cast<float>(scale) * k;
                    const float x0 = at.x + x * k, y0 = at.y - y * k;
                    const float x1 = x0 + static_cast<float>(g.w) * s,
                                y1 = y0 - static_cast<float>(f.height) * s;
                    const Vec2 c[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
                    float rect[4];
                    uvRect(tex,
                           {static_cast<float>(g.x), static_cast<float>(g.y),
                            static_cast<float>(g.w), static_cast<float>(f.height)},
                           rect);
                    batch_.quad({&tex, nullptr, StencilMode::None}, c,
                                {rect[0], rect[3], rect[2], rect[1]}, color, rect);
                });
            };
            if (t->shadowColor.a > 0)
                glyphs({o.x + k * static_cast<float>(scale), o.y - k * static_cast<float>(scale)},
                       t->shadowColor);
            glyphs(o, t->color);
            break;
        }
        default:
            break;
    }
}

void Renderer::draw() {
    Gpu& g = *gpu_;
    const int cw = static_cast<int>(view_.canvas.x), ch = static_cast<int>(view_.canvas.y);
    if (!g.ensureCanvas(cw, ch)) {
        static bool reported = false;
        if (!reported) log::error("the canvas render target cannot be made");
        reported = true;
        return;
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    gl::Viewport(0, 0, cw, ch);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_DEPTH_TEST);
    gl::StencilMask(0xFF);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl::ClearColor(clearColor_.r, clearColor_.g, clearColor_.b, 1);
    gl::ClearStencil(0);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    gl::Enable(GL_BLEND);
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
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vboBytes), nullptr,
                   GL_STREAM_DRAW);  // orphan
    if (bytes)
        gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                          batch_.vertices().data());

    const Texture* boundTex = nullptr;
    const Texture* boundSwap = reinterpret_cast<const Texture*>(1);
    StencilMode stencil = StencilMode::None;
    gl::Disable(GL_STENCIL_TEST);
    for (size_t i = 0; i < batch_.batchCount(); ++i) {
        const DrawBatch& b = batch_.batches()[i];
        const Texture* tex = b.state.texture ? b.state.texture : white_.get();
        if (tex != boundTex) {
            gl::ActiveTexture(GL_TEXTURE0);
            gl::BindTexture(GL_TEXTURE_2D, tex->glName);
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
                case StencilMode::WriteMask:
                    gl::Enable(GL_STENCIL_TEST);
                    gl::StencilFunc(GL_ALWAYS, 1, 0xFF);
                    gl::StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
                    gl::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
                    break;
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
            gl::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            gl::BindVertexArray(0);
        }
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

void Renderer::render() {
    ++frames_;
    if (!gpu_ || !drawing_) {
        if (auto* layers = world().system<ScreenLayers>()) layers->setCanvasSize(view_.canvas);
        return;
    }
    buildFrame();
    draw();
}

void Renderer::endFrame() {
    if (gpu_ && frames_ % 600 == 0) gpu_->sweep();
}

void Renderer::sceneLoaded() {
    if (gpu_) gpu_->sweep();
}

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
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(y) * row,
                    raw.data() + static_cast<size_t>(height - 1 - y) * row, row);
    return true;
}

bool Renderer::saveScreenshot(const std::string& path, std::string& error) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!readCanvas(rgba, w, h)) {
        error = "screenshot " + path + ": nothing was drawn (no OpenGL context)";
        return false;
    }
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
        if (fd >= 0) {
            ::close(fd);
            std::remove(tmp.c_str());
        }
        error = "screenshot " + path + ": cannot write the file (" + why + ")";
        return false;
    }
    SDL_RWops* out = SDL_RWFromFP(f, SDL_TRUE);  // closes f with it
    if (!out) std::fclose(f);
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
}

}  // namespace vesper
