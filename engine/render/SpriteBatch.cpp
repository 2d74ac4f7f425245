/*
 * Packs quads as six vertices each into one growing buffer and records which stretches of it share
 * a draw state. append() extends the last batch or opens a new one, and quad() fills the space it
 * returns. clear() resets only the counters, so entries past size() and batchCount() are not live.
 */
#include "engine/render/SpriteBatch.h"

namespace vesper {

SpriteBatch::SpriteBatch() {
    vertices_.resize(6 * 4096);
    batches_.resize(256);
}

void SpriteBatch::clear() {
    used_ = 0;
    batchCount_ = 0;
}

SpriteVertex* SpriteBatch::append(const DrawState& state, int count) {
    const size_t n = static_cast<size_t>(count);
    // Growth is rare (a bigger scene than before); the steady state reuses the capacity.
    if (used_ + n > vertices_.size()) vertices_.resize(std::max(vertices_.size() * 2, used_ + n));
    // Only the last run is compared: states A, B, A give three batches, which keeps the drawing
    // order.
    if (batchCount_ == 0 || !(batches_[batchCount_ - 1].state == state)) {
        if (batchCount_ == batches_.size()) batches_.resize(batches_.size() * 2);
        batches_[batchCount_++] = {state, static_cast<uint32_t>(used_), 0};
    }
    batches_[batchCount_ - 1].count += static_cast<uint32_t>(n);
    // The pointer holds only until the next append, which may reallocate the buffer.
    SpriteVertex* out = vertices_.data() + used_;
    used_ += n;
    return out;
}

void SpriteBatch::quad(const DrawState& state, const Vec2 c[4], QuadUv uv, Color color, const float rect[4],
                       Color outline, uint8_t sides) {
    SpriteVertex* v = append(state, 6);
    const float us[4] = {uv.u0, uv.u1, uv.u1, uv.u0};
    const float vs[4] = {uv.v0, uv.v0, uv.v1, uv.v1};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    const uint8_t col[4] = {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
    const uint8_t out[4] = {toByte(outline.r), toByte(outline.g), toByte(outline.b), toByte(outline.a)};
    for (int i = 0; i < 6; ++i) {
        const int k = order[i];
        SpriteVertex& d = v[i];
        d.x = c[k].x;
        d.y = c[k].y;
        d.u = us[k];
        d.v = vs[k];
        for (int j = 0; j < 4; ++j) {
            d.color[j] = col[j];
            d.outline[j] = out[j];
            d.rect[j] = rect[j];
        }
        d.flags[0] = sides;
        // Reused slots can still hold earlier values, so the other flags are zeroed here.
        d.flags[1] = d.flags[2] = d.flags[3] = 0;
    }
}

}  // namespace vesper
