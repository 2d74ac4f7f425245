#include "engine/render/TiledMap.h"

#include <climits>
#include <cstdint>
#include <filesystem>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace vesper {

namespace fs = std::filesystem;

const TiledTileset* TiledMapData::tilesetFor(uint32_t gid) const {
    gid &= kTiledGidMask;
    if (gid == 0) return nullptr;
    const TiledTileset* found = nullptr;
    for (const TiledTileset& t : tilesets)
        if (static_cast<int>(gid) >= t.firstGid) found = &t;
    if (found && static_cast<int64_t>(gid) >= int64_t{found->firstGid} + found->tileCount)
        return nullptr;
    return found;
}

namespace {

// A whole number outside int range reads as INT_MIN, which every check below refuses.
int intOr(const Json& j, const char* key, int fallback) {
    if (!j.contains(key) || !j[key].is_number_integer()) return fallback;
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
constexpr int64_t kMaxMapTiles = 1 << 24;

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
    const std::string image =
        (fs::path(dir) / t["image"].get<std::string>()).lexically_normal().generic_string();
    const fs::path ip(image);
    if (ip.parent_path() != "sprites" || ip.extension() != ".png") {
        error = where + ": image '" + image + "' must be a PNG in assets/sprites/";
        return false;
    }
    std::string err;
    out.texture = assets.load<Texture>("texture:" + ip.stem().string(), err);
    if (!out.texture) {
        error = where + ": " + err;
        return false;
    }
    const int64_t rows = (int64_t{out.tileCount} + out.columns - 1) / out.columns;
    if (out.margin + int64_t{out.columns} * (out.tileWidth + out.spacing) - out.spacing >
            out.texture->width ||
        out.margin + rows * (out.tileHeight + out.spacing) - out.spacing > out.texture->height) {
        error =
            where + ": " + std::to_string(out.tileCount) + " tiles do not fit in '" + image + "'";
        return false;
    }
    return true;
}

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
        layer.sortingOrder = static_cast<int>(out.layers.size());
        if (l.contains("properties") && l["properties"].is_array())
            for (const Json& p : l["properties"]) {
                if (!p.is_object() || !p.contains("name") || !p.contains("value")) continue;
                if (p["name"] == "sortingLayer" && p["value"].is_string())
                    layer.sortingLayer = p["value"].get<std::string>();
                if (p["name"] == "sortingOrder" && p["value"].is_number_integer())
                    layer.sortingOrder = p["value"].get<int>();
            }
        if (type == "group") {
            if (!l.contains("layers") || !l["layers"].is_array()) continue;
            if (!readLayers(l["layers"], label, out, assets, checkPrefabs, error)) return false;
            continue;
        }
        if (type == "tilelayer") {
            layer.kind = TiledLayer::Kind::Tiles;
            layer.width = intOr(l, "width", 0);
            layer.height = intOr(l, "height", 0);
            if (l.contains("encoding") && l["encoding"] != "csv") {
                error = where + ": tile data must be CSV (set the map's tile layer format to CSV)";
                return false;
            }
            if (l.contains("chunks")) {
                error = where + ": infinite maps are not supported";
                return false;
            }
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
                if (!g.is_number_unsigned() && !(g.is_number_integer() && g.get<int64_t>() >= 0)) {
                    error = where + ": data[" + std::to_string(k) + "]: expected a tile number";
                    return false;
                }
                const uint32_t gid = static_cast<uint32_t>(g.get<uint64_t>());
                if ((gid & kTiledGidMask) != 0 && !out.tilesetFor(gid)) {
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
            const Json objs =
                l.contains("objects") && l["objects"].is_array() ? l["objects"] : Json::array();
            for (const Json& o : objs) {
                TiledObject obj;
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
                obj.gid = o.contains("gid") && o["gid"].is_number_unsigned()
                              ? o["gid"].get<uint32_t>()
                              : 0;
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
                if (checkPrefabs && !assets.exists("prefabs/" + obj.className + ".json")) {
                    error = ow + (obj.name.empty() ? "" : " '" + obj.name + "'") + ": class '" +
                            obj.className + "' names no prefab (no assets/prefabs/" +
                            obj.className + ".json)";
                    return false;
                }
                layer.objects.push_back(std::move(obj));
            }
        } else {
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
        const size_t p = what.find("] ");
        error = "maps/" + name + ".tmj: unexpected value (" +
                (p == std::string::npos ? what : what.substr(p + 2)) + ")";
        out = TiledMapData{};
        return false;
    }
}

namespace {
bool parseTiledMapChecked(const std::string& text, const std::string& name, Assets& assets,
                          bool checkPrefabs, TiledMapData& out, std::string& error) {
    const std::string label = "maps/" + name + ".tmj";
    out = TiledMapData{};
    out.name = name;
    out.label = label;
    Json j;
    if (!parseJson(text, label, j, error)) return false;
    if (!j.is_object() || textOr(j, "type", "") != "map") {
        error = label + ": expected a Tiled map ({\"type\": \"map\", ...})";
        return false;
    }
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
        if (ts.firstGid <= 0 || ts.firstGid > INT_MAX - kMaxTiles) {
            error = where + ": firstgid must be from 1 to " + std::to_string(INT_MAX - kMaxTiles);
            return false;
        }
        if (ref.contains("source")) {
            if (!ref["source"].is_string()) {
                error = where + ": source: expected a file name";
                return false;
            }
            const std::string src = (fs::path("maps") / ref["source"].get<std::string>())
                                        .lexically_normal()
                                        .generic_string();
            where += " '" + src + "'";
            std::string body, err;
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

void addMapLoader(Assets& assets) {
    assets.addLoader(
        "map", [](Assets& a, const std::string& name, std::string& err) -> std::shared_ptr<void> {
            if (!checkAssetName("map", name, err)) return nullptr;
            const std::string file = "maps/" + name + ".tmj";
            if (!a.exists(file)) {
                err = "map '" + name + "' does not exist (no assets/" + file + ")";
                return nullptr;
            }
            std::string text;
            if (!a.readText(file, text, err)) return nullptr;
            auto m = std::make_shared<TiledMapData>();
            if (!parseTiledMap(text, name, a, true, *m, err)) return nullptr;
            return m;
        });
}

std::vector<TileRect> mergeSolidTiles(const std::vector<uint8_t>& solid, int w, int h) {
    std::vector<TileRect> out;
    if (w <= 0 || h <= 0 || solid.size() < static_cast<size_t>(w) * static_cast<size_t>(h))
        return out;
    std::vector<uint8_t> used(solid.size(), 0);
    auto at = [&](int x, int y) {
        return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
    };
    auto free = [&](int x, int y) { return solid[at(x, y)] && !used[at(x, y)]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!free(x, y)) continue;
            int rw = 1;
            while (x + rw < w && free(x + rw, y)) ++rw;
            int rh = 1;
            for (; y + rh < h; ++rh) {
                bool full = true;
                for (int k = 0; k < rw && full; ++k) full = free(x + k, y + rh);
                if (!full) break;
            }
            for (int yy = y; yy < y + rh; ++yy)
                for (int xx = x; xx < x + rw; ++xx) used[at(xx, yy)] = 1;
            out.push_back({x, y, rw, rh});
        }
    return out;
}

// The component ---------------------------------------------------------------------------

void TiledMap::reflect(TypeBuilder<TiledMap>& t) {
    t.field("map", &TiledMap::map);
}

int TiledMap::sortingLayerIndex(size_t layer) const {
    const TiledMapData* m = map.get();
    if (!m || layer >= m->layers.size() || layer >= layerCaches_.size())
        return world().layers().defaultSortingLayer();
    return layerCaches_[layer].resolve(world(), m->layers[layer].sortingLayer);
}

void TiledMap::awake() {
    build();
}

void TiledMap::onEnable() {
    joinSystem<Renderer>(this);
}
void TiledMap::onDisable() {
    leaveSystem<Renderer>(this);
}
void TiledMap::onDestroy() {
    onDisable();
}

namespace {

struct SolidRole {
    const char* layerName;
    bool oneWay;
};
constexpr SolidRole kSolidRoles[] = {
    {"Ground", false}, {"Wall", false}, {"Slide", false}, {"Platform", true}};

// A Tiled property as a field value.
bool propertyValue(const Json& p, const std::unordered_map<int, std::string>& paths, Json& out,
                   std::string& error) {
    const std::string type = textOr(p, "type", "string");
    const Json& v = p["value"];
    if (type == "color") {
        // Tiled writes #AARRGGBB; our colours read #RRGGBBAA.
        const std::string s = v.is_string() ? v.get<std::string>() : "";
        if (s.size() == 9 && s[0] == '#')
            out = "#" + s.substr(3) + s.substr(1, 2);
        else if (s.size() == 7 && s[0] == '#')
            out = s;
        else if (s.empty())
            out = "#00000000";
        else {
            error = "expected a colour, got '" + s + "'";
            return false;
        }
        return true;
    }
    if (type == "object") {
        const int id = v.is_number_integer() ? v.get<int>() : 0;
        if (id == 0) {
            out = nullptr;
            return true;
        }
        auto it = paths.find(id);
        if (it == paths.end()) {
            error = "refers to object " + std::to_string(id) + ", which the map does not place";
            return false;
        }
        out = "@" + it->second;
        return true;
    }
    out = v;
    return true;
}

}  // namespace

void TiledMap::build() {
    const TiledMapData* m = map.get();
    if (built_ || !m || gameObject().isTemplate()) return;
    built_ = true;
    layerCaches_.assign(m->layers.size(), SortingLayerCache{});
    World& w = world();
    const float unitX = 1.0f / static_cast<float>(m->tileWidth);  // tiles are one unit
    const float unitY = 1.0f / static_cast<float>(m->tileHeight);
    std::vector<GameObject*> made;

    // Solid layers.
    const TypeInfo* box = w.types().find("BoxCollider2D");
    bool reported = false;
    LoadContext ctx;
    ctx.world = &w;
    ctx.file = m->label;
    ctx.localRoot = &gameObject();
    for (const TiledLayer& layer : m->layers) {
        if (layer.kind != TiledLayer::Kind::Tiles) continue;
        const SolidRole* role = nullptr;
        for (const SolidRole& r : kSolidRoles)
            if (layer.name == r.layerName) role = &r;
        if (!role) continue;
        if (!box) {
            if (!reported)
                log::error(
                    m->label +
                    ": no BoxCollider2D component type; the map's solid layers get no colliders");
            reported = true;
            continue;
        }
        const int physicsLayer = w.layers().find(role->layerName);
        if (physicsLayer < 0) {
            log::error(m->label + ": layer '" + layer.name + "' (id " + std::to_string(layer.id) +
                       "): no physics layer named '" + role->layerName + "'");
            continue;
        }
        std::vector<uint8_t> solid(layer.gids.size());
        for (size_t i = 0; i < solid.size(); ++i) solid[i] = (layer.gids[i] & kTiledGidMask) != 0;
        const auto rects = mergeSolidTiles(solid, layer.width, layer.height);
        for (size_t i = 0; i < rects.size(); ++i) {
            const TileRect& r = rects[i];
            GameObject& o =
                w.createDormant(layer.name + " " + std::to_string(i), &gameObject(), false);
            o.setLayer(physicsLayer);
            o.transform().setLocalPosition(
                {static_cast<float>(r.x) + static_cast<float>(r.w) * 0.5f,
                 static_cast<float>(m->height - r.y) - static_cast<float>(r.h) * 0.5f, 0});
            Component* c = o.addComponent(*box);
            Json fields = {{"size", Json::array({r.w, r.h})}, {"offset", Json::array({0, 0})}};
            if (role->oneWay) fields["oneWay"] = true;
            std::string err;
            if (!c || !applyFields(*c, fields, ctx, err)) {
                log::error(m->label + ": layer '" + layer.name + "' (id " +
                           std::to_string(layer.id) +
                           "): " + (c ? err : "cannot create BoxCollider2D"));
                w.destroyTemplate(o);
                break;
            }
            made.push_back(&o);
            ++colliders_;
        }
    }

    // Object layers: every object first, so references between them resolve, then properties.
    struct Placed {
        GameObject* object;
        const TiledObject* source;
        const TiledLayer* layer;
    };
    std::vector<Placed> placed;
    std::unordered_map<int, std::string> paths;
    for (const TiledLayer& layer : m->layers) {
        if (layer.kind != TiledLayer::Kind::Objects) continue;
        GameObject& group =
            w.createDormant(layer.name.empty() ? "Objects" : layer.name, &gameObject(), false);
        if (!layer.visible) group.setActive(false);
        made.push_back(&group);
        std::vector<std::string> names;
        for (const TiledObject& obj : layer.objects) {
            std::string err;
            GameObject* inst = instantiatePrefabDormant(w, obj.className, &group, err);
            if (!inst) {
                log::error(m->label + ": layer '" + layer.name + "' object " +
                           std::to_string(obj.id) + ": " + err);
                continue;
            }
            std::string n = obj.name.empty() ? obj.className : obj.name;
            for (char& c : n)
                if (c == '/' || c == ':' || c == '@') c = '_';
            if (std::find(names.begin(), names.end(), n) != names.end())
                n += " " + std::to_string(obj.id);
            names.push_back(n);
            inst->setName(n);
            float px = obj.x, py = obj.y;
            if (!obj.point && obj.gid != 0) {
                px += obj.width * 0.5f;  // tile objects hang from their bottom-left corner
                py -= obj.height * 0.5f;
            } else if (!obj.point) {
                px += obj.width * 0.5f;
                py += obj.height * 0.5f;
            }
            const Vec3 old = inst->transform().localPosition();
            const Vec3 at{px * unitX, static_cast<float>(m->height) - py * unitY, old.z};
            if (!insideWorld(at)) {
                log::error(m->label + ": layer '" + layer.name + "' object " +
                           std::to_string(obj.id) + " '" + n + "': position outside the world");
                w.destroyTemplate(*inst);
                names.pop_back();
                continue;
            }
            inst->transform().setLocalPosition(at);
            if (obj.rotation != 0) {
                Vec3 e = inst->transform().localEulerAngles();
                e.z -= obj.rotation;  // Tiled turns clockwise
                inst->transform().setLocalEulerAngles(e);
            }
            if (!obj.visible) inst->setActive(false);
            paths[obj.id] = group.name() + "/" + n;
            placed.push_back({inst, &obj, &layer});
        }
    }
    // A property that cannot be applied is reported and skipped; the object stays with its
    // prefab's value (others may refer to it).
    for (Placed& p : placed) {
        const std::string where =
            m->label + ": layer '" + p.layer->name + "' object " + std::to_string(p.source->id);
        LoadContext octx;
        octx.world = &w;
        octx.file = m->label;
        octx.localRoot = &gameObject();
        for (const Json& prop : p.source->properties) {
            const std::string pname =
                prop.is_object() && prop.contains("name") && prop["name"].is_string()
                    ? prop["name"].get<std::string>()
                    : "";
            const size_t dot = pname.rfind('.');
            if (pname.empty() || dot == std::string::npos || dot == 0 || !prop.contains("value")) {
                log::error(where + ": property '" + pname +
                           "': name it Type.field or Child/Path:Type.field");
                continue;
            }
            const std::string target = pname.substr(0, dot);
            std::string path, typeName = target;
            const size_t colon = target.rfind(':');
            if (colon != std::string::npos) {
                path = target.substr(0, colon);
                typeName = target.substr(colon + 1);
            }
            GameObject* holder = path.empty() ? p.object : p.object->findChild(path);
            Component* c = holder ? detail::findComponentByTypeName(*holder, typeName) : nullptr;
            if (!c) {
                log::error(where + ": property '" + pname + "': prefab '" + p.source->className +
                           "' has no " +
                           (holder ? "component '" + typeName + "'" : "child '" + path + "'"));
                continue;
            }
            Json value;
            std::string err;
            Json fields = Json::object();
            if (!propertyValue(prop, paths, value, err)) {
                log::error(where + ": property '" + pname + "': " + err);
                continue;
            }
            fields[pname.substr(dot + 1)] = value;
            if (!applyFields(*c, fields, octx, err)) {
                log::error(where + ": property '" + pname + "': " + err);
                continue;
            }
        }
        std::string err;
        if (!octx.resolvePending(err)) log::error(where + ": " + err);
        ++objects_;
    }
    for (GameObject* o : made) w.wake(*o);
}

}  // namespace vesper
