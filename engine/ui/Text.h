#pragma once
// A UI text in the game's pixel font: its string, colour, alignment inside its rectangle,
// optional word wrapping at the rectangle's width, and a whole-number scale. Screens write new
// strings every frame; setText reuses the string's storage so that costs no allocation.
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/ui/NamedEnum.h"

namespace vesper {

class ScreenPainter;

class Text : public Component {
public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };

    static void reflect(TypeBuilder<Text>& t);

    std::string text;
    Color color = Color::white();
    Alignment alignment = Alignment::UpperLeft;
    bool wrap = false;
    int scale = 1;  ///< 1 or 2 (logical pixels per font pixel)

    void setText(std::string_view s) { text.assign(s.data(), s.size()); }

    /// Draws inside `screenRect` (logical pixels, origin top-left).
    void draw(ScreenPainter& painter, const Rect& screenRect) const;

private:
    /// Calls `line(view)` for each line as drawn in a rectangle `width` wide: breaks at '\n'
    /// and, when wrapping, before the word that would cross the width.
    template <class Fn>
    void forEachLine(const ScreenPainter& painter, float width, Fn&& line) const;
};

std::span<const char* const> names(Text::Alignment);
template <>
struct FieldTraits<Text::Alignment> : NamedEnumTraits<Text::Alignment> {};

}  // namespace vesper
