/*
 * Registers the asset loaders for maps and their tileset images, then turns a loaded map into
 * scene objects and draw calls. Waking the component runs the build once: tile colliders first,
 * then a dormant prefab instance for each map object, then the custom properties, and finally the
 * wake-up of what was made. Properties come after all instances exist because they may point at
 * objects placed later. For drawing, a part number is a layer index: drawKey turns away layers
 * with nothing to show, and draw emits one quad per visible cell. The per-layer sorting caches are
 * sized by the build, so until then each layer reports the default sorting layer.
 */
#include "engine/render/TiledMap.h"

#include <cstdint>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/TileColliders.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace vesper {

namespace {

// A text of the right type, else the fallback (json's value() throws on a wrong type).
std::string textOr(const Json& j, const char* key, const char* fallback) {
    // The order of the tests matters: a const lookup with [] needs the key to exist.
    return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>()
                                                                  : fallback;
}

}  // namespace

void addMapLoader(Assets& assets) {
    // The map reader knows no textures: it asks for a tileset's image through this kind.
    assets.addLoader(
        TilesetImage::kAssetKind,
        [](Assets& a, const std::string& name, std::string& err) -> std::shared_ptr<void> {
            auto texture = a.load<Texture>("texture:" + name, err);
            if (!texture) return nullptr;
            auto image = std::make_shared<TilesetImage>();
            // The sizes are copied before the move below leaves `texture` empty.
            image->width = texture->width;
            image->height = texture->height;
            image->texture = std::move(texture);
            return image;
        });
    assets.addLoader(
        "map", [](Assets& a, const std::string& name, std::string& err) -> std::shared_ptr<void> {
            // The name is checked before it becomes part of a file path.
            if (!checkAssetName("map", name, err)) return nullptr;
            const std::string file = "maps/" + name + ".tmj";
            if (!a.exists(file)) {
                err = "map '" + name + "' does not exist (no assets/" + file + ")";
                return nullptr;
            }
            std::string text;
            if (!a.readText(file, text, err)) return nullptr;
            auto m = std::make_shared<TiledMapData>();
            // On a parse error the half-filled map is dropped here, so callers get either a
            // complete map or null with `err` set.
            if (!parseTiledMap(text, name, a, true, *m, err)) return nullptr;
            return m;
        });
}

// The component ---------------------------------------------------------------------------

void TiledMap::reflect(TypeBuilder<TiledMap>& t) {
    t.field("map", &TiledMap::map);
}

int TiledMap::sortingLayerIndex(size_t layer) const {
    const TiledMapData* m = map.get();
    // The second bound covers a map assigned but not yet built, when layerCaches_ is still empty
    // or sized for fewer layers.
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

// A Tiled property as a field value.
bool propertyValue(const Json& p, const std::unordered_map<int, std::string>& paths, Json& out,
                   std::string& error) {
    const std::string type = textOr(p, "type", "string");
    // The caller must have checked that "value" exists, since `p` is const and [] cannot add a
    // missing key.
    const Json& v = p["value"];
    if (type == "color") {
        // Tiled writes #AARRGGBB; our colours read #RRGGBBAA.
        const std::string s = v.is_string() ? v.get<std::string>() : "";
        // For example "#80FF0000" (alpha 80, red) becomes "#" + "FF0000" + "80" = "#FF000080".
        // Seven characters carry no alpha and pass unchanged; an empty or non-string value becomes
        // fully transparent black.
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
        // Id 0 means no object, and a value that is not an integer is treated the same way: the
        // field is set to null rather than reported.
        if (id == 0) {
            out = nullptr;
            return true;
        }
        // `paths` holds just the objects that were really placed, so a reference to one whose
        // prefab failed or whose position was refused ends here.
        auto it = paths.find(id);
        if (it == paths.end()) {
            error = "refers to object " + std::to_string(id) + ", which the map does not place";
            return false;
        }
        // The reference is written as text, such as "@Enemies/Bat", a path that starts below the
        // map's own object; build passes that object as localRoot.
        out = "@" + it->second;
        return true;
    }
    out = v;
    return true;
}

}  // namespace

