#include "engine/scene/Layers.h"

#include <fstream>
#include <iterator>

#include "engine/data/Json.h"

namespace vesper {

Layers::Layers() {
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
    if (!name.empty() && name.size() <= 2 &&
        std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        int v = std::stoi(std::string(name));
        return v < 32 ? v : -1;
    }
    return -1;
}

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
    for (auto it = j["layers"].begin(); it != j["layers"].end(); ++it) {
        int n = -1;
        try {
            n = std::stoi(it.key());
        } catch (...) {
        }
        if (n < 0 || n > 31 || !it.value().is_string()) {
            error = path + ": layers: bad entry '" + it.key() + "'";
            return false;
        }
        names_[static_cast<size_t>(n)] = it.value().get<std::string>();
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
                if (v.is_string()) return find(v.get<std::string>());
                return -1;
            };
            int a = p.is_array() && p.size() == 2 ? layerOf(p[0]) : -1;
            int b = p.is_array() && p.size() == 2 ? layerOf(p[1]) : -1;
            if (a < 0 || b < 0 || a > 31 || b > 31) {
                error = path + ": ignoreCollisions[" + std::to_string(i) +
                        "]: expected two known layers";
                return false;
            }
            setCollide(a, b, false);
        }
    }
    return true;
}

}  // namespace vesper
