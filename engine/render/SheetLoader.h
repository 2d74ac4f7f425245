#pragma once
// Loaders for "texture:NAME" (assets/sprites/NAME.png), "sheet:NAME" (NAME.png + NAME.json) and
// "sprite:NAME#TAG/N", "sprite:NAME#N" or "sprite:NAME" (frame 0).
//
// Sheet JSON, as pixel-art editors export it (array form):
//   {"frames": [{"filename": "idle 0", "frame": {"x": 0, "y": 0, "w": 32, "h": 32},
//                "duration": 100, "pivot": {"x": 0.5, "y": 0}}],
//    "meta": {"image": "hero.png", "size": {"w": 256, "h": 256}, "pixelsPerUnit": 16,
//             "pivot": {"x": 0.5, "y": 0.5},
//             "frameTags": [{"name": "idle", "from": 0, "to": 3, "direction": "forward"}]}}
// Durations are milliseconds; pivots are 0..1 from the bottom-left (per frame, else the meta's).
#include <memory>
#include <string>

#include "engine/render/Sprite.h"

namespace vesper {

class Assets;

void addSpriteLoaders(Assets& assets);

/// Reads a PNG into RGBA8 pixels; false with a message naming the file.
bool loadPng(const std::string& path, Texture& out, std::string& error);
/// Parses a sheet's JSON text for `texture`; errors name `label` and the frame or tag.
bool parseSheet(const std::string& json, const std::string& label, std::shared_ptr<Texture> texture,
                SpriteSheet& out, std::string& error);

}  // namespace vesper
