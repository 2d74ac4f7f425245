/*
 * Turns PNG images and JSON frame lists into textures, sheets and sprites for the asset system.
 * The three loaders chain through `Assets`: asking for a sprite loads its sheet, which loads its
 * texture first so that frame rectangles can be checked against the real image size. Failures come
 * back as false or a null pointer with a message naming the file or reference, and go up the chain
 * unchanged. Outside the browser, decoded pixels can also be kept in a table for the whole
 * process, guarded by a mutex, so worlds built later skip the decoding.
 */
#include "engine/render/SheetLoader.h"

#ifdef __EMSCRIPTEN__
// The browser build reads PNGs with stb_image (no SDL_image there).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

#include <fstream>
#include <iterator>
#else
#include <SDL2/SDL_image.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <unordered_map>
#endif

#include <cstring>

#include "engine/core/NumberText.h"
#include "engine/data/Assets.h"
#include "engine/data/Json.h"

namespace vesper {

// Fills `out` with tightly packed RGBA rows, width * 4 bytes each, whichever decoder is built in.
// `out` is written only once decoding has succeeded, so a failed load leaves its size and pixels
// as they were.
bool loadPng(const std::string& path, Texture& out, std::string& error) {
#ifdef __EMSCRIPTEN__
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the image (no such file)";
        return false;
    }
    // The extra parentheses around the first iterator matter: without them C++ reads this line as
    // the declaration of a function called `bytes`.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0, h = 0, n = 0;
    // The final 4 asks for four channels whatever the file holds, so an RGB or greyscale PNG still
    // gives RGBA; `n` only receives the file's own channel count.
    stbi_uc* px = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                        static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!px) {
        error = path + ": cannot read the image (" + stbi_failure_reason() + ")";
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(px, px + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(px);
    return true;
#else
    // Worlds made one after another in one process (a server replaying runs) decode each image
    // once: the pixels are kept by the file's path, size and time of change.
    struct Decoded {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
    };
    // 64 MiB of pixels. A 1024 x 1024 image takes 4 MiB, so sixteen of them fill it. Nothing is
    // ever evicted: once an image no longer fits, it is decoded on each load, while smaller ones
    // may still go in.
    constexpr size_t kMostKeptBytes = 64u << 20;
    static std::mutex mutex;
    static std::unordered_map<std::string, std::shared_ptr<const Decoded> > kept;
    static size_t keptBytes = 0;
    // An empty key means "do not share": it stays empty when sharing is off or the file's size or
    // time can't be read, and both the lookup and the store below are then skipped.
    std::string key;
    if (sharingDecodedAssets()) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        const auto changed =
            ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(path, ec);
        const auto ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(changed.time_since_epoch());
        // Size and time are part of the key, so an edited file misses its old entry and is decoded
        // afresh. The old entry stays in the table and still counts towards the limit.
        if (!ec)
            key = path + '\n' + std::to_string(static_cast<unsigned long long>(size)) + '\n' +
                  std::to_string(static_cast<long long>(ns.count()));
    }
    if (!key.empty()) {
        // The lock covers the copy out of the table too. It is released before decoding, so slow
        // image reads don't hold up other threads.
        std::lock_guard<std::mutex> lock(mutex);
        if (auto it = kept.find(key); it != kept.end()) {
            out.width = it->second->width;
            out.height = it->second->height;
            out.rgba = it->second->rgba;
            return true;
        }
    }
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) {
        error = path + ": cannot read the image (" + IMG_GetError() + ")";
        return false;
    }
    // SDL names this format by the bits of a 32-bit value, high to low, so on a little-endian
    // machine the bytes lie in memory as R, G, B, A.
    SDL_Surface* s =
        SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);  // RGBA bytes in memory
    // Freed before the result is checked, so the failure path below has nothing left to release.
    SDL_FreeSurface(raw);
    if (!s) {
        error = path + ": cannot convert the image (" + SDL_GetError() + ")";
        return false;
    }
    out.width = s->w;
    out.height = s->h;
    out.rgba.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4);
    // Copied row by row because SDL may pad its rows: `pitch` is the distance between them in
    // bytes and can be more than width * 4.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(s->w) * 4,
                    static_cast<const uint8_t*>(s->pixels) +
                        static_cast<size_t>(y) * static_cast<size_t>(s->pitch),
                    static_cast<size_t>(s->w) * 4);
    SDL_FreeSurface(s);
    if (!key.empty()) {
        std::lock_guard<std::mutex> lock(mutex);
        // The key is looked up again because another thread may have decoded and stored the same
        // image meanwhile. Adding its size twice would make `keptBytes` drift from what the table
        // holds.
        if (keptBytes + out.rgba.size() <= kMostKeptBytes && !kept.count(key)) {
            keptBytes += out.rgba.size();
            kept.emplace(key,
                         std::make_shared<const Decoded>(Decoded{out.width, out.height, out.rgba}));
        }
    }
    return true;