void TiledMap::build() {
    const TiledMapData* m = map.get();
    // With no map, or on a template, built_ stays false, so a later call can still build. Once
    // set, further calls do nothing, which keeps colliders and objects from being made twice.
    if (built_ || !m || gameObject().isTemplate()) return;
    built_ = true;
    // One cache per layer, object layers included, so that the layer index can be used directly.
    layerCaches_.assign(m->layers.size(), SortingLayerCache{});
    World& w = world();
    const float unitX = 1.0f / static_cast<float>(m->tileWidth);  // tiles are one unit
    const float unitY = 1.0f / static_cast<float>(m->tileHeight);
    std::vector<GameObject*> made;

    colliders_ += buildTileColliders(gameObject(), *m, made);

    // Object layers: every object first, so references between them resolve, then properties.
    struct Placed {
        GameObject* object;
        const TiledObject* source;
        const TiledLayer* layer;
    };
    // The entries point into the map's own layers and objects, so the map data must not change
    // until the property loop is done.
    std::vector<Placed> placed;
    std::unordered_map<int, std::string> paths;
    for (const TiledLayer& layer : m->layers) {
        if (layer.kind != TiledLayer::Kind::Objects) continue;
        // Groups and instances stay dormant until the last loop of this method, so components wake
        // with their map properties already applied.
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
            // The name becomes part of an "@group/name" reference, so characters with a meaning
            // there are replaced. A repeated name within the layer gets the object's id: a second
            // "Bat" with id 7 becomes "Bat 7".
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
            // Tiled counts pixels down from the top, the world counts units up from the bottom.
            // With 16-pixel tiles and a map 10 tiles high, a 16 x 16 tile object at (32, 48) has
            // its centre at (40, 40), which lands at x = 2.5, y = 10 - 2.5 = 7.5. The prefab keeps
            // its own z.
            const Vec3 at{px * unitX, static_cast<float>(m->height) - py * unitY, old.z};
            if (!insideWorld(at)) {
                log::error(m->label + ": layer '" + layer.name + "' object " +
                           std::to_string(obj.id) + " '" + n + "': position outside the world");
                w.destroyTemplate(*inst);
                // Takes back the name pushed above, so the dropped object does not force a suffix
                // on a later one.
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
            // Recorded only after the instance has passed every check, so each path leads to an
            // object that exists.
            paths[obj.id] = group.name() + "/" + n;
            placed.push_back({inst, &obj, &layer});
        }
    }
    // A property that cannot be applied is reported and skipped; the object stays with its
    // prefab's value (others may refer to it).
    for (Placed& p : placed) {
        const std::string where =
            m->label + ": layer '" + p.layer->name + "' object " + std::to_string(p.source->id);
        // One context per object: it gathers the references of all its properties, which are
        // resolved together after the loop.
        LoadContext octx;
        octx.world = &w;
        octx.file = m->label;
        octx.localRoot = &gameObject();
        for (const Json& prop : p.source->properties) {
            const std::string pname =
                prop.is_object() && prop.contains("name") && prop["name"].is_string()
                    ? prop["name"].get<std::string>()
                    : "";
            // Split at the last dot, then at the last colon: "Gun/Muzzle:Light.color" gives field
            // "color", child path "Gun/Muzzle" and type "Light". Without a colon the component is
            // looked up on the instance itself.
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
            // Each property is applied as an object with a single field, so a bad one is reported
            // by name and does not stop the others.
            fields[pname.substr(dot + 1)] = value;
            if (!applyFields(*c, fields, octx, err)) {
                log::error(where + ": property '" + pname + "': " + err);
                continue;
            }
        }
        std::string err;
        if (!octx.resolvePending(err)) log::error(where + ": " + err);
        // Counts placed objects, including those with properties that failed.
        ++objects_;
    }
    // Must come last: waking earlier would run components before their fields and references are
    // set.
    for (GameObject* o : made) w.wake(*o);
}

size_t TiledMap::drawParts() const {
    const TiledMapData* d = map.get();
    return d ? d->layers.size() : 0;
}

// Reads the map and the layer unchecked. It relies on `part` being below drawParts(), which is 0
// without a map.
bool TiledMap::drawKey(size_t part, DrawKey& key) const {
    const TiledMapData& d = *map.get();
    const TiledLayer& l = d.layers[part];
    if (l.kind != TiledLayer::Kind::Tiles || !l.visible || l.opacity <= 0) return false;
    // The first tileset's texture stands for the whole layer in the key, though draw picks the
    // texture cell by cell.
    key = {sortingLayerIndex(part), l.sortingOrder,
           d.tilesets.empty() ? nullptr : d.tilesets[0].texture.get()};
    return true;
}

