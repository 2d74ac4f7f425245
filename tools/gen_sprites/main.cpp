// gen_sprites OUT: draws every sprite sheet of the game except the font and the tiles into
// OUT/sprites/ (PNG + JSON). Run as `gen_sprites assets` from the source folder; the output is
// committed and a test checks that it matches a fresh run byte for byte.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "tools/gen_sprites/Sprites.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]).empty() || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: gen_sprites OUTPUT_FOLDER (writes OUTPUT_FOLDER/sprites/*.png and *.json)\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/sprites";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "gen_sprites: %s: cannot create the folder (%s)\n", dir.c_str(),
                     ec ? ec.message().c_str() : "not a folder");
        return 1;
    }
    using Writer = bool (*)(const std::string&, std::string&);
    const Writer writers[] = {art::writeHero,   art::writeDust,   art::writeDashFx,      art::writeTurret,
                              art::writeCar,    art::writeWave,   art::writePortal,      art::writeBooster,
                              art::writeBackgrounds, art::writeProps, art::writeUi, art::writeFade,
                              art::writeScreens, art::writeIcon};
    try {
        for (Writer w : writers) {
            std::string error;
            if (!w(dir, error)) {
                std::fprintf(stderr, "gen_sprites: %s\n", error.c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_sprites: %s\n", e.what());
        return 1;
    }
    return 0;
}