#endif
}

namespace {

// Leaves `out` alone on failure, so a caller's default survives until a whole pivot has been read.
bool readPivot(const Json& j, Vec2& out) {
    if (!j.is_object() || !j.contains("x") || !j.contains("y") || !j["x"].is_number() ||
        !j["y"].is_number())
        return false;
    out = {j["x"].get<float>(), j["y"].get<float>()};
    return true;
}

}  // namespace

// Needs `out.name` set beforehand, as unnamed frames take their names from it. `texture` may be
// null, in which case frames are not checked against an image size. `out` is filled along the way,
// so after a false return it may hold only part of the sheet and should be dropped.
bool parseSheet(const std::string& text, const std::string& label, std::shared_ptr<Texture> texture,
                SpriteSheet& out, std::string& error) {
    Json j;
    if (!parseJson(text, label, j, error)) return false;
    if (!j.is_object() || !j.contains("frames") || !j["frames"].is_array()) {
        error = label + ": expected {\"frames\": [...], \"meta\": {...}}";
        return false;
    }
    // A missing `meta` becomes an empty object, so the lookups below simply find nothing and the
    // defaults stand.
    const Json meta = j.contains("meta") ? j["meta"] : Json::object();
    Vec2 pivot{0.5f, 0.5f};
    if (meta.contains("pivot") && !readPivot(meta["pivot"], pivot)) {
        error = label + ": meta.pivot: expected {\"x\": 0..1, \"y\": 0..1}";
        return false;
    }
    float ppu = 16;
    if (meta.contains("pixelsPerUnit")) {
        if (!meta["pixelsPerUnit"].is_number() || meta["pixelsPerUnit"].get<float>() <= 0) {
            error = label + ": meta.pixelsPerUnit: expected a positive number";
            return false;
        }
        ppu = meta["pixelsPerUnit"].get<float>();
    }
    out.texture = texture;
    out.frames.clear();
    const Json& frames = j["frames"];
    for (size_t i = 0; i < frames.size(); ++i) {
        const Json& f = frames[i];
        const std::string where = label + ": frames[" + std::to_string(i) + "]";
        if (!f.is_object() || !f.contains("frame") || !f["frame"].is_object()) {
            error =
                where + ": expected {\"frame\": {\"x\", \"y\", \"w\", \"h\"}, \"duration\": ms}";
            return false;
        }
        const Json& r = f["frame"];
        int v[4];
        const char* keys[4] = {"x", "y", "w", "h"};
        for (int k = 0; k < 4; ++k) {
            if (!r.contains(keys[k]) || !r[keys[k]].is_number_integer()) {
                error = where + ": frame." + keys[k] + ": expected a whole number of pixels";
                return false;
            }
            v[k] = r[keys[k]].get<int>();
        }
        // A frame may touch the image's edge but not cross it: in an image 64 wide, x 48 with w 16
        // ends at 64 and passes, while x 49 is refused.
        if (v[2] <= 0 || v[3] <= 0 || v[0] < 0 || v[1] < 0 ||
            (texture && (v[0] + v[2] > texture->width || v[1] + v[3] > texture->height))) {
            error = where + ": the frame lies outside the image";
            return false;
        }
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = texture;
        sprite->rect = {static_cast<float>(v[0]), static_cast<float>(v[1]),
                        static_cast<float>(v[2]), static_cast<float>(v[3])};
        // The sheet's pivot goes in first; a frame's own `pivot` then replaces it.
        sprite->pivot = pivot;
        sprite->pixelsPerUnit = ppu;
        if (f.contains("pivot") && !readPivot(f["pivot"], sprite->pivot)) {
            error = where + ": pivot: expected {\"x\": 0..1, \"y\": 0..1}";
            return false;
        }
        // Without a file name, frame 3 of sheet `hero` is called `hero#3`, the same form the
        // sprite loader accepts as a reference.
        sprite->name = f.contains("filename") && f["filename"].is_string()
                           ? f["filename"].get<std::string>()
                           : out.name + "#" + std::to_string(i);
        SheetFrame frame;
        frame.sprite = sprite;
        if (f.contains("duration")) {
            if (!f["duration"].is_number() || f["duration"].get<float>() <= 0) {
                error = where + ": duration: expected milliseconds above 0";
                return false;
            }
            // Milliseconds in the file, seconds in memory: 100 becomes 0.1. A frame without a
            // duration keeps the default of `SheetFrame`.
            frame.duration = f["duration"].get<float>() / 1000.0f;
        }
        out.frames.push_back(frame);
    }
    // Tags come after the frames because their range is checked against the number of frames read.
    out.tags.clear();
    if (meta.contains("frameTags")) {
        const Json& tags = meta["frameTags"];
        if (!tags.is_array()) {
            error = label + ": meta.frameTags: expected a list";
            return false;
        }
        for (size_t i = 0; i < tags.size(); ++i) {
            const Json& t = tags[i];
            const std::string where = label + ": meta.frameTags[" + std::to_string(i) + "]";
            if (!t.is_object() || !t.contains("name") || !t["name"].is_string() ||
                !t.contains("from") || !t["from"].is_number_integer() || !t.contains("to") ||
                !t["to"].is_number_integer()) {
                error = where + ": expected {\"name\", \"from\", \"to\"}";
                return false;
            }
            SheetTag tag;
            tag.from = t["from"].get<int>();
            tag.to = t["to"].get<int>();
            if (t.contains("direction") && t["direction"].is_string())
                tag.direction = t["direction"].get<std::string>();
            // Both ends are inclusive, so `from` equal to `to` is a tag of one frame, and in a
            // sheet of 8 frames the highest `to` is 7.
            if (tag.from < 0 || tag.to < tag.from ||
                tag.to >= static_cast<int>(out.frames.size())) {
                error = where + " '" + t["name"].get<std::string>() + "': frames " +
                        std::to_string(tag.from) + ".." + std::to_string(tag.to) +
                        " are not in the sheet";
                return false;
            }
            // If two tags share a name, the later one wins.
            out.tags[t["name"].get<std::string>()] = tag;
        }
    }
    return true;
}

