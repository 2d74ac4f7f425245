#include "engine/ui/Image.h"

#include <cmath>

#include "engine/render/ScreenPainter.h"

namespace vesper {

std::span<const char* const> names(Image::Type) {
    static constexpr const char* kNames[] = {"simple", "sliced", "filled", "tiled"};
    return kNames;
}
std::span<const char* const> names(Image::FillMethod) {
    static constexpr const char* kNames[] = {"horizontal", "vertical", "radial360"};
    return kNames;
}

void SliceBorder::reflect(RecordFields<SliceBorder>& r) {
    r.field("left", &SliceBorder::left)
        .field("bottom", &SliceBorder::bottom)
        .field("right", &SliceBorder::right)
        .field("top", &SliceBorder::top);
}

void Image::reflect(TypeBuilder<Image>& t) {
    t.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("type", &Image::type)
        .field("border", &Image::border)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("fillAmount", &Image::fillAmount)
        .field("raycastTarget", &Image::raycastTarget)
        .op("SetFillAmount", &Image::SetFillAmount);
}

namespace {

// Points are in the rectangle's unit square (u right, v up), which also gives the sprite's uv.
struct Quad {
    const Rect& r;
    Color c;
    ScreenVertex at(float u, float v) const {
        return {{r.x + u * r.w, r.y + (1 - v) * r.h}, {u, v}, c};
    }
};

void addQuad(ScreenVertex* out, int& n, const Quad& q, float u0, float v0, float u1, float v1) {
    out[n++] = q.at(u0, v1);
    out[n++] = q.at(u1, v1);
    out[n++] = q.at(u1, v0);
    out[n++] = q.at(u0, v1);
    out[n++] = q.at(u1, v0);
    out[n++] = q.at(u0, v0);
}

// Where the ray from the centre at `deg` leaves the unit square.
void edgePoint(float deg, float& u, float& v) {
    const float dx = std::cos(deg * kDegToRad), dy = std::sin(deg * kDegToRad);
    const float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    u = std::clamp(0.5f + dx * t, 0.0f, 1.0f);
    v = std::clamp(0.5f + dy * t, 0.0f, 1.0f);
}

int radialFill(ScreenVertex* out, const Quad& q, int origin, bool clockwise, float amount) {
    static constexpr float kStart[] = {-90, 0, 90, 180};  // bottom, right, top, left
    const float a0 = kStart[std::clamp(origin, 0, 3)];
    const float sweep = amount * 360.0f;
    const float dir = clockwise ? -1.0f : 1.0f;
    // The wedge's outline: its two edges and every square corner between them, so each
    // triangle's outer side lies on one side of the square.
    float angles[8];
    int count = 0;
    angles[count++] = a0;
    // Corners sit at 45 + 90k degrees; the origins never do.
    float corner = clockwise ? 45 + 90 * std::floor((a0 - 45) / 90)
                             : 45 + 90 * (std::floor((a0 - 45) / 90) + 1);
    while ((corner - a0) * dir < sweep && count < 7) {
        angles[count++] = corner;
        corner += 90 * dir;
    }
    angles[count++] = a0 + dir * sweep;
    int n = 0;
    for (int i = 0; i + 1 < count; ++i) {
        float u0, v0, u1, v1;
        edgePoint(angles[i], u0, v0);
        edgePoint(angles[i + 1], u1, v1);
        out[n++] = q.at(0.5f, 0.5f);
        out[n++] = q.at(u0, v0);
        out[n++] = q.at(u1, v1);
    }
    return n;
}

// Repeats `s` over `r` at its own pixel size, the last row and column cut to fit; drawn in
// batches of the local buffer so no frame allocates.
void drawTiled(ScreenPainter& painter, const Sprite& s, const Rect& r, Color c) {
    const float tw = s.rect.w, th = s.rect.h;
    ScreenVertex v[60];
    int n = 0;
    for (float y = 0; y < r.h; y += th) {
        const float h = std::min(th, r.h - y);
        for (float x = 0; x < r.w; x += tw) {
            const float w = std::min(tw, r.w - x);
            const Rect cell{r.x + x, r.y + y, w, h};
            // The cell's top-left shows the sprite's top-left texel.
            addQuad(v, n, Quad{cell, c}, 0, 0, 1, 1);
            for (int k = n - 6; k < n; ++k)
                v[k].uv = {v[k].uv.x * w / tw, 1 - (1 - v[k].uv.y) * h / th};
            if (n == 60) {
                painter.drawTriangles(&s, v, n);
                n = 0;
            }
        }
    }
    if (n > 0) painter.drawTriangles(&s, v, n);
}

}  // namespace

void Image::draw(ScreenPainter& painter, const Rect& r) const {
    const Color c = color * tint;
    if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
    const Sprite* s = shownSprite();
    const Quad q{r, c};
    ScreenVertex v[54];
    int n = 0;
    switch (type) {
        case Type::Tiled:
            if (s && s->rect.w > 0 && s->rect.h > 0) {
                drawTiled(painter, *s, r, c);
                return;
            }
            addQuad(v, n, q, 0, 0, 1, 1);
            break;
        case Type::Simple:
            addQuad(v, n, q, 0, 0, 1, 1);
            break;
        case Type::Filled: {
            const float a = clamp01(fillAmount);
            if (a <= 0) return;
            if (fillMethod == FillMethod::Horizontal) {
                if (fillOrigin == 1)
                    addQuad(v, n, q, 1 - a, 0, 1, 1);
                else
                    addQuad(v, n, q, 0, 0, a, 1);
            } else if (fillMethod == FillMethod::Vertical) {
                if (fillOrigin == 1)
                    addQuad(v, n, q, 0, 1 - a, 1, 1);
                else
                    addQuad(v, n, q, 0, 0, 1, a);
            } else {
                n = radialFill(v, q, fillOrigin, fillClockwise, a);
            }
            break;
        }
        case Type::Sliced: {
            if (!s || s->rect.w <= 0 || s->rect.h <= 0) {
                addQuad(v, n, q, 0, 0, 1, 1);
                break;
            }
            // Borders keep their pixel size, shrunk together when the rectangle is too small.
            const float sx = std::min(1.0f, r.w / std::max(1.0f, border.left + border.right));
            const float sy = std::min(1.0f, r.h / std::max(1.0f, border.bottom + border.top));
            const float us[4] = {0, border.left * sx / r.w, 1 - border.right * sx / r.w, 1};
            const float vs[4] = {0, border.bottom * sy / r.h, 1 - border.top * sy / r.h, 1};
            const float tu[4] = {0, border.left / s->rect.w, 1 - border.right / s->rect.w, 1};
            const float tv[4] = {0, border.bottom / s->rect.h, 1 - border.top / s->rect.h, 1};
            for (int j = 0; j < 3; ++j) {
                for (int i = 0; i < 3; ++i) {
                    if (us[i + 1] <= us[i] || vs[j + 1] <= vs[j]) continue;
                    const int first = n;
                    addQuad(v, n, q, us[i], vs[j], us[i + 1], vs[j + 1]);
                    // Positions follow the rectangle; texels follow the sprite's own borders.
                    for (int k = first; k < n; ++k) {
                        const float u = v[k].uv.x, w = v[k].uv.y;
                        const float fu = (u - us[i]) / (us[i + 1] - us[i]),
                                    fv = (w - vs[j]) / (vs[j + 1] - vs[j]);
                        v[k].uv = {lerp(tu[i], tu[i + 1], fu), lerp(tv[j], tv[j + 1], fv)};
                    }
                }
            }
            break;
        }
    }
    if (n > 0) painter.drawTriangles(s, v, n);
}

}  // namespace vesper
