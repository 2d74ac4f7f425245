#pragma once
// The game's shared palette: a dusky neon city. Deep indigo and violet shadows, warm oranges,
// teal accents. Every sheet draws from these ramps (dark to light).
#include "tools/art/Canvas.h"

namespace art::pal {

constexpr Rgba kInk = rgb(0x140c22);       // outlines and the darkest shadow
constexpr Rgba kIndigo0 = rgb(0x1e1535);
constexpr Rgba kIndigo1 = rgb(0x2b1f4c);
constexpr Rgba kIndigo2 = rgb(0x3d2c66);
constexpr Rgba kViolet0 = rgb(0x553a82);
constexpr Rgba kViolet1 = rgb(0x7550a4);
constexpr Rgba kViolet2 = rgb(0x9a72c4);
constexpr Rgba kMauve = rgb(0xc48fc8);
constexpr Rgba kRose = rgb(0xe06b7c);
constexpr Rgba kRed0 = rgb(0x8c2238);
constexpr Rgba kRed1 = rgb(0xc9384a);
constexpr Rgba kRed2 = rgb(0xf06a5e);
constexpr Rgba kOrange0 = rgb(0xb8472e);
constexpr Rgba kOrange1 = rgb(0xe8743a);
constexpr Rgba kOrange2 = rgb(0xf7a24e);
constexpr Rgba kGold = rgb(0xffcf5c);
constexpr Rgba kCream = rgb(0xfff1cf);
constexpr Rgba kWhite = rgb(0xfbf8ff);
constexpr Rgba kTeal0 = rgb(0x145a66);
constexpr Rgba kTeal1 = rgb(0x1f8c8c);
constexpr Rgba kTeal2 = rgb(0x35c4b0);
constexpr Rgba kTeal3 = rgb(0x8ff0da);
constexpr Rgba kCyan = rgb(0x6fe3ff);
constexpr Rgba kSteel0 = rgb(0x3a3f63);
constexpr Rgba kSteel1 = rgb(0x5a6390);
constexpr Rgba kSteel2 = rgb(0x8d9ac4);
constexpr Rgba kSteel3 = rgb(0xc4cde6);
constexpr Rgba kWood0 = rgb(0x5c3030);
constexpr Rgba kWood1 = rgb(0x8a4f3c);
constexpr Rgba kWood2 = rgb(0xb87a52);
constexpr Rgba kLeaf0 = rgb(0x1d4a45);
constexpr Rgba kLeaf1 = rgb(0x2e7a5a);
constexpr Rgba kLeaf2 = rgb(0x5cb86a);
constexpr Rgba kLeaf3 = rgb(0xa6e07a);
constexpr Rgba kGreen = rgb(0x7ee05a);
constexpr Rgba kYellow = rgb(0xffe45c);

}  // namespace art::pal
