#pragma once
// Small scene pieces for the physics tests: JSON objects for boxes, bodies and a component that
// logs the trigger messages it hears.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"

namespace vesper::test {

inline std::string num(float v) {
    return std::to_string(v);
}
inline std::string vec(Vec2 v) {
    return "[" + num(v.x) + ", " + num(v.y) + "]";
}

/// A box collider object; `fields` adds collider fields (",\"isTrigger\": true").
inline std::string boxObject(const std::string& name, Vec2 pos, Vec2 size, int layer,
                             const std::string& fields = "", const std::string& more = "") {
    return "{\"name\": \"" + name + "\", \"layer\": " + std::to_string(layer) +
           ", \"transform\": {\"position\": [" + num(pos.x) + ", " + num(pos.y) +
           ", 0]}, \"components\": [{\"type\": \"BoxCollider2D\", \"fields\": {\"size\": " +
           vec(size) + fields + "}}" + more + "]}";
}

/// A dynamic body with a box; `body` adds Rigidbody2D fields, `more` further components or
/// children.
inline std::string bodyObject(const std::string& name, Vec2 pos, Vec2 size,
                              const std::string& body = "", const std::string& more = "",
                              int layer = 8) {
    return "{\"name\": \"" + name + "\", \"layer\": " + std::to_string(layer) +
           ", \"transform\": {\"position\": [" + num(pos.x) + ", " + num(pos.y) +
           ", 0]}, \"components\": [{\"type\": \"Rigidbody2D\", \"fields\": {\"fixedRotation\": "
           "true" +
           body + "}}, {\"type\": \"BoxCollider2D\", \"fields\": {\"size\": " + vec(size) + "}}" +
           more + "]}";
}

/// Ground on layer 6 whose top is at y = 0, 40 units wide.
inline std::string groundObject() {
    return boxObject("Ground", {0, -0.5f}, {40, 1}, 6);
}

inline std::string scene(const std::vector<std::string>& objects) {
    std::string s = "{\"objects\": [";
    for (size_t i = 0; i < objects.size(); ++i) s += (i ? ", " : "") + objects[i];
    return s + "]}";
}

/// Logs "enter NAME" / "exit NAME" and counts colliders on layers 6 and 7, as the hero's sensors
/// do.
class TriggerLog : public Component {
public:
    std::vector<std::string> events;
    int solidCount = 0;
    void onTriggerEnter(Collider2D& other) override {
        events.push_back("enter " + other.gameObject().name());
        if (other.gameObject().layer() == 6 || other.gameObject().layer() == 7) ++solidCount;
    }
    void onTriggerExit(Collider2D& other) override {
        events.push_back("exit " + other.gameObject().name());
        if (other.gameObject().layer() == 6 || other.gameObject().layer() == 7) --solidCount;
    }
};

}  // namespace vesper::test
