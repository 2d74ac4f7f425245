#pragma once
// The art tools' pixel-art drawing library (gen_sprites and gen_tiles draw on it): an RGBA
// canvas with hard-edged primitives (no anti-aliasing), silhouette outlines, blits, character
// stamps and a deterministic random source. Coordinates are pixels, origin top-left, y down;
// drawing outside the canvas is clipped. Pixels are replaced, never blended.
#include <cstdint>
#include <string>
#include <vector>

namespace art {

/// A colour; `Rgba{r, g, b}` is opaque.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

constexpr Rgba rgb(uint32_t hex, uint8_t a = 255) {
    return {static_cast<uint8_t>(hex >> 16), static_cast<uint8_t>(hex >> 8), static_cast<uint8_t>(hex), a};
}
constexpr Rgba kClear{0, 0, 0, 0};

/// Deterministic random numbers (SplitMix64), the same on every machine and compiler.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next();
    /// Whole number in lo..hi (both included).
    int range(int lo, int hi);
    /// 0 <= x < 1.
    double unit();
    bool chance(double p) { return unit() < p; }

private:
    uint64_t state_;
};

class Canvas {
public:
    Canvas() = default;
    /// A clear (fully transparent) canvas.
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * static_cast<size_t>(h), kClear) {}

    int width() const { return w_; }
    int height() const { return h_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    Rgba get(int x, int y) const { return inside(x, y) ? px_[index(x, y)] : kClear; }
    bool opaque(int x, int y) const { return get(x, y).a != 0; }
    void set(int x, int y, Rgba c) {
        if (inside(x, y)) px_[index(x, y)] = c;
    }
    /// Sets only where the canvas already has a pixel (paints "inside" a shape).
    void tint(int x, int y, Rgba c) {
        if (opaque(x, y)) px_[index(x, y)] = c;
    }
    const std::vector<Rgba>& pixels() const { return px_; }

    void fill(Rgba c);
    void rect(int x, int y, int w, int h, Rgba c);
    /// The same as `rect` (the tile generator's name for it).
    void fill(int x, int y, int w, int h, Rgba c) { rect(x, y, w, h, c); }
    void hline(int x0, int x1, int y, Rgba c);
    void vline(int x, int y0, int y1, Rgba c);
    /// Bresenham line stamped with a square brush `size` pixels wide.
    void line(int x0, int y0, int x1, int y1, Rgba c, int size = 1);
    /// Filled disc of radius r (pixel centres within r of (cx, cy)).
    void disc(double cx, double cy, double r, Rgba c);
    void ellipse(double cx, double cy, double rx, double ry, Rgba c);
    /// Ring between radii r0 and r1.
    void ring(double cx, double cy, double r0, double r1, Rgba c);
    /// Filled polygon (even-odd, pixel centres).
    void polygon(const std::vector<std::pair<double, double>>& pts, Rgba c);
    /// A transparent pixel next to an opaque one (4 neighbours, 8 with `corners`) becomes `c`.
    void outline(Rgba c, bool corners = false);
    /// Copies the opaque pixels of `src` with its top-left at (x, y); `flipX` mirrors it.
    void blit(const Canvas& src, int x, int y, bool flipX = false);
    /// Rows of characters with the top-left at (x, y): a character found in `keys` sets the
    /// colour at the same index of `colors`; any other character ('.', ' ') leaves the pixel.
    void stamp(int x, int y, const std::vector<std::string>& rows, const std::string& keys,
               const std::vector<Rgba>& colors);
    /// Copies a rectangle of this canvas.
    Canvas crop(int x, int y, int w, int h) const;
    void replace(Rgba from, Rgba to);
    /// Every opaque pixel becomes `c` (keeps the shape).
    void recolor(Rgba c);
    /// Clears about `amount` (0..1) of the opaque pixels at random: a dithered fade without alpha.
    void dissolve(double amount, uint64_t seed);

private:
    size_t index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x); }
    int w_ = 0, h_ = 0;
    std::vector<Rgba> px_;
};

/// Encodes RGBA pixels as PNG and writes the file atomically (temporary file, then rename).
bool savePng(const Canvas& c, const std::string& path, std::string& error);
/// Writes a text file atomically.
bool saveText(const std::string& text, const std::string& path, std::string& error);

}  // namespace art
