#pragma once
// A small deterministic PNG encoder for generated art: the same pixels always give the same
// bytes, whatever libraries are installed. Images of at most 256 colours are written with a
// palette; the data is deflated with fixed Huffman codes.
#include <cstdint>
#include <string>
#include <vector>

namespace vesper {

/// PNG bytes for RGBA8 pixels (rows from the top).
std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& rgba);
/// Writes the PNG to `path` (through a temporary file and a rename); false with a message.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

}  // namespace vesper
