/*
 * Paints hard-edged shapes into an in-memory pixel grid and saves the result to disk. Shapes,
 * stamps and copies go pixel by pixel through set(), which does the clipping, while whole-canvas
 * passes such as outline, replace and dissolve work on the pixel array directly. savePng flattens
 * the grid to RGBA bytes and hands them to the PNG writer; text is written to a temporary file
 * that is then renamed over the target.
 */
#include "tools/art/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/art/PngWriter.h"

namespace art {

// The state moves on by a fixed step and the result is a scrambled copy of it, so the sequence
// depends on the seed alone. Unsigned overflow wraps by definition; changing a constant or shift
// changes every value drawn.
uint64_t Rng::next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// range(2, 5) has a span of 4, so the remainder 0..3 gives 2..5. An empty or reversed range
// returns lo without drawing a number, which leaves the sequence where it was. hi - lo must fit in
// an int.
int Rng::range(int lo, int hi) {
    if (hi <= lo) return lo;
    const uint64_t span = static_cast<uint64_t>(hi - lo) + 1;
    return lo + static_cast<int>(next() % span);
}

// Keeps the top 53 bits and divides by 2^53. A double holds 53 bits exactly, so the largest result
// stays just below 1 instead of rounding up to it.
double Rng::unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

void Canvas::fill(Rgba c) { std::fill(px_.begin(), px_.end(), c); }

void Canvas::rect(int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) set(i, j, c);
}

// Both ends are included and may come in either order: 2 to 5 and 5 to 2 both paint four pixels.
void Canvas::hline(int x0, int x1, int y, Rgba c) {
    if (x1 < x0) std::swap(x0, x1);
    for (int x = x0; x <= x1; ++x) set(x, y, c);
}

void Canvas::vline(int x, int y0, int y1, Rgba c) {
    if (y1 < y0) std::swap(y0, y1);
    for (int y = y0; y <= y1; ++y) set(x, y, c);
}

void Canvas::line(int x0, int y0, int x1, int y1, Rgba c, int size) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    // An odd brush is centred on the line; an even one reaches one pixel further right and down.
    // Size 2 covers offsets 0..1, size 3 covers -1..1.
    const int lo = -(size - 1) / 2, hi = size / 2;
    for (;;) {
        for (int j = lo; j <= hi; ++j)
            for (int i = lo; i <= hi; ++i) set(x0 + i, y0 + j, c);
        // Testing after the stamp paints the end point too, and makes a line of zero length a
        // single dot.
        if (x0 == x1 && y0 == y1) break;
        // Both tests use this one value although the first may change err, so a step can move in x
        // and y together. From (0,0) to (3,1) the pixels are (0,0), (1,0), (2,1), (3,1).
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Canvas::disc(double cx, double cy, double r, Rgba c) { ellipse(cx, cy, r, r, c); }

void Canvas::ellipse(double cx, double cy, double rx, double ry, Rgba c) {
    // Prevents a division by zero, and squaring would otherwise make a negative radius act like a
    // positive one.
    if (rx <= 0 || ry <= 0) return;
    const int x0 = static_cast<int>(std::floor(cx - rx - 1)), x1 = static_cast<int>(std::ceil(cx + rx + 1));
    const int y0 = static_cast<int>(std::floor(cy - ry - 1)), y1 = static_cast<int>(std::ceil(cy + ry + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Distances are taken from the pixel's centre, hence the 0.5: a disc at (2, 2) with
            // radius 1 fills the 2x2 block of pixels 1..2.
            const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
            if (u * u + v * v <= 1.0) set(x, y, c);
        }
}

void Canvas::ring(double cx, double cy, double r0, double r1, Rgba c) {
    const int x0 = static_cast<int>(std::floor(cx - r1 - 1)), x1 = static_cast<int>(std::ceil(cx + r1 + 1));
    const int y0 = static_cast<int>(std::floor(cy - r1 - 1)), y1 = static_cast<int>(std::ceil(cy + r1 + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d >= r0 && d <= r1) set(x, y, c);
        }
}

void Canvas::polygon(const std::vector<std::pair<double, double>>& pts, Rgba c) {
    if (pts.size() < 3) return;
    double minY = pts[0].second, maxY = pts[0].second;
    for (auto& p : pts) {
        minY = std::min(minY, p.second);
        maxY = std::max(maxY, p.second);
    }
    std::vector<double> xs;
    for (int y = static_cast<int>(std::floor(minY)); y <= static_cast<int>(std::ceil(maxY)); ++y) {
        const double sy = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            auto a = pts[i], b = pts[(i + 1) % pts.size()];
            // An end exactly on the scanline counts for one side only, so a corner where the
            // outline passes through is crossed once, not twice. Horizontal edges fail both tests,
            // which keeps the division below from dividing by zero.
            if ((a.second <= sy && b.second > sy) || (b.second <= sy && a.second > sy))
                xs.push_back(a.first + (sy - a.second) / (b.second - a.second) * (b.first - a.first));
        }
        std::sort(xs.begin(), xs.end());
        // Sorted crossings are taken in pairs, entering and leaving the shape. Crossings at 1.2
        // and 4.5 paint pixels 1 to 4, whose centres lie at 1.5 to 4.5.
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = static_cast<int>(std::ceil(xs[i] - 0.5)); x + 0.5 <= xs[i + 1]; ++x) set(x, y, c);
    }
}

