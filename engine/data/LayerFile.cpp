/*
 * Reads the layer config from disk or from text already in memory: the file version only fetches
 * the text, and both go through parseJson before Layers::load, so `layers` is not touched until
 * the whole text has parsed.
 */
#include "engine/data/LayerFile.h"

#include <fstream>
#include <iterator>

#include "engine/data/Json.h"
#include "engine/scene/Layers.h"

namespace vesper {

bool loadLayerFile(Layers& layers, const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot open the layer config";
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return loadLayerText(layers, text, path, error);
}

bool loadLayerText(Layers& layers, const std::string& text, const std::string& path,
                   std::string& error) {
    Json j;
    if (!parseJson(text, path, j, error)) return false;
    return layers.load(j, path, error);
}

}  // namespace vesper