void addSpriteLoaders(Assets& assets) {
    assets.addLoader(
        "texture",
        [](Assets& a, const std::string& name, std::string& err) -> std::shared_ptr<void> {
            // The name is checked before it becomes part of a path.
            if (!checkAssetName("texture", name, err)) return nullptr;
            std::string full;
            if (!a.resolve("sprites/" + name + ".png", full, err)) return nullptr;
            auto t = std::make_shared<Texture>();
            t->name = name;
            if (!loadPng(full, *t, err)) return nullptr;
            // Marks the pixels as coming from a file, which lets a renderer set to release
            // uploaded pixels drop the memory copy.
            t->fromImageFile = true;
            return t;
        });
    assets.addLoader(
        "sheet", [](Assets& a, const std::string& name, std::string& err) -> std::shared_ptr<void> {
            // Image and frame list share one name: sheet `hero` reads `sprites/hero.png` and
            // `sprites/hero.json`.
            auto texture = a.load<Texture>("texture:" + name, err);
            if (!texture) return nullptr;
            std::string text;
            if (!a.readText("sprites/" + name + ".json", text, err)) return nullptr;
            auto sheet = std::make_shared<SpriteSheet>();
            sheet->name = name;
            if (!parseSheet(text, "sprites/" + name + ".json", texture, *sheet, err))
                return nullptr;
            return sheet;
        });
    // Accepts `hero` (frame 0), `hero#5` (frame 5), `hero#run` (first frame of the tag) and
    // `hero#run/2` (third frame of the tag).
    assets.addLoader(
        "sprite", [](Assets& a, const std::string& ref, std::string& err) -> std::shared_ptr<void> {
            const size_t hash = ref.find('#');
            const std::string name = ref.substr(0, hash);
            auto sheet = a.load<SpriteSheet>("sheet:" + name, err);
            if (!sheet) return nullptr;
            int index = 0;
            if (hash != std::string::npos) {
                const std::string sel = ref.substr(hash + 1);
                // Splits at the last slash, so a tag's name may itself contain slashes.
                const size_t slash = sel.rfind('/');
                if (slash == std::string::npos) {
                    // A number is tried before a tag, so a tag whose name is a number is reached
                    // only with a slash, as in `hero#7/0`.
                    auto n = parseInt(sel);
                    if (!n) {
                        auto tag = sheet->tags.find(sel);
                        if (tag == sheet->tags.end()) {
                            err = "sprite '" + ref + "': sheet '" + name +
                                  "' has no tag or frame '" + sel + "'";
                            return nullptr;
                        }
                        index = tag->second.from;
                    } else {
                        index = *n;
                    }
                } else {
                    auto tag = sheet->tags.find(sel.substr(0, slash));
                    auto n = parseInt(sel.substr(slash + 1));
                    // The offset counts from the tag's start and must stay inside it: with a tag
                    // from 4 to 7, `/2` gives frame 6 and `/4` is refused, even if the sheet has a
                    // frame 8.
                    if (tag == sheet->tags.end() || !n || *n < 0 ||
                        tag->second.from + *n > tag->second.to) {
                        err =
                            "sprite '" + ref + "': sheet '" + name + "' has no frame '" + sel + "'";
                        return nullptr;
                    }
                    index = tag->second.from + *n;
                }
            }
            // Catches plain frame numbers out of range, and also a sheet with no frames, where
            // even the default index 0 doesn't exist.
            if (index < 0 || index >= static_cast<int>(sheet->frames.size())) {
                err = "sprite '" + ref + "': frame " + std::to_string(index) +
                      " is not in sheet '" + name + "'";
                return nullptr;
            }
            return sheet->frames[static_cast<size_t>(index)].sprite;
        });
}

}  // namespace vesper
