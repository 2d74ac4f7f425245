/*
 * Turns the JSON text of a Tiled map into a TiledMapData and stops at the first check that fails,
 * with an error that names the place. parseTiledMap wraps parseTiledMapChecked, which checks the
 * map's header, reads the tilesets and then hands the layers to readLayers. That order matters:
 * tile numbers are looked up in out.tilesets while the layers are read, and layer sizes are
 * compared with the map's. After a false result `out` may still hold the part read so far, so use
 * it only on success.
 */
#include "engine/data/TiledMapFile.h"

#include <climits>
#include <cstdint>
#include <filesystem>

#include "engine/data/AssetJson.h"
#include "engine/data/Json.h"

namespace vesper {

namespace fs = std::filesystem;

// The last tileset in list order that starts at or below `gid` wins, so the list has to ascend by
// firstGid. The result points into `tilesets` and dangles once that vector grows or is replaced.
const TiledTileset* TiledMapData::tilesetFor(uint32_t gid) const {
    // Clears the top four bits, so a flipped tile 0x80000005 is looked up as 5. It also keeps the
    // casts to int below from turning negative.
    gid &= kTiledGidMask;
    if (gid == 0) return nullptr;
    const TiledTileset* found = nullptr;
    for (const TiledTileset& t : tilesets)
        if (static_cast<int>(gid) >= t.firstGid) found = &t;
    // Numbers may have gaps between tilesets. With 100 tiles from 1 and a next tileset from 201,
    // tile 150 picks the first one here and is refused, since 150 >= 1 + 100.
    if (found && static_cast<int64_t>(gid) >= int64_t{found->firstGid} + found->tileCount)
        return nullptr;
    return found;
}

namespace {

// A whole number outside int range reads as INT_MIN, which every check below refuses.
int intOr(const Json& j, const char* key, int fallback) {
    // contains() is false on anything but an object, so a caller may pass an unchecked value and
    // gets the fallback. A number written as 16.0 is a float to the parser and takes the fallback
    // too.
    if (!j.contains(key) || !j[key].is_number_integer()) return fallback;
    // Unsigned values are handled first because one above the int64_t range would change its value
    // when read as signed. 3000000000 becomes INT_MIN here, which a width check then refuses as
    // not above 0.
    if (j[key].is_number_unsigned())
        return j[key].get<uint64_t>() > static_cast<uint64_t>(INT_MAX) ? INT_MIN
                                                                       : j[key].get<int>();
    const int64_t v = j[key].get<int64_t>();
    return v < INT_MIN || v > INT_MAX ? INT_MIN : static_cast<int>(v);
}

// A text or flag of the right type, else the fallback (json's value() throws on a wrong type).
std::string textOr(const Json& j, const char* key, const char* fallback) {
    return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>()
                                                                  : fallback;
}
bool flagOr(const Json& j, const char* key, bool fallback) {
    return j.is_object() && j.contains(key) && j[key].is_boolean() ? j[key].get<bool>() : fallback;
}

// Sizes a map or tileset may have: far beyond any real one, small enough that no sum or product
// of them leaves int range.
constexpr int kMaxTiles = 1 << 20;    // tiles in a tileset, tiles across or down a map
constexpr int kMaxTilePixels = 4096;  // a tile's width or height, margins and spacing
// Caps the product of width and height. Both sides may be 1 << 20 on their own, so that product
// has to be computed in 64 bits before it is compared.
constexpr int64_t kMaxMapTiles = 1 << 24;

// Reads a tileset either embedded in the map or from its own file; `dir` is the folder its image
// path is relative to. out.firstGid is not touched: it belongs to the map's reference, and the
// caller has set it already.
bool readTileset(const Json& t, const std::string& dir, const std::string& where, Assets& assets,
                 TiledTileset& out, std::string& error) {
    if (!t.is_object() || !t.contains("image") || !t["image"].is_string()) {
        error = where +
                ": expected a tileset with one \"image\" (collections of images are not supported)";
        return false;
    }
    out.name = t.contains("name") && t["name"].is_string() ? t["name"].get<std::string>() : "";
    out.columns = intOr(t, "columns", 0);
    out.tileCount = intOr(t, "tilecount", 0);
    out.tileWidth = intOr(t, "tilewidth", 16);
    out.tileHeight = intOr(t, "tileheight", 16);
    out.margin = intOr(t, "margin", 0);
    out.spacing = intOr(t, "spacing", 0);
    // A missing columns or tilecount was read as 0 and fails here, while missing tile sizes were
    // read as 16 and pass. The division by out.columns further down relies on this check.
    if (out.columns <= 0 || out.tileCount <= 0 || out.tileWidth <= 0 || out.tileHeight <= 0) {
        error = where + ": columns, tilecount, tilewidth and tileheight must be above 0";
        return false;
    }
    if (out.columns > kMaxTiles || out.tileCount > kMaxTiles || out.tileWidth > kMaxTilePixels ||
        out.tileHeight > kMaxTilePixels || out.margin < 0 || out.margin > kMaxTilePixels ||
        out.spacing < 0 || out.spacing > kMaxTilePixels) {
        error = where + ": columns and tilecount must be at most " + std::to_string(kMaxTiles) +
                ", tilewidth and tileheight at most " + std::to_string(kMaxTilePixels) +
                ", margin and spacing from 0 to " + std::to_string(kMaxTilePixels);
        return false;
    }
    // Normalising resolves the steps up: dir "maps" with image "../sprites/cave.png" gives
    // "sprites/cave.png". The folder test below compares text and would fail on the unresolved
    // form.
    const std::string image =
        (fs::path(dir) / t["image"].get<std::string>()).lexically_normal().generic_string();
    const fs::path ip(image);
    // The parent must be exactly "sprites", so a subfolder such as sprites/cave/a.png is refused.
    // The extension is compared with case, so ".PNG" is refused too.
    if (ip.parent_path() != "sprites" || ip.extension() != ".png") {
        error = where + ": image '" + image + "' must be a PNG in assets/sprites/";
        return false;
    }
    std::string err;
    // The image is loaded by bare name, "cave" for sprites/cave.png, which is why no other folder
    // or extension can be accepted above.
    const auto img = assets.load<TilesetImage>(ip.stem().string(), err);
    if (!img) {
        error = where + ": " + err;
        return false;
    }
    out.texture = img->texture;
    // Rounds up so that a partly filled last row counts: 10 tiles in 4 columns give (10 + 3) / 4 =
    // 3 rows.
    const int64_t rows = (int64_t{out.tileCount} + out.columns - 1) / out.columns;
    // Spacing lies between tiles, so the one after the last tile is taken off again: margin 1 and
    // 4 columns of 16 pixels with spacing 2 need 1 + 4 * 18 - 2 = 71 pixels. A margin on the far
    // side is not demanded. The 64-bit factors are needed because 1 << 20 columns of 8192 pixels
    // exceed int.
    if (out.margin + int64_t{out.columns} * (out.tileWidth + out.spacing) - out.spacing >
            img->width ||
        out.margin + rows * (out.tileHeight + out.spacing) - out.spacing > img->height) {
        error =
            where + ": " + std::to_string(out.tileCount) + " tiles do not fit in '" + image + "'";
        return false;
    }
    return true;
}

// Appends the layers to out.layers in file order, descending into groups. Needs out.width,
// out.height and out.tilesets to be final, and `layers` to be an array. A layer is appended once
// it has been read completely, so a failure leaves the earlier ones in place.
bool readLayers(const Json& layers, const std::string& label, TiledMapData& out, Assets& assets,
                bool checkPrefabs, std::string& error) {
    for (size_t i = 0; i < layers.size(); ++i) {
        const Json& l = layers[i];
        TiledLayer layer;
        layer.id = intOr(l, "id", static_cast<int>(i));
        layer.name =
            l.contains("name") && l["name"].is_string() ? l["name"].get<std::string>() : "";
        const std::string where =
            label + ": layer '" + layer.name + "' (id " + std::to_string(layer.id) + ")";
        const std::string type =
            l.contains("type") && l["type"].is_string() ? l["type"].get<std::string>() : "";
        layer.visible =
            !l.contains("visible") || !l["visible"].is_boolean() || l["visible"].get<bool>();
        layer.opacity =
            l.contains("opacity") && l["opacity"].is_number() ? l["opacity"].get<float>() : 1.0f;
        // The default order is the number of layers appended so far, so later layers get higher
        // numbers. A group is not appended itself and uses up no number: a group of two layers
        // followed by a third gives 0, 1, 2. A sortingOrder property replaces this default.
        layer.sortingOrder = static_cast<int>(out.layers.size());
        if (l.contains("properties") && l["properties"].is_array())
            for (const Json& p : l["properties"]) {
                // Custom properties are optional extras here: malformed entries, other names and
                // values of the wrong type are skipped without an error, and the defaults stay.
                if (!p.is_object() || !p.contains("name") || !p.contains("value")) continue;
                if (p["name"] == "sortingLayer" && p["value"].is_string())
                    layer.sortingLayer = p["value"].get<std::string>();
                if (p["name"] == "sortingOrder" && p["value"].is_number_integer())
                    layer.sortingOrder = p["value"].get<int>();
            }
        // The children go straight into the same out.layers, so the result is one flat list
        // without any nesting.
        if (type == "group") {
            if (!l.contains("layers") || !l["layers"].is_array()) continue;
            if (!readLayers(l["layers"], label, out, assets, checkPrefabs, error)) return false;
            continue;
        }
        if (type == "tilelayer") {
            layer.kind = TiledLayer::Kind::Tiles;
            layer.width = intOr(l, "width", 0);
            layer.height = intOr(l, "height", 0);
            // Tiled leaves "encoding" out for plain number lists, so a missing key counts as CSV.
            if (l.contains("encoding") && l["encoding"] != "csv") {
                error = where + ": tile data must be CSV (set the map's tile layer format to CSV)";
                return false;
            }
            if (l.contains("chunks")) {
                error = where + ": infinite maps are not supported";
                return false;
            }
            // Passing this check makes layer.width equal to the map's, which is above 0. The
            // divisions by it in the error below and the row-by-row reading of `gids` depend on
            // that.
            if (!l.contains("data") || !l["data"].is_array() ||
                l["data"].size() !=
                    static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height) ||
                layer.width != out.width || layer.height != out.height) {
                error = where + ": expected " + std::to_string(out.width) + " x " +
                        std::to_string(out.height) + " tiles of data";
                return false;
            }
            layer.gids.reserve(l["data"].size());
            for (size_t k = 0; k < l["data"].size(); ++k) {
                const Json& g = l["data"][k];
                // The parser stores non-negative whole numbers as unsigned; the second test also
                // admits such a value held as signed. Negative numbers and fractions are refused.
                if (!g.is_number_unsigned() && !(g.is_number_integer() && g.get<int64_t>() >= 0)) {
                    error = where + ": data[" + std::to_string(k) + "]: expected a tile number";
                    return false;
                }
                const uint32_t gid = static_cast<uint32_t>(g.get<uint64_t>());
                // 0 is an empty cell and needs no tileset. The flip flags are masked off for the
                // test alone: the number is stored below with them.
                if ((gid & kTiledGidMask) != 0 && !out.tilesetFor(gid)) {
                    // Converts the list position to column and row: in a map 10 tiles wide,
                    // data[23] is reported as tile 3,2.
                    error = where + ": tile " +
                            std::to_string(k % static_cast<size_t>(layer.width)) + "," +
                            std::to_string(k / static_cast<size_t>(layer.width)) +
                            ": tile number " + std::to_string(gid & kTiledGidMask) +
                            " is in no tileset";
                    return false;
                }
                layer.gids.push_back(gid);
            }
        } else if (type == "objectgroup") {
            layer.kind = TiledLayer::Kind::Objects;
            // A missing or mistyped "objects" gives an empty layer, not an error.
            const Json objs =
                l.contains("objects") && l["objects"].is_array() ? l["objects"] : Json::array();
            for (const Json& o : objs) {
                TiledObject obj;
                // Read before the type check so that the error below can name the object; a value
                // that is not an object yields 0.
                obj.id = intOr(o, "id", 0);
                const std::string ow = where + ": object " + std::to_string(obj.id);
                if (!o.is_object()) {
                    error = ow + ": expected an object";
                    return false;
                }
                obj.name =
                    o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : "";
                // Tiled 1.8 writes the class as "type"; 1.9 and later as "class".
                for (const char* key : {"class", "type"})
                    if (obj.className.empty() && o.contains(key) && o[key].is_string())
                        obj.className = o[key].get<std::string>();
                auto num = [&](const char* key) {
                    return o.contains(key) && o[key].is_number() ? o[key].get<float>() : 0.0f;
                };
                obj.x = num("x");
                obj.y = num("y");
                obj.width = num("width");
                obj.height = num("height");
                obj.rotation = num("rotation");
                obj.visible = !o.contains("visible") || !o["visible"].is_boolean() ||
                              o["visible"].get<bool>();
                obj.point =
                    o.contains("point") && o["point"].is_boolean() && o["point"].get<bool>();
                // Keeps the flip flags, as tile layers do. The number is not looked up in the
                // tilesets here, and 0 stands for no tile.
                obj.gid = o.contains("gid") && o["gid"].is_number_unsigned()
                              ? o["gid"].get<uint32_t>()
                              : 0;
                // The list is copied as raw JSON. Its entries are not checked here, so whoever
                // applies them has to check names and types.
                if (o.contains("properties")) {
                    if (!o["properties"].is_array()) {
                        error = ow + ": properties: expected a list";
                        return false;
                    }
                    obj.properties = o["properties"];
                }
                if (obj.className.empty()) {
                    error = ow + (obj.name.empty() ? "" : " '" + obj.name + "'") +
                            ": no class (it names the prefab to place)";
                    return false;
                }
                // Tests just that the prefab file exists; it is not parsed. With checkPrefabs off,
                // a map can be read without its prefabs being there.
                if (checkPrefabs && !assets.exists("prefabs/" + obj.className + ".json")) {
                    error = ow + (obj.name.empty() ? "" : " '" + obj.name + "'") + ": class '" +
                            obj.className + "' names no prefab (no assets/prefabs/" +
                            obj.className + ".json)";
                    return false;
                }
                layer.objects.push_back(std::move(obj));
            }
        } else {
            // Image layers end here, and so does an entry without a type or one that is not an
            // object, with '' as its type.
            error = where + ": layers of type '" + type + "' are not supported";
            return false;
        }
        out.layers.push_back(std::move(layer));
    }
    return true;
}

}  // namespace

