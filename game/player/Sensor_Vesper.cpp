/*
 * Counts solid colliders entering and leaving the sensor's trigger and runs its blind time down,
 * the two values State() tests for contact.
 */
#include "game/player/Sensor_Vesper.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"

namespace vesper {

namespace {
bool isSolidSurface(const Collider2D& c) {
    const int layer = c.gameObject().layer();
    return layer == 6 || layer == 7;
}
}  // namespace

void Sensor_Vesper::reflect(TypeBuilder<Sensor_Vesper>& t) {
    t.field("m_ColCount", &Sensor_Vesper::m_ColCount)
        .field("m_DisableTimer", &Sensor_Vesper::m_DisableTimer)
        .op("Disable", &Sensor_Vesper::Disable);
}

void Sensor_Vesper::onTriggerEnter(Collider2D& other) {
    if (isSolidSurface(other)) ++m_ColCount;
}

// Counting goes on while the sensor is blind, so a surface still overlapped counts as contact once
// the timer reaches 0.
void Sensor_Vesper::onTriggerExit(Collider2D& other) {
    if (isSolidSurface(other)) --m_ColCount;
}

void Sensor_Vesper::update() {
    m_DisableTimer -= time().deltaTime;
}

}  // namespace vesper
