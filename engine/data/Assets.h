#pragma once
// Assets by typed reference ("sprite:hero#idle/0", "prefab:Bullet", "sound:jump"): each kind has
// a loader registered by the module that owns it; loaded assets are cached for the world's life.
// Paths taken from data resolve inside the assets folder only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/reflect/FieldTraits.h"
#include "engine/scene/LoadContext.h"

struct SDL_RWops;

namespace vesper {

class World;
class GameObject;

class Assets {
public:
    using Loader = std::function<std::shared_ptr<void>(Assets& assets, const std::string& name,
                                                       std::string& error)>;

    Assets(World& world, std::string root);
    World& world() const { return world_; }
    const std::string& root() const { return root_; }

    /// Joins `relative` to the assets folder; refuses absolute paths and paths that leave it.
    bool resolve(std::string_view relative, std::string& full, std::string& error) const;
    bool exists(std::string_view relative) const;
    bool readText(std::string_view relative, std::string& out, std::string& error) const;
    bool readBytes(std::string_view relative, std::vector<unsigned char>& out,
                   std::string& error) const;
    /// The asset opened for reading (SDL_RWclose it); null with a one-line reason.
    SDL_RWops* open(std::string_view relative, std::string& error) const;

    void addLoader(const std::string& kind, Loader loader);
    bool hasLoader(const std::string& kind) const { return loaders_.count(kind) != 0; }
    /// Loads (or returns the cached) asset `ref`, "kind:name" or a bare name of T's kind.
    template <class T>
    std::shared_ptr<T> load(std::string_view ref, std::string& error) {
        return std::static_pointer_cast<T>(loadAny(T::kAssetKind, ref, error));
    }
    std::shared_ptr<void> loadAny(std::string_view defaultKind, std::string_view ref,
                                  std::string& error);
    /// Drops every cached asset.
    void clear();

private:
    World& world_;
    std::string root_;
    std::unordered_map<std::string, Loader> loaders_;
    std::unordered_map<std::string, std::shared_ptr<void>> cache_;
    std::unordered_set<std::string> loading_;  // refs being loaded: catches cycles
};

/// Whether the worlds of this process share what they only read once it is decoded (images,
/// sounds rendered from their descriptions) rather than decode it again: on in a server that
/// replays run after run in fresh worlds; off in the game (the default), whose one world lets
/// the pixels go once the GPU has them.
void shareDecodedAssets(bool on);
bool sharingDecodedAssets();

/// Gives `world` its assets (prefabs among them) and its scene reader (assets/scenes/<name>.json).
/// installEngine does this before every other module.
void installAssets(World& world);

/// Asset, scene and prefab names are 1 or more letters, digits, '_' and '-': they become file
/// names inside the assets folder. False with "KIND name 'NAME' may hold only ..." otherwise.
bool checkAssetName(std::string_view kind, const std::string& name, std::string& error);

/// A field holding an asset: the reference text as written and the loaded asset.
template <class T>
struct AssetRef {
    std::string ref;
    std::shared_ptr<T> asset;
    T* get() const { return asset.get(); }
    T* operator->() const { return asset.get(); }
    explicit operator bool() const { return static_cast<bool>(asset); }
};

template <class T>
struct FieldTraits<AssetRef<T>> {
    static Json dump(const AssetRef<T>& a) { return a.ref.empty() ? Json() : Json(a.ref); }
    static bool load(AssetRef<T>& out, const Json& v, LoadContext& ctx, std::string& err);
};

/// A prefab: a template object tree that instantiate() copies.
struct Prefab {
    static constexpr const char* kAssetKind = "prefab";
    GameObject* root = nullptr;
    std::string name;
};

}  // namespace vesper

#include "engine/scene/World.h"

template <class T>
bool vesper::FieldTraits<vesper::AssetRef<T>>::load(AssetRef<T>& out, const Json& v,
                                                    LoadContext& ctx, std::string& err) {
    if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) {
        out = {};
        return true;
    }
    if (!v.is_string()) {
        err = std::string("expected an asset reference \"") + T::kAssetKind + ":name\", got " +
              detail::describe(v);
        return false;
    }
    if (!ctx.world) {
        err = "asset reference outside a world";
        return false;
    }
    out.ref = v.get<std::string>();
    out.asset = ctx.world->assets().template load<T>(out.ref, err);
    return static_cast<bool>(out.asset);
}