namespace {
bool parseTiledMapChecked(const std::string& text, const std::string& name, Assets& assets,
                          bool checkPrefabs, TiledMapData& out, std::string& error);
}  // namespace

bool parseTiledMap(const std::string& text, const std::string& name, Assets& assets,
                   bool checkPrefabs, TiledMapData& out, std::string& error) {
    // Every read below checks its types; a value of a type that slipped through is still a
    // clear error about the map, not an exception that ends the game.
    try {
        return parseTiledMapChecked(text, name, assets, checkPrefabs, out, error);
    } catch (const Json::exception& e) {
        std::string what = e.what();
        // The library's messages start with a bracketed id, as in "[json.exception.type_error.302]
        // type must be ...". Cutting after "] " leaves the readable part; a message without it is
        // used whole.
        const size_t p = what.find("] ");
        error = "maps/" + name + ".tmj: unexpected value (" +
                (p == std::string::npos ? what : what.substr(p + 2)) + ")";
        // The exception can come from the middle of a layer list, so the half-read map is dropped.
        out = TiledMapData{};
        return false;
    }
}

namespace {
// Resets `out` before anything is checked, so a failed reload also loses the map it held before.
bool parseTiledMapChecked(const std::string& text, const std::string& name, Assets& assets,
                          bool checkPrefabs, TiledMapData& out, std::string& error) {
    const std::string label = "maps/" + name + ".tmj";
    out = TiledMapData{};
    out.name = name;
    out.label = label;
    Json j;
    if (!parseAssetJson(text, label, j, error)) return false;
    if (!j.is_object() || textOr(j, "type", "") != "map") {
        error = label + ": expected a Tiled map ({\"type\": \"map\", ...})";
        return false;
    }
    // A missing orientation counts as orthogonal, and a missing "infinite" below as false.
    if (textOr(j, "orientation", "orthogonal") != "orthogonal") {
        error = label + ": only orthogonal maps are supported";
        return false;
    }
    if (flagOr(j, "infinite", false)) {
        error = label + ": infinite maps are not supported";
        return false;
    }
    out.width = intOr(j, "width", 0);
    out.height = intOr(j, "height", 0);
    out.tileWidth = intOr(j, "tilewidth", 16);
    out.tileHeight = intOr(j, "tileheight", 16);
    if (out.width <= 0 || out.height <= 0 || out.tileWidth <= 0 || out.tileHeight <= 0) {
        error = label + ": width, height, tilewidth and tileheight must be above 0";
        return false;
    }
    // Each side is limited and then the product: 5000 x 4000 passes the first two tests but is
    // refused for its 20000000 tiles, above 1 << 24.
    if (out.width > kMaxTiles || out.height > kMaxTiles ||
        int64_t{out.width} * out.height > kMaxMapTiles || out.tileWidth > kMaxTilePixels ||
        out.tileHeight > kMaxTilePixels) {
        error = label + ": the map is too large (at most " + std::to_string(kMaxMapTiles) +
                " tiles, tiles at most " + std::to_string(kMaxTilePixels) + " pixels)";
        return false;
    }
    if (!j.contains("tilesets") || !j["tilesets"].is_array() || !j.contains("layers") ||
        !j["layers"].is_array()) {
        error = label + ": expected \"tilesets\" and \"layers\" lists";
        return false;
    }
    for (size_t i = 0; i < j["tilesets"].size(); ++i) {
        const Json& ref = j["tilesets"][i];
        std::string where = label + ": tilesets[" + std::to_string(i) + "]";
        TiledTileset ts;
        ts.firstGid = intOr(ref, "firstgid", 0);
        // The upper bound leaves room for the largest tileset allowed, so firstGid + tileCount
        // stays within int. An entry that is not an object reads as 0 and is refused here as well.
        if (ts.firstGid <= 0 || ts.firstGid > INT_MAX - kMaxTiles) {
            error = where + ": firstgid must be from 1 to " + std::to_string(INT_MAX - kMaxTiles);
            return false;
        }
        if (ref.contains("source")) {
            if (!ref["source"].is_string()) {
                error = where + ": source: expected a file name";
                return false;
            }
            // A source is relative to the map's folder: "../tilesets/cave.tsj" becomes
            // "tilesets/cave.tsj". An absolute source replaces "maps" altogether when joined,
            // which the check below looks for.
            const std::string src = (fs::path("maps") / ref["source"].get<std::string>())
                                        .lexically_normal()
                                        .generic_string();
            where += " '" + src + "'";
            std::string body, err;
            // Works because the path is already normalised: leftover steps up can then stand only
            // at its start, as "../../x.tsj" leaves "../x.tsj".
            if (src.rfind("../", 0) == 0 || src == ".." || fs::path(src).is_absolute()) {
                error = where + ": the tileset path leaves the assets folder";
                return false;
            }
            if (!assets.exists(src)) {
                error = where + ": the tileset file is missing (no assets/" + src + ")";
                return false;
            }
            if (!assets.readText(src, body, err)) {
                error = where + ": " + err;
                return false;
            }
            Json tj;
            if (!parseJson(body, src, tj, err)) {
                error = label + ": " + err;
                return false;
            }
            // In a tileset file the image path is relative to that file, not to the map, so its
            // own folder is passed. The embedded case below passes "maps" instead.
            if (!readTileset(tj, fs::path(src).parent_path().generic_string(), where, assets, ts,
                             error))
                return false;
        } else if (!readTileset(ref, "maps", where, assets, ts, error)) {
            return false;
        }
        out.tilesets.push_back(std::move(ts));
    }
    return readLayers(j["layers"], label, out, assets, checkPrefabs, error);
}
}  // namespace

}  // namespace vesper
