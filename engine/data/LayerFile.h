#pragma once
// Reading the layer config (assets/config/layers.json): project layer names, the pairs that never
// collide and the sorting layers, back to front.
#include <string>

namespace vesper {

class Layers;

/// Reads `path` into `layers`; false with one line naming the file and the place, and then
/// `layers` is unchanged.
bool loadLayerFile(Layers& layers, const std::string& path, std::string& error);
/// The same from the file's text (read from the assets), `path` naming it in errors.
bool loadLayerText(Layers& layers, const std::string& text, const std::string& path,
                   std::string& error);

}  // namespace vesper
