#pragma once
// A polyline of two or more points with a width and a colour (start to end), shown while the
// component is enabled. Points are world positions, or local to the object when
// useWorldSpace is false. Aiming lasers use it.
#include <string>
#include <vector>

#include "engine/render/Drawable.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/Component.h"

namespace vesper {

class LineRenderer : public Component, public Drawable {
public:
    static void reflect(TypeBuilder<LineRenderer>& t);

    std::vector<Vec3> points;
    float width = 0.0625f;  ///< world units (0.0625 is one canvas pixel)
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;
    std::string sortingLayer = "Default";  ///< the scene names its own ("Effects" in the game)
    int sortingOrder = 0;

    int positionCount() const { return static_cast<int>(points.size()); }
    void setPositionCount(int n) { points.resize(static_cast<size_t>(std::max(0, n))); }
    void setPosition(int i, Vec3 p) {
        if (i >= 0 && i < positionCount()) points[static_cast<size_t>(i)] = p;
    }
    Vec3 getPosition(int i) const {
        return i >= 0 && i < positionCount() ? points[static_cast<size_t>(i)] : Vec3{};
    }
    void setColor(Color c) { startColor = endColor = c; }
    int sortingLayerIndex() const { return layerCache_.resolve(world(), sortingLayer); }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    DrawKind drawKind() const override { return DrawKind::Line; }
    bool drawKey(size_t part, DrawKey& key) const override;
    void draw(size_t part, const DrawContext& ctx) const override;

private:
    SortingLayerCache layerCache_;
};

}  // namespace vesper
