/*
 * Finds, reads and caches the files under a world's assets folder. File reads go through resolve,
 * which checks the relative path, and open, which hands back an SDL stream; typed assets go
 * through loadAny, which picks a loader by kind and keeps its result. installAssets ties this to a
 * world: it loads the layer names, hands over the Assets object and sets the scene reader.
 * Separately, parseAssetJson can share parsed JSON across the whole process, behind a mutex.
 */
#include "engine/data/Assets.h"

#include <SDL2/SDL_rwops.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/data/AssetJson.h"
#include "engine/data/LayerFile.h"
#include "engine/data/SceneFile.h"

namespace vesper {

namespace fs = std::filesystem;

// Keeps a reference to the world, which must therefore outlive this object. Prefabs are the one
// kind registered here; others come through addLoader.
Assets::Assets(World& world, std::string root) : world_(world), root_(std::move(root)) {
    addLoader("prefab",
              [](Assets& a, const std::string& name, std::string& err) -> std::shared_ptr<void> {
                  return loadPrefab(a.world(), name, err);
              });
}

namespace {
// Relaxed order is enough for this flag: it publishes no other data, and the shared parses have
// their own mutex.
std::atomic<bool> gShareDecoded{false};
}  // namespace

void shareDecodedAssets(bool on) {
    gShareDecoded.store(on, std::memory_order_relaxed);
}

bool sharingDecodedAssets() {
    return gShareDecoded.load(std::memory_order_relaxed);
}

bool parseAssetJson(const std::string& text, const std::string& label, Json& out,
                    std::string& error) {
    if (!sharingDecodedAssets()) return parseJson(text, label, out, error);
    // Counts source text, not the size of the parsed trees. Nothing is evicted: a text that would
    // pass the limit is simply parsed on each call.
    constexpr size_t kMostKeptBytes = 32u << 20;  // of text: the game's assets, many times over
    static std::mutex mutex;
    static std::unordered_map<std::string, std::shared_ptr<const Json>> kept;
    static size_t keptBytes = 0;
    {
        // Held for the lookup and the copy but not for the parse, so one long parse does not block
        // other threads.
        std::lock_guard<std::mutex> lock(mutex);
        if (auto it = kept.find(text); it != kept.end()) {
            out = *it->second;
            return true;
        }
    }
    // Failures are not kept, so each caller gets an error made with its own label.
    if (!parseJson(text, label, out, error)) return false;
    std::lock_guard<std::mutex> lock(mutex);
    // Looks again because another thread may have parsed and stored the same text meanwhile;
    // without this its bytes would be counted twice.
    if (keptBytes + text.size() <= kMostKeptBytes && !kept.count(text)) {
        keptBytes += text.size();
        kept.emplace(text, std::make_shared<const Json>(out));
    }
    return true;
}

void installAssets(World& world) {
    auto assets = std::make_shared<Assets>(world, world.assetsRoot());
    // The layer names come first: scenes and prefabs name their layers.
    std::string text, err;
    // A missing layer file is accepted silently. One that is present but unreadable or malformed
    // is logged, and setup goes on.
    if (assets->exists("config/layers.json") &&
        (!assets->readText("config/layers.json", text, err) ||
         !loadLayerText(world.layers(), text, world.assetsRoot() + "/config/layers.json", err)))
        log::error(err);
    world.setAssets(std::move(assets));
    world.setSceneReader(
        [](World& w, const std::string& name, std::vector<GameObject*>& built, std::string& error) {
            SceneFile file;
            return file.read(w.assets(), name, error) && file.build(w, built, error);
        });
}

bool Assets::resolve(std::string_view relative, std::string& full, std::string& error) const {
    fs::path rel(relative);
    // has_root_name catches Windows paths such as "C:file", which name a drive without being
    // absolute.
    if (relative.empty() || rel.is_absolute() || rel.has_root_name()) {
        error = "path '" + std::string(relative) + "' must be relative to the assets folder";
        return false;
    }
    // Normalising works on the text alone. "maps/../config/a.json" becomes "config/a.json" and
    // passes, while "maps/../../a.json" becomes "../a.json" and is refused below.
    fs::path norm = rel.lexically_normal();
    for (const auto& part : norm)
        if (part == "..") {
            error = "path '" + std::string(relative) + "' leaves the assets folder";
            return false;
        }
    // An empty root (Android's) leaves the path relative: SDL reads it from the APK's assets.
    full = root_.empty() ? norm.generic_string() : (fs::path(root_) / norm).generic_string();
    return true;
}

// Every asset is read through SDL_RWops: plain files on a desktop, the APK's assets on Android.
SDL_RWops* Assets::open(std::string_view relative, std::string& error) const {
    std::string full;
    if (!resolve(relative, full, error)) return nullptr;
    SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb");
    if (!rw) error = "assets/" + std::string(relative) + ": cannot open the file";
    return rw;
}

bool Assets::exists(std::string_view relative) const {
    std::string err;
    SDL_RWops* rw = open(relative, err);
    if (!rw) return false;
    // A folder opens too on Linux, but has no bytes to read.
    char first = 0;
    // An empty file counts as existing, so size 0 is accepted before the one-byte read is tried.
    const bool file = SDL_RWsize(rw) == 0 || SDL_RWread(rw, &first, 1, 1) == 1;
    SDL_RWclose(rw);
    return file;
}

bool Assets::readText(std::string_view relative, std::string& out, std::string& error) const {
    SDL_RWops* rw = open(relative, error);
    if (!rw) return false;
    out.clear();
    char buf[16384];
    for (size_t n; (n = SDL_RWread(rw, buf, 1, sizeof buf)) > 0;) out.append(buf, n);
    const Sint64 size = SDL_RWsize(rw);
    SDL_RWclose(rw);
    // A read of 0 ends the loop both at the end of the file and on a failure, so the size tells
    // them apart. A negative size means it is unknown, and what was read is accepted.
    if (size >= 0 && static_cast<Sint64>(out.size()) != size) {
        error = "assets/" + std::string(relative) + ": cannot read the file";
        return false;
    }
    return true;
}

bool Assets::readBytes(std::string_view relative, std::vector<unsigned char>& out,
                       std::string& error) const {
    std::string text;
    if (!readText(relative, text, error)) return false;
    out.assign(text.begin(), text.end());
    return true;
}

// Leaves out '/', '.' and ':', so a name cannot point into another folder or be taken for a
// "kind:name" reference. An empty name fails too.
bool checkAssetName(std::string_view kind, const std::string& name, std::string& error) {
    bool ok = !name.empty();
    for (char c : name)
        ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-');
    if (!ok)
        error =
            std::string(kind) + " name '" + name + "' may hold only letters, digits, '_' and '-'";
    return ok;
}

void Assets::addLoader(const std::string& kind, Loader loader) {
    // A second loader for a kind replaces the first, but assets already cached stay as they are
    // until clear.
    loaders_[kind] = std::move(loader);
}

// With default kind "prefab", "tree" and "prefab:tree" share one key and so one cached object. The
// result is untyped; the kind tells the caller what to cast it to.
std::shared_ptr<void> Assets::loadAny(std::string_view defaultKind, std::string_view ref,
                                      std::string& error) {
    std::string kind(defaultKind), name(ref);
    const size_t colon = ref.find(':');
    if (colon != std::string_view::npos) {
        kind = std::string(ref.substr(0, colon));
        name = std::string(ref.substr(colon + 1));
        if (kind != defaultKind) {
            error = "asset '" + std::string(ref) + "' is a " + kind + ", expected a " +
                    std::string(defaultKind);
            return nullptr;
        }
    }
    const std::string key = kind + ":" + name;
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto loader = loaders_.find(kind);
    if (loader == loaders_.end()) {
        error = "no loader for assets of kind '" + kind + "' (" + key + ")";
        return nullptr;
    }
    // A loader may call back into loadAny for what its asset refers to. If a needs b and b needs
    // a, the second request for a finds its key here and fails instead of recursing without end.
    if (loading_.count(key)) {
        error = "asset '" + key + "' refers to itself";
        return nullptr;
    }
    loading_.insert(key);
    std::shared_ptr<void> asset = loader->second(*this, name, error);
    loading_.erase(key);
    // A failed load is not cached, so asking again runs the loader again.
    if (asset) cache_[key] = asset;
    return asset;
}

void Assets::clear() {
    // Drops only the cache's own references: assets held elsewhere live on, and the loaders stay
    // registered.
    cache_.clear();
}

}  // namespace vesper
