/*
 * Collects frames under named tags and turns them into one packed PNG with a JSON description.
 * Frames lie in one flat list; a tag is an inclusive range of indices into it and a slice points
 * at one index, so a tag has to be added before its slice. Mistakes in building the sheet throw
 * std::logic_error, while a failed save comes back as false from write. Positions are computed on
 * a copy of the frames at each write or image call, so the stored frames never carry them.
 */
#include "tools/gen_sprites/Sheet.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace art {

namespace {

// Nine significant digits without trailing zeros: 0.5 gives "0.5" and 0.0 gives "0".
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

}  // namespace

int Sheet::add(const std::string& tag, const std::vector<Canvas>& frames, int ms, std::optional<Pivot> pivot) {
    return add(tag, frames, std::vector<int>(frames.size(), ms), pivot);
}

int Sheet::add(const std::string& tag, const std::vector<Canvas>& frames, const std::vector<int>& ms,
               std::optional<Pivot> pivot) {
    // The checks come before any change, so a throw leaves the sheet as it was.
    if (frames.empty() || ms.size() != frames.size()) throw std::logic_error(name_ + ": tag '" + tag + "' has no frames");
    for (auto& t : tags_)
        if (t.name == tag) throw std::logic_error(name_ + ": tag '" + tag + "' appears twice");
    const int first = static_cast<int>(frames_.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        Frame f;
        f.pixels = frames[i];
        f.tag = tag;
        f.index = static_cast<int>(i);
        f.ms = ms[i];
        // A pivot equal to the sheet's is dropped, so write emits one only for frames that differ.
        if (pivot && !(*pivot == pivot_)) f.pivot = pivot;
        frames_.push_back(std::move(f));
    }
    tags_.push_back({tag, first, static_cast<int>(frames_.size()) - 1});
    return first;
}

// Binds the rectangle to the tag's first frame only, even if the tag has more.
void Sheet::addSlice(const std::string& tag, int cx, int cy, int cw, int ch) {
    for (auto& t : tags_)
        if (t.name == tag) {
            slices_.push_back({tag, t.from, cx, cy, cw, ch});
            return;
        }
    throw std::logic_error(name_ + ": no tag '" + tag + "' for a slice");
}

void Sheet::pack(std::vector<Frame>& frames, int& w, int& h) const {
    // Shelf packing in tag order with a 1-pixel gap, so a tag's frames sit side by side.
    int x = 0, y = 0, shelf = 0;
    w = 0;
    for (auto& f : frames) {
        // The x > 0 test lets a frame wider than packWidth_ take a shelf alone instead of wrapping
        // again, and w then exceeds packWidth_. In the props sheet the billboard would end at 239
        // + 48 = 287, past 256, so it moves to x 0, y 34 + 1 = 35.
        if (x > 0 && x + f.pixels.width() > packWidth_) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        f.x = x;
        f.y = y;
        x += f.pixels.width() + 1;
        shelf = std::max(shelf, f.pixels.height());
        w = std::max(w, f.x + f.pixels.width());
    }
    h = y + shelf;
}

// Packs the same way as write, so the result matches the PNG.
Canvas Sheet::image() const {
    std::vector<Frame> frames = frames_;
    int w = 0, h = 0;
    pack(frames, w, h);
    Canvas img(w, h);
    for (auto& f : frames) img.blit(f.pixels, f.x, f.y);
    return img;
}

bool Sheet::write(const std::string& dir, std::string& error) const {
    std::vector<Frame> frames = frames_;
    int w = 0, h = 0;
    pack(frames, w, h);
    Canvas img(w, h);
    for (auto& f : frames) img.blit(f.pixels, f.x, f.y);

    std::string j = "{\"frames\": [\n";
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        j += "  {\"filename\": \"" + f.tag + " " + std::to_string(f.index) + "\", \"frame\": {\"x\": " +
             std::to_string(f.x) + ", \"y\": " + std::to_string(f.y) + ", \"w\": " + std::to_string(f.pixels.width()) +
             ", \"h\": " + std::to_string(f.pixels.height()) + "}, \"duration\": " + std::to_string(f.ms);
        if (f.pivot) j += ", \"pivot\": {\"x\": " + num(f.pivot->x) + ", \"y\": " + num(f.pivot->y) + "}";
        j += i + 1 < frames.size() ? "},\n" : "}\n";
    }
    j += "],\n\"meta\": {\"image\": \"" + name_ + ".png\", \"size\": {\"w\": " + std::to_string(w) + ", \"h\": " +
         std::to_string(h) + "}, \"pixelsPerUnit\": 16,\n  \"pivot\": {\"x\": " + num(pivot_.x) + ", \"y\": " +
         num(pivot_.y) + "},\n  \"frameTags\": [\n";
    for (size_t i = 0; i < tags_.size(); ++i) {
        j += "    {\"name\": \"" + tags_[i].name + "\", \"from\": " + std::to_string(tags_[i].from) +
             ", \"to\": " + std::to_string(tags_[i].to) + ", \"direction\": \"forward\"}";
        j += i + 1 < tags_.size() ? ",\n" : "\n";
    }
    j += "  ]";
    // The key is left out altogether when there are no slices, which is why the line before adds
    // no newline or comma.
    if (!slices_.empty()) {
        j += ",\n  \"slices\": [\n";
        for (size_t i = 0; i < slices_.size(); ++i) {
            const Slice& s = slices_[i];
            const Frame& f = frames[static_cast<size_t>(s.frame)];
            j += "    {\"name\": \"" + s.name + "\", \"keys\": [{\"frame\": " + std::to_string(s.frame) +
                 ", \"bounds\": {\"x\": 0, \"y\": 0, \"w\": " + std::to_string(f.pixels.width()) + ", \"h\": " +
                 std::to_string(f.pixels.height()) + "}, \"center\": {\"x\": " + std::to_string(s.cx) + ", \"y\": " +
                 std::to_string(s.cy) + ", \"w\": " + std::to_string(s.cw) + ", \"h\": " + std::to_string(s.ch) + "}}]}";
            j += i + 1 < slices_.size() ? ",\n" : "\n";
        }
        j += "  ]";
    }
    j += "}}\n";

    // The image goes first, and if it fails no JSON is written; if only the JSON fails, the new
    // PNG stays on disk.
    if (!savePng(img, dir + "/" + name_ + ".png", error)) return false;
    return saveText(j, dir + "/" + name_ + ".json", error);
}

}  // namespace art
