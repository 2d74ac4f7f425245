#pragma once
// The art this generator draws, each part writing its files under the assets folder.
#include <string>

#include "tools/gen_tiles/Image.h"

namespace gen {

bool savePng(const std::string& path, const Image& img, std::string& error);
bool saveText(const std::string& path, const std::string& text, std::string& error);

bool writeFont(const std::string& assets, std::string& error);
bool writeTiles(const std::string& assets, std::string& error);
bool writeGallerySprites(const std::string& assets, std::string& error);
bool writeMaps(const std::string& assets, std::string& error);

/// Tile numbers of the tileset (local ids; Tiled gids are these + 1).
namespace tile {
enum : int {
    GroundTopLeft = 0,
    GroundTop,
    GroundTopRight,
    GroundPillarTop,
    GroundLeft,
    GroundFill,
    GroundRight,
    GroundFill2,
    GroundBottomLeft,
    GroundBottom,
    GroundBottomRight,
    GroundPillar,
    GroundFill3,
    GroundBlock,
    GroundTopCrack,
    GroundPillarBottom,
    WallBrick,
    WallBrick2,
    WallTop,
    WallLeft,
    WallRight,
    WallWindow,
    WallVent,
    WallBase,
    PlatformLeft,
    PlatformMid,
    PlatformRight,
    PlatformSingle,
    PlatformStrut,
    SlideLeft,
    SlideMid,
    SlideRight,
    SlideBody,
    Grass,
    Flowers,
    Bush,
    LampTop,
    LampPole,
    LampBase,
    Crate,
    Sign,
    PipeH,
    PipeV,
    PipeElbow,
    Antenna,
    Stars,
    Moss,
    Fence,
    // The overpass: a road deck two tiles thick, its columns, rails and tunnel mouths.
    DeckTopLeft,
    DeckTop,
    DeckTopRight,
    DeckUnderLeft,
    DeckUnder,
    DeckUnderRight,
    ColumnCap,
    Column,
    ColumnLight,
    Rail,
    TunnelLintel,
    TunnelDark,
    TunnelJambLeft,
    TunnelJambRight,
    Chevron,
    Truss,
    Count
};
}  // namespace tile

constexpr int kTileColumns = 8;

}  // namespace gen
