#pragma once
// A sprite sheet being built: frames grouped under tags, packed into one image and written as
// NAME.png + NAME.json in the engine's sheet format (see engine/render/SheetLoader.h).
#include <optional>
#include <string>
#include <vector>

#include "tools/art/Canvas.h"

namespace art {

struct Pivot {
    double x = 0.5, y = 0.5;  ///< 0..1 of the frame, origin bottom-left
    bool operator==(const Pivot&) const = default;
};

/// A nine-slice rectangle: the frame's stretchable centre, in pixels of the frame.
struct Slice {
    std::string name;
    int frame = 0;
    int cx = 0, cy = 0, cw = 0, ch = 0;
};

class Sheet {
public:
    /// `packWidth` is the width of the image the frames are packed into.
    Sheet(std::string name, Pivot pivot, int packWidth = 256) : name_(std::move(name)), pivot_(pivot), packWidth_(packWidth) {}

    /// Appends a tag of frames, each shown `ms` milliseconds; returns the first frame's index.
    int add(const std::string& tag, const std::vector<Canvas>& frames, int ms, std::optional<Pivot> pivot = {});
    int add(const std::string& tag, const std::vector<Canvas>& frames, const std::vector<int>& ms,
            std::optional<Pivot> pivot = {});
    void addSlice(const std::string& tag, int cx, int cy, int cw, int ch);

    /// Writes DIR/NAME.png and DIR/NAME.json.
    bool write(const std::string& dir, std::string& error) const;

    /// The packed image (for contact sheets).
    Canvas image() const;

private:
    struct Frame {
        Canvas pixels;
        std::string tag;
        int index = 0;
        int ms = 100;
        std::optional<Pivot> pivot;
        int x = 0, y = 0;
    };
    struct Tag {
        std::string name;
        int from = 0, to = 0;
    };
    void pack(std::vector<Frame>& frames, int& w, int& h) const;

    std::string name_;
    Pivot pivot_;
    int packWidth_;
    std::vector<Frame> frames_;
    std::vector<Tag> tags_;
    std::vector<Slice> slices_;
};

}  // namespace art
