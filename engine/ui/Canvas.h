#pragma once
// A UI canvas: the root of a tree of UI objects drawn over the world in the logical canvas. A
// canvas is shown while its component is enabled (and its object active); canvases draw in
// ascending sort order, later ones on top. A canvas inside another one draws with its own sort
// order and is hidden whenever the outer one is.
#include "engine/scene/Component.h"

namespace vesper {

class Canvas : public Component {
public:
    static void reflect(TypeBuilder<Canvas>& t);

    int sortOrder = 0;

    /// No canvas above this one.
    bool isRoot() const;
    /// Enabled, active, and every canvas above it enabled too.
    bool isShown() const;
    /// Bound operation: shows or hides the canvas.
    void SetEnabled(bool on) { setEnabled(on); }

    void awake() override;
    void onDestroy() override;
};

}  // namespace vesper
