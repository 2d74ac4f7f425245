/*
 * Keeps layer names, a symmetric table of colliding pairs and the draw order of sorting layers,
 * and reads all three from a config file. Each table row is a 32-bit mask, where bit y of row x
 * says whether x and y collide. Loading runs in the order names, ignored pairs, sorting layers,
 * because pairs may use names defined in the same file. Layer-mask fields use the same name
 * look-up, through the load context's world.
 */
#include "engine/scene/Layers.h"

#include <fstream>
#include <iterator>

#include "engine/data/Json.h"

#include "engine/core/Log.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/World.h"

namespace vesper {

Layers::Layers() {
    // All bits set: every pair collides until it is switched off.
    matrix_.fill(0xFFFFFFFFu);
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

int Layers::find(std::string_view name) const {
    for (int i = 0; i < 32; ++i)
        if (!names_[static_cast<size_t>(i)].empty() && names_[static_cast<size_t>(i)] == name)
            return i;
    // Names win over numbers: a layer named "7" is found before this fallback. At most two digits
    // are accepted, which keeps stoi in range; "07" gives 7 and "32" gives -1.
    if (!name.empty() && name.size() <= 2 &&
        std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        int v = std::stoi(std::string(name));
        return v < 32 ? v : -1;
    }
    return -1;
}

// Writes both rows, since collide(a, b) reads only row a. For layers 3 and 8, bit 8 of row 3 and
// bit 3 of row 8 change.
void Layers::setCollide(int a, int b, bool on) {
    auto set = [&](int x, int y) {
        if (on)
            matrix_[static_cast<size_t>(x)] |= 1u << y;
        else
            matrix_[static_cast<size_t>(x)] &= ~(1u << y);
    };
    set(a & 31, b & 31);
    set(b & 31, a & 31);
}

LayerMask Layers::mask(std::initializer_list<std::string_view> names) const {
    LayerMask m;
    for (auto n : names) {
        int l = find(n);
        // Unknown names are skipped without a warning, so the mask can end up with fewer layers
        // than names.
        if (l >= 0) m.bits |= 1u << l;
    }
    return m;
}

bool Layers::loadFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot open the layer config";
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Json j;
    if (!parseJson(text, path, j, error)) return false;
    if (!j.is_object() || !j.contains("layers") || !j["layers"].is_object()) {
        error = path + ": expected an object with \"layers\": {\"6\": \"Ground\", ...}";
        return false;
    }
    // Read into a copy: a bad file changes nothing.
    Layers next = *this;
    // Entries overwrite single slots, so built-in names not mentioned in the file stay.
    for (auto it = j["layers"].begin(); it != j["layers"].end(); ++it) {
        int n = -1;
        // A key that does not start with a number throws; n then stays -1 and the range check
        // below reports it.
        try {
            n = std::stoi(it.key());
        } catch (...) {
        }
        if (n < 0 || n > 31 || !it.value().is_string()) {
            error = path + ": layers: bad entry '" + it.key() + "'";
            return false;
        }
        next.names_[static_cast<size_t>(n)] = it.value().get<std::string>();
    }
    if (j.contains("ignoreCollisions")) {
        const auto& ign = j["ignoreCollisions"];
        if (!ign.is_array()) {
            error = path + ": ignoreCollisions: expected a list of [layer, layer] pairs";
            return false;
        }
        for (size_t i = 0; i < ign.size(); ++i) {
            const auto& p = ign[i];
            auto layerOf = [&](const Json& v) {
                if (v.is_number_integer()) return v.get<int>();
                if (v.is_string()) return next.find(v.get<std::string>());
                return -1;
            };
            int a = p.is_array() && p.size() == 2 ? layerOf(p[0]) : -1;
            int b = p.is_array() && p.size() == 2 ? layerOf(p[1]) : -1;
            if (a < 0 || b < 0 || a > 31 || b > 31) {
                error = path + ": ignoreCollisions[" + std::to_string(i) +
                        "]: expected two known layers";
                return false;
            }
            next.setCollide(a, b, false);
        }
    }
    if (j.contains("sortingLayers")) {
        const auto& list = j["sortingLayers"];
        if (!list.is_array()) {
            error = path + ": sortingLayers: expected a list of names, back to front";
            return false;
        }
        next.sorting_.clear();
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string place = path + ": sortingLayers[" + std::to_string(i) + "]";
            if (!list[i].is_string() || list[i].get<std::string>().empty()) {
                error = place + ": expected a name";
                return false;
            }
            std::string name = list[i].get<std::string>();
            if (next.findSortingLayer(name) >= 0) {
                error = place + ": '" + name + "' is listed twice";
                return false;
            }
            next.sorting_.push_back(std::move(name));
        }
        // Position in the list is the draw order: ["Background", "Default", "UI"] makes the
        // default index 1.
        next.sortingDefault_ = next.findSortingLayer("Default");
        if (next.sortingDefault_ < 0) {
            error = path + ": sortingLayers: \"Default\" is missing (unknown names draw there)";
            return false;
        }
    }
    *this = std::move(next);
    return true;
}

int Layers::findSortingLayer(std::string_view name) const {
    for (size_t i = 0; i < sorting_.size(); ++i)
        if (sorting_[i] == name) return static_cast<int>(i);
    return -1;
}

int Layers::resolveSortingLayer(const std::string& name) {
    const int index = findSortingLayer(name);
    if (index >= 0) return index;
    // The insert succeeds only the first time a name is seen, so repeated look-ups log once.
    if (warnedSorting_.insert(name).second)
        log::warning("sorting layer '" + name + "' is unknown; drawn in 'Default'");
    return sortingDefault_;
}

bool FieldTraits<LayerMask>::load(LayerMask& out, const Json& v, LoadContext& ctx,
                                  std::string& err) {
    if (v.is_number_integer()) {
        // The low 32 bits are taken as they are, so -1 means all layers.
        out.bits = static_cast<uint32_t>(v.get<int64_t>());
        return true;
    }
    if (v.is_array()) {
        LayerMask m;
        for (const auto& x : v) {
            int layer = -1;
            if (x.is_number_integer())
                layer = x.get<int>();
            else if (x.is_string() && ctx.world)
                layer = ctx.world->layers().find(x.get<std::string>());
            // The range check comes before the shift, which is undefined for 32 or more. Without a
            // world, names stay at -1 and are refused. A bad entry returns before out is written.
            if (layer < 0 || layer > 31) {
                err = "unknown layer " + detail::describe(x);
                return false;
            }
            m.bits |= 1u << layer;
        }
        out = m;
        return true;
    }
    err = "expected a layer mask (bits or a list of layers), got " + detail::describe(v);
    return false;
}

}  // namespace vesper
