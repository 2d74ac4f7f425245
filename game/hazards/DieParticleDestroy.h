#pragma once
// The impact effect a bullet leaves: removes itself 2 s after it appears (back to the pool).
#include "engine/scene/Component.h"
#include "engine/scene/ObjectPool.h"

namespace vesper {

class DieParticleDestroy : public Component, public Reusable {
public:
    static void reflect(TypeBuilder<DieParticleDestroy>& t);

    void Die();

    void start() override;
    void update() override;
    void onDestroy() override;
    void reuse(const Component& source) override;

private:
    bool pending_ = false;  // a reused copy schedules its end in its next frame
};

}  // namespace vesper