void Canvas::outline(Rgba c, bool corners) {
    // Neighbours are read from px_ while the result goes into this copy. Writing in place would
    // let fresh outline pixels count as shape and spread right and down.
    std::vector<Rgba> out = px_;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            if (opaque(x, y)) continue;
            bool near = opaque(x - 1, y) || opaque(x + 1, y) || opaque(x, y - 1) || opaque(x, y + 1);
            if (corners && !near)
                near = opaque(x - 1, y - 1) || opaque(x + 1, y - 1) || opaque(x - 1, y + 1) || opaque(x + 1, y + 1);
            if (near) out[index(x, y)] = c;
        }
    px_ = std::move(out);
}

void Canvas::blit(const Canvas& src, int x, int y, bool flipX) {
    for (int j = 0; j < src.height(); ++j)
        for (int i = 0; i < src.width(); ++i) {
            // Mirroring reads the source columns from the right: with a width of 4, i = 0 reads
            // column 3.
            const Rgba p = src.get(flipX ? src.width() - 1 - i : i, j);
            if (p.a) set(x + i, y + j, p);
        }
}

// colors needs an entry for each character of keys, since the position in keys is used directly as
// the index.
void Canvas::stamp(int x, int y, const std::vector<std::string>& rows, const std::string& keys,
                   const std::vector<Rgba>& colors) {
    for (size_t j = 0; j < rows.size(); ++j)
        for (size_t i = 0; i < rows[j].size(); ++i) {
            const size_t k = keys.find(rows[j][i]);
            if (k != std::string::npos) set(x + static_cast<int>(i), y + static_cast<int>(j), colors[k]);
        }
}

Canvas Canvas::crop(int x, int y, int w, int h) const {
    Canvas out(w, h);
    // get() returns clear outside the canvas, so a rectangle that hangs over the edge is padded
    // with clear pixels.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out.set(i, j, get(x + i, y + j));
    return out;
}

void Canvas::replace(Rgba from, Rgba to) {
    for (auto& p : px_)
        if (p == from) p = to;
}

void Canvas::recolor(Rgba c) {
    for (auto& p : px_)
        if (p.a) p = c;
}

void Canvas::dissolve(double amount, uint64_t seed) {
    Rng rng(seed);
    for (auto& p : px_) {
        // A number is drawn for clear pixels too, so the pattern depends on the seed and the
        // position, not on the shape. With the same seed, a larger amount drops everything a
        // smaller one did, plus more.
        const bool drop = rng.unit() < amount;
        if (p.a && drop) p = kClear;
    }
}

namespace {

bool replaceFile(const std::string& tmp, const std::string& path, std::string& error) {
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        // The message is built first because remove() below reuses ec.
        error = path + ": cannot replace the file (" + ec.message() + ")";
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

bool writeBytes(const std::string& bytes, const std::string& path, std::string& error) {
    const std::string tmp = path + ".tmp";
    {
        // The inner scope closes the stream before the rename. Binary mode keeps line ends as they
        // are in the string.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) {
            error = path + ": cannot write the file";
            return false;
        }
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so that a failed write shows in the stream state before
        // the target is replaced.
        f.flush();
        if (!f) {
            error = path + ": writing failed";
            return false;
        }
    }
    return replaceFile(tmp, path, error);
}

}  // namespace

bool savePng(const Canvas& c, const std::string& path, std::string& error) {
    std::vector<uint8_t> raw(static_cast<size_t>(c.width()) * static_cast<size_t>(c.height()) * 4);
    size_t k = 0;
    for (const Rgba& p : c.pixels()) {
        // Fully transparent pixels carry no colour, so the file does not depend on how they were cleared.
        const Rgba q = p.a ? p : kClear;
        raw[k++] = q.r;
        raw[k++] = q.g;
        raw[k++] = q.b;
        raw[k++] = q.a;
    }
    return vesper::writePng(path, c.width(), c.height(), raw, error);
}

bool saveText(const std::string& text, const std::string& path, std::string& error) {
    return writeBytes(text, path, error);
}

}  // namespace art