void TiledMap::draw(size_t part, const DrawContext& ctx) const {
    const TiledMapData& d = *map.get();
    const TiledLayer& l = d.layers[part];
    const Rect& viewRect = ctx.viewRect;
    const float ppu = ctx.view.pixelsPerUnit;
    // Only the position is used; rotation and scale of the object do not affect the drawn tiles.
    const Vec3 origin = transform().position();
    // Only the cells in view (plus one for tiles taller or wider than a cell).
    const int cx0 = std::max(0, static_cast<int>(std::floor(viewRect.x - origin.x)) - 1);
    const int cx1 =
        std::min(d.width - 1, static_cast<int>(std::ceil(viewRect.x + viewRect.w - origin.x)));
    // Rows count from the top while world y goes up, so the view's upper edge gives the first row.
    // For a map 10 high at the origin and a view from y = 2 to 7, top is 3 and bottom is 8,
    // widened below to rows 2 to 9. A map out of view gives an empty range.
    const int top = static_cast<int>(
        std::floor(static_cast<float>(d.height) - (viewRect.y + viewRect.h - origin.y)));
    const int bottom =
        static_cast<int>(std::ceil(static_cast<float>(d.height) - (viewRect.y - origin.y)));
    const int ry0 = std::max(0, top - 1), ry1 = std::min(d.height - 1, bottom + 1);
    const Color color{1, 1, 1, l.opacity};
    for (int ry = ry0; ry <= ry1; ++ry)
        for (int cx = cx0; cx <= cx1; ++cx) {
            const uint32_t raw = l.gids[static_cast<size_t>(ry) * static_cast<size_t>(d.width) +
                                        static_cast<size_t>(cx)];
            const TiledTileset* ts = d.tilesetFor(raw);
            if (!ts || !ts->texture) continue;
            ctx.use(ts->texture);
            // The flip flags share the number with the tile id and must be masked off first. With
            // firstGid 1, id 12 is local tile 11; in 8 columns of 16-pixel tiles, margin 1 and
            // spacing 2, that is column 3, row 1, at pixel (55, 19).
            const int local = static_cast<int>(raw & kTiledGidMask) - ts->firstGid;
            const int tx = ts->margin + (local % ts->columns) * (ts->tileWidth + ts->spacing);
            const int ty = ts->margin + (local / ts->columns) * (ts->tileHeight + ts->spacing);
            const Texture& tex = *ts->texture;
            const float tw = static_cast<float>(tex.width), th = static_cast<float>(tex.height);
            const float u0 = static_cast<float>(tx) / tw,
                        u1 = static_cast<float>(tx + ts->tileWidth) / tw;
            const float vt = static_cast<float>(ty) / th,
                        vb = static_cast<float>(ty + ts->tileHeight) / th;
            // Corners bottom-left, bottom-right, top-right, top-left and their texels.
            Vec2 uv[4] = {{u0, vb}, {u1, vb}, {u1, vt}, {u0, vt}};
            if (raw & kTiledFlipD) std::swap(uv[1], uv[3]);
            if (raw & kTiledFlipH) {
                std::swap(uv[0], uv[1]);
                std::swap(uv[2], uv[3]);
            }
            if (raw & kTiledFlipV) {
                std::swap(uv[0], uv[3]);
                std::swap(uv[1], uv[2]);
            }
            const float wx = origin.x + static_cast<float>(cx);
            // Bottom edge of the cell: row 0 of a map 10 high sits at y = 9 above the origin.
            const float wy = origin.y + static_cast<float>(d.height - 1 - ry);
            // Tile size in map cells: a 32-pixel tile in a 16-pixel map covers 2 cells, growing
            // right and up from its cell's bottom-left corner.
            const float sw = static_cast<float>(ts->tileWidth) / static_cast<float>(d.tileWidth);
            const float sh = static_cast<float>(ts->tileHeight) / static_cast<float>(d.tileHeight);
            Vec2 p0 = ctx.view.toCanvas({wx, wy});
            // Only this corner is snapped; the others are offsets from it, so snapping moves a
            // tile without changing its size.
            p0 = {snapPixel(p0.x), snapPixel(p0.y)};
            const Vec2 c[4] = {p0,
                               {p0.x + sw * ppu, p0.y},
                               {p0.x + sw * ppu, p0.y + sh * ppu},
                               {p0.x, p0.y + sh * ppu}};
            // The frame rectangle has the top row first (v = 0 is the image's top) and stays the
            // same however the corners are flipped.
            const float rect[4] = {u0, vt, u1, vb};
            quad4(ctx.batch, {&tex, nullptr, StencilMode::None}, c, uv, color, rect);
        }
}

}  // namespace vesper
