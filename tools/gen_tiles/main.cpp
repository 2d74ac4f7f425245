// gen_tiles ASSETS_DIR: draws the pixel font, the stage tileset (with its Tiled tileset), the
// gallery sprites and the gallery map. The output is the same on every run; it is committed.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/gen_tiles/Gen.h"

namespace gen {

bool savePng(const std::string& path, const Image& img, std::string& error) {
    return art::savePng(img, path, error);
}

bool saveText(const std::string& path, const std::string& text, std::string& error) {
    return art::saveText(text, path, error);
}

}  // namespace gen

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_tiles ASSETS_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::error_code ec;
    for (const char* sub : {"fonts", "sprites", "maps"})
        std::filesystem::create_directories(dir + "/" + sub, ec);
    std::string error;
    if (!gen::writeFont(dir, error) || !gen::writeTiles(dir, error) ||
        !gen::writeGallerySprites(dir, error) || !gen::writeMaps(dir, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
