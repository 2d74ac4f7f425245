#pragma once
// Particle effects: bursts and a rate over time, lifetime, speed within a cone, gravity, colour
// and size over life, simulated in world or local space. Turning the object half about the
// vertical axis (a character facing the other way) mirrors the emission. Particles live in a
// pool of maxParticles made once, so a playing effect never allocates.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/Assets.h"
#include "engine/render/Drawable.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectPool.h"

namespace vesper {

enum class SimulationSpace { Local = 0, World = 1 };

struct ParticleBurst {
    float time = 0;  ///< seconds into each cycle
    int count = 10;
    static void reflect(RecordFields<ParticleBurst>& r);
};

struct Particle {
    Vec2 position;  ///< world units, in the simulation space
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.125f;
};

/// A pooled copy's effects start over when it is reused: stopped and emptied, then playing again
/// when they play on awake.
class ParticleSystem : public Component, public Drawable, public Reusable {
public:
    static void reflect(TypeBuilder<ParticleSystem>& t);

    bool playOnAwake = true;
    bool looping = true;
    float duration = 1;         ///< seconds of one emission cycle
    Vec2 lifetime{1, 1};        ///< seconds, min and max
    Vec2 speed{2, 2};           ///< world units per second, min and max
    Vec2 size{0.125f, 0.125f};  ///< world units, min and max
    Color startColor = Color::white();
    Color endColor = Color::white();  ///< colour at the end of a particle's life
    Vec2 sizeOverLife{1, 1};          ///< size multiplier at birth and at death
    float gravity = 0;                ///< multiplies (0, -9.81)
    float direction = 90;             ///< degrees, 0 along +x, 90 up (object space)
    float coneAngle = 30;             ///< degrees, the whole spread around `direction`
    float radius = 0;                 ///< world units around the object particles start in
    float rateOverTime = 10;          ///< particles per second
    std::vector<ParticleBurst> bursts;
    int maxParticles = 200;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    AssetRef<Sprite> sprite;               ///< none: square particles
    std::string sortingLayer = "Default";  ///< the scene names its own ("Effects" in the game)
    int sortingOrder = 0;
    int seed = 0;  ///< 0: from the object

    void Play();
    /// Stops emitting; living particles finish their lives.
    void Stop();
    /// Freezes emission and particles until Play.
    void Pause();
    void Clear();
    /// Emits `count` particles now (within maxParticles).
    void Emit(int count);
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return playing_ && !paused_ && emitting_; }
    int particleCount() const { return static_cast<int>(count_); }
    const Particle* particles() const { return pool_.data(); }
    /// Age fraction 0..1 of particle i; colour and size at that point.
    Color colorAt(const Particle& p) const;
    float sizeAt(const Particle& p) const;
    int sortingLayerIndex() const { return layerCache_.resolve(world(), sortingLayer); }

    void reuse(const Component& source) override;
    void reused() override;

    void prepare() override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;
    /// Advances the effect by `dt` seconds (update() calls it with the frame time).
    void simulate(float dt);

    DrawKind drawKind() const override { return DrawKind::Particles; }
    bool drawKey(size_t part, DrawKey& key) const override;
    void draw(size_t part, const DrawContext& ctx) const override;

private:
    void emitOne();
    float random01();

    std::vector<Particle> pool_;
    size_t count_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    uint64_t rng_ = 0;
    SortingLayerCache layerCache_;
};

}  // namespace vesper
