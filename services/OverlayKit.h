#pragma once
// Drawing helpers shared by the services' own screens (the leaderboard screen, the ad overlays):
// they draw above the game through ScreenLayers, in logical canvas pixels.
#include <string_view>

#include "engine/render/ScreenPainter.h"

namespace vesper::overlay {

/// Service screens draw above the game's UI canvases.
constexpr int kOrder = 1000;

inline constexpr Color kDim{0.02f, 0.02f, 0.05f, 0.78f};
inline constexpr Color kPanel = Color::rgba8(28, 26, 44, 245);
inline constexpr Color kPanelEdge = Color::rgba8(110, 104, 160);
inline constexpr Color kText = Color::rgba8(236, 236, 244);
inline constexpr Color kMuted = Color::rgba8(150, 148, 178);
inline constexpr Color kHighlight = Color::rgba8(255, 214, 90);

/// A filled rectangle with a one-pixel edge.
void panel(ScreenPainter& p, Rect r, Color fill, Color edge);
/// A control: an edged box with its label centred.
void button(ScreenPainter& p, Rect r, std::string_view label);
/// Text centred horizontally on `centerX`, top at `top`.
void textCentred(ScreenPainter& p, std::string_view text, float centerX, float top, Color c,
                 int scale);

}  // namespace vesper::overlay
