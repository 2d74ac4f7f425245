#pragma once
// A small trigger on the hero that counts the level's solid surfaces (layers 6 and 7) it
// overlaps; switched off for a while after jumps, wall exits and climbs.
#include "engine/scene/Component.h"

namespace vesper {

class Sensor_Vesper : public Component {
public:
    static void reflect(TypeBuilder<Sensor_Vesper>& t);

    int m_ColCount = 0;        ///< solid colliders overlapping the sensor
    float m_DisableTimer = 0;  ///< seconds; no contact is reported while above 0

    /// Contact: true when not disabled and something solid overlaps.
    bool State() const { return m_DisableTimer <= 0 && m_ColCount > 0; }
    /// Reports no contact for `duration` seconds.
    void Disable(float duration) { m_DisableTimer = duration; }

    void onEnable() override { m_ColCount = 0; }
    void onTriggerEnter(Collider2D& other) override;
    void onTriggerExit(Collider2D& other) override;
    void update() override;
};

}  // namespace vesper
