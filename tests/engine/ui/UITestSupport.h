#pragma once
// Shared by the UI tests: a painter that records what is drawn, and a component whose bound
// operations record how they were called.
#include <string>
#include <vector>

#include "engine/render/ScreenPainter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "tests/support/Harness.h"

namespace vesper::test {

class RecordingPainter : public ScreenPainter {
public:
    struct Batch {
        const Sprite* sprite;
        std::vector<ScreenVertex> vertices;
        /// Sum of the triangles' areas (logical pixels squared).
        float area() const;
    };
    struct DrawnText {
        std::string text;
        Vec2 topLeft;
        Color color;
        int scale;
    };

    Vec2 size{480, 270};
    std::vector<Batch> batches;
    std::vector<DrawnText> texts;

    Vec2 canvasSize() const override { return size; }
    void drawTriangles(const Sprite* sprite, const ScreenVertex* v, int count) override {
        batches.push_back({sprite, std::vector<ScreenVertex>(v, v + count)});
    }
    void drawText(std::string_view text, Vec2 topLeft, Color color, int scale) override {
        texts.push_back({std::string(text), topLeft, color, scale});
    }
    /// A 6x8 font with 1 pixel between glyphs and 2 between lines.
    Vec2 measureText(std::string_view text, int scale) const override;

    /// Draws every screen layer of `world` into a fresh record.
    void capture(World& world);
};

/// The target of test bindings: counts calls and keeps the last arguments.
class Probe : public Component {
public:
    static void reflect(TypeBuilder<Probe>& t) {
        t.field("hits", &Probe::hits)
            .field("lastInt", &Probe::lastInt)
            .field("lastFloat", &Probe::lastFloat)
            .field("lastBool", &Probe::lastBool)
            .field("lastText", &Probe::lastText)
            .op("Hit", &Probe::Hit)
            .op("SetInt", &Probe::SetInt)
            .op("SetFloat", &Probe::SetFloat)
            .op("SetBool", &Probe::SetBool)
            .op("SetText", &Probe::SetText);
    }
    int hits = 0;
    int lastInt = 0;
    float lastFloat = 0;
    bool lastBool = false;
    std::string lastText;
    void Hit() { ++hits; }
    void SetInt(int v) {
        ++hits;
        lastInt = v;
    }
    void SetFloat(float v) {
        ++hits;
        lastFloat = v;
    }
    void SetBool(bool v) {
        ++hits;
        lastBool = v;
    }
    void SetText(std::string_view v) {
        ++hits;
        lastText = v;
    }
};

/// A test world with the Probe type registered.
inline void addProbe(TestWorld& w) {
    w->types().add<Probe>("Probe");
}

/// A UI object of the test scenes: fixed size at a point of a 480 x 270 canvas, given in screen
/// pixels (origin top-left) for easy reading.
std::string uiObject(const std::string& name, Rect screen, const std::string& components,
                     const std::string& children = "");

}  // namespace vesper::test
