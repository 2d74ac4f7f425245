/*
 * Emits, moves and draws the particles of one effect. Living particles fill the first count_ slots
 * of pool_, and emission, ageing and drawing all work on that range. Play, Stop and Pause set
 * three flags that simulate() reads: paused_ freezes everything, emitting_ lets new particles out,
 * and playing_ outlasts emission while a one-shot's last particles live. Each step ages and moves
 * the living first and emits afterwards, so new particles are first moved in the next step.
 * Positions are stored in the simulation space, and local ones go through the object's transform
 * when drawn.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>
#include <cstring>

#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace vesper {

void ParticleBurst::reflect(RecordFields<ParticleBurst>& r) {
    r.field("time", &ParticleBurst::time).field("count", &ParticleBurst::count);
}

void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& t) {
    t.field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("looping", &ParticleSystem::looping)
        .field("duration", &ParticleSystem::duration)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("speed", &ParticleSystem::speed)
        .field("size", &ParticleSystem::size)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .field("sizeOverLife", &ParticleSystem::sizeOverLife)
        .field("gravity", &ParticleSystem::gravity)
        .field("direction", &ParticleSystem::direction)
        .field("coneAngle", &ParticleSystem::coneAngle)
        .field("radius", &ParticleSystem::radius)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("bursts", &ParticleSystem::bursts)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("simulationSpace", &ParticleSystem::simulationSpace)
        .field("sprite", &ParticleSystem::sprite)
        .field("sortingLayer", &ParticleSystem::sortingLayer)
        .field("sortingOrder", &ParticleSystem::sortingOrder)
        .field("seed", &ParticleSystem::seed)
        .op("Play", &ParticleSystem::Play)
        .op("Stop", &ParticleSystem::Stop)
        .op("Pause", &ParticleSystem::Pause)
        .op("Clear", &ParticleSystem::Clear);
}

void ParticleSystem::reuse(const Component&) {
    // Stop() also clears paused_; otherwise the Play() in reused() would just resume the old cycle
    // instead of starting a new one.
    Stop();
    Clear();
}

void ParticleSystem::reused() {
    if (playOnAwake) Play();
}

void ParticleSystem::prepare() {
    // Effects under inactive objects (the hero's dash trails) wake at their first use in a run.
    pool_.resize(static_cast<size_t>(std::max(0, maxParticles)));
}

void ParticleSystem::awake() {
    pool_.resize(static_cast<size_t>(std::max(0, maxParticles)));
    // The state must be set before Play(), whose bursts at time 0 already draw random numbers. A
    // nonzero seed repeats the same sequence, while 0 mixes in the object's id so that effects
    // differ between objects.
    rng_ = seed != 0 ? static_cast<uint64_t>(seed) : 0x9E3779B97F4A7C15ull ^ gameObject().id();
    if (playOnAwake) Play();
}

void ParticleSystem::onEnable() {
    joinSystem<Renderer>(this);
}
void ParticleSystem::onDisable() {
    leaveSystem<Renderer>(this);
}
void ParticleSystem::onDestroy() {
    onDisable();
}

// On a paused effect this only resumes, keeping the cycle time, and on one still emitting it does
// nothing. Otherwise a new cycle begins, and particles left from an earlier one live on.
void ParticleSystem::Play() {
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    // simulate() fires bursts strictly later than the previous cycle time, so with the clock
    // starting at 0 it would miss those at time 0 in the first cycle. They are emitted here
    // instead.
    cycleTime_ = 0;
    emitDebt_ = 0;
    // Bursts at time 0 go off at once.
    for (const ParticleBurst& b : bursts)
        if (b.time <= 0) Emit(b.count);
}

void ParticleSystem::Stop() {
    // count_ stays as it is, and simulate() ages particles before it looks at playing_, so those
    // already out fade normally.
    playing_ = false;
    paused_ = false;
    emitting_ = false;
}

void ParticleSystem::Pause() {
    if (playing_) paused_ = true;
}

void ParticleSystem::Clear() {
    // The slots are kept for reuse; only the count of living particles drops.
    count_ = 0;
}

float ParticleSystem::random01() {
    // xorshift64*: the effect's own numbers, so effects never change the game's random sequence.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // The top 24 bits of the product fit a float exactly, so the result runs from 0 to
    // 16777215/16777216 and never reaches 1.
    return static_cast<float>((rng_ * 2685821657736338717ull) >> 40) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int n) {
    // A changed maxParticles takes effect only while no particle lives, so shrinking the pool can
    // never leave count_ beyond its end.
    if (pool_.size() != static_cast<size_t>(std::max(0, maxParticles)) && count_ == 0)
        pool_.resize(static_cast<size_t>(std::max(0, maxParticles)));
    // Particles that find no free slot are dropped: with 190 of 200 alive, Emit(30) makes 10.
    for (int i = 0; i < n && count_ < pool_.size(); ++i) emitOne();
}

void ParticleSystem::emitOne() {
    // The caller must have checked that a slot is free. Slots hold old data, so each field is set
    // again below.
    Particle& p = pool_[count_++];
    // The cone is centred on the direction: 90 degrees with a cone of 30 gives angles from 75 up
    // to 105. The order of random01() calls matters, since changing it alters the look of seeded
    // effects.
    const float angle = (direction + (random01() - 0.5f) * coneAngle) * kDegToRad;
    const float v = lerp(speed.x, speed.y, random01());
    Vec2 dir{std::cos(angle), std::sin(angle)};
    Vec2 offset{};
    if (radius > 0) {
        // The square root spreads particles evenly over the disc. Without it they would crowd the
        // centre, half of them falling in the inner quarter of the area.
        const float a = random01() * 2 * kPi, r = radius * std::sqrt(random01());
        offset = {std::cos(a) * r, std::sin(a) * r};
    }
    if (simulationSpace == SimulationSpace::World) {
        // Directions go through the object's rotation, so a half turn about y mirrors them.
        const Mat4 m = transform().localToWorld();
        const Vec3 wd = m.transformVector({dir.x, dir.y, 0});
        // Normalising removes the object's scale from the direction, so speed stays in world units
        // per second; the start offset does keep the scale.
        dir = Vec2{wd.x, wd.y}.normalized();
        p.position = m.transformPoint({offset.x, offset.y, 0}).xy();
    } else {
        p.position = offset;
    }
    p.velocity = dir * v;
    p.age = 0;
    // The lower bound keeps the divisions by lifetime in colorAt() and sizeAt() away from zero.
    p.lifetime = std::max(0.001f, lerp(lifetime.x, lifetime.y, random01()));
    p.size = lerp(size.x, size.y, random01());
}

Color ParticleSystem::colorAt(const Particle& p) const {
    const float t = clamp01(p.age / p.lifetime);
    return {lerp(startColor.r, endColor.r, t), lerp(startColor.g, endColor.g, t),
            lerp(startColor.b, endColor.b, t), lerp(startColor.a, endColor.a, t)};
}

float ParticleSystem::sizeAt(const Particle& p) const {
    return p.size * lerp(sizeOverLife.x, sizeOverLife.y, clamp01(p.age / p.lifetime));
}

void ParticleSystem::update() {
    simulate(time().deltaTime);
}

void ParticleSystem::simulate(float dt) {
    if (paused_ || dt <= 0) return;
    // Age and move the living; the dead swap with the last.
    const float g = -9.81f * gravity * dt;
    for (size_t i = 0; i < count_;) {
        Particle& p = pool_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The index does not advance, because the particle moved into this slot has not been
            // aged yet in this step.
            p = pool_[--count_];
            continue;
        }
        // Gravity pulls along y of the simulation space, so in local space it turns with the
        // object.
        p.velocity.y += g;
        p.position += p.velocity * dt;
        ++i;
    }
    if (playing_ && !emitting_ && count_ == 0) playing_ = false;  // a finished one-shot
    if (!playing_ || !emitting_) return;
    const float before = cycleTime_;
    cycleTime_ += dt;
    emitDebt_ += rateOverTime * dt;
    // Fractions carry over between steps: at 10 per second and dt = 0.03 the debt grows by 0.3, so
    // the fourth step reaches 1.2, emits one and keeps 0.2. The debt is paid even when the pool is
    // full, so no backlog builds up.
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
    // The range excludes its start and includes its end, so a burst that falls exactly on a step
    // boundary fires once.
    for (const ParticleBurst& b : bursts)
        if (b.time > before && b.time <= cycleTime_) Emit(b.count);
    if (cycleTime_ >= duration) {
        // Without the test for a positive duration, the loop below would never end for a duration
        // of 0.
        if (looping && duration > 0) {
            // One round per cycle completed, so a long step misses no bursts. With duration 1 and
            // a step from 0 to 2.5, the clock goes to 1.5 and then 0.5; a burst at 0.2 fires in
            // both rounds, besides once above.
            while (cycleTime_ >= duration) {
                cycleTime_ -= duration;
                for (const ParticleBurst& b : bursts)
                    if (b.time <= cycleTime_) Emit(b.count);
            }
        } else {
            emitting_ = false;
            // A one-shot counts as playing until its last particle dies; the check after the
            // ageing loop then clears the flag.
            playing_ = count_ > 0;
        }
    }
}

bool ParticleSystem::drawKey(size_t, DrawKey& key) const {
    // Only living particles matter here, so a stopped or paused effect keeps being drawn while
    // some remain.
    if (particleCount() == 0) return false;
    key = {sortingLayerIndex(), sortingOrder,
           sprite && sprite->texture ? sprite->texture.get() : nullptr};
    return true;
}

void ParticleSystem::draw(size_t, const DrawContext& ctx) const {
    const Sprite* s = sprite.get();
    // The same choice as in drawKey(), so the batch state agrees with the key this part was sorted
    // by.
    const std::shared_ptr<Texture>& texPtr = s && s->texture ? s->texture : ctx.white;
    ctx.use(texPtr);
    const Texture& tex = *texPtr;
    float rect[4];
    if (s && s->texture)
        uvRect(tex, s->rect, rect);
    else
        std::memcpy(rect, kFullUvRect, sizeof rect);
    const float ppu = ctx.view.pixelsPerUnit;
    const bool local = simulationSpace == SimulationSpace::Local;
    const Mat4 M = transform().localToWorld();
    const Particle* ps = particles();
    // Only local particles take the object's draw offset; world-space ones no longer follow the
    // object.
    const Vec2 lag = local ? drawOffsetOf(gameObject()) : Vec2{};
    for (int i = 0; i < particleCount(); ++i) {
        const Particle& q = ps[i];
        const Vec2 wpos =
            local ? M.transformPoint({q.position.x, q.position.y, 0}).xy() + lag : q.position;
        // The object's scale does not affect particle size, and the minimum keeps shrinking
        // particles at one pixel or more.
        const float half = std::max(0.5f, sizeAt(q) * ppu * 0.5f);
        Vec2 c0 = ctx.view.toCanvas(wpos) - Vec2{half, half};
        // Corner and side are rounded to whole pixels separately. A 2-pixel particle centred at x
        // = 100.3 has its corner at 99.3, which snaps to 99, and covers 99 to 101.
        c0 = {snapPixel(c0.x), snapPixel(c0.y)};
        const float sz = std::max(1.0f, snapPixel(half * 2));
        const Vec2 c[4] = {c0, {c0.x + sz, c0.y}, {c0.x + sz, c0.y + sz}, {c0.x, c0.y + sz}};
        // v1 is passed before v0 because v runs opposite to canvas y here; the last argument keeps
        // the plain order.
        ctx.batch.quad({&tex, nullptr, StencilMode::None}, c, {rect[0], rect[3], rect[2], rect[1]},
                       colorAt(q), rect);
    }
}

}  // namespace vesper
