/*
 * Turns a recorded run into its text form and back, and finds the command that holds in a given
 * frame. toText writes the header lines in a fixed order, then a counted list of command changes
 * and a counted list of path samples. parse reads the same lines in the same order through Reader,
 * so a change to one needs the matching change to the other. Flags travel as bits in the order of
 * kFlags, path positions as whole-number steps from the sample before. parse builds a local
 * recording and hands it over only once the whole text has been accepted.
 */
#include "game/run/RunRecording.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace vesper {

namespace {
// Bit of each held/pressed flag in PackedCommand::flags; the order is part of the file format.
constexpr bool HeroCommand::* kFlags[] = {
    &HeroCommand::right,        &HeroCommand::left,         &HeroCommand::crouchHeld,
    &HeroCommand::crouchPressed, &HeroCommand::crouchReleased, &HeroCommand::climbPressed,
    &HeroCommand::jumpPressed,  &HeroCommand::slidePressed, &HeroCommand::dashHeld,
    &HeroCommand::walkHeld,     &HeroCommand::jumpTapped,   &HeroCommand::slideTapped,
    &HeroCommand::dashTapped,   &HeroCommand::hourglassTapped};
// Fourteen flags give 0x3fff; parse refuses a command with any bit above these, since unpack would
// silently drop it.
constexpr uint32_t kAllFlags = (1u << std::size(kFlags)) - 1;
// An hour of frames: no run is longer (a headless run stops after 10 minutes).
constexpr int32_t kMaxFrames = 60 * 60 * 60;
constexpr int kMaxMastery = 1000;
constexpr float kPathUnit = 1.0f / 32.0f;  // path positions are kept in half pixels
constexpr float kMaxCoordinate = 1.0e6f;

// The format attribute makes the compiler check the arguments against the format string, as it
// does for printf.
void append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void append(std::string& out, const char* format, ...) {
    char line[160];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // vsnprintf returns the length it wanted, not what it stored, so a longer result is cut to the
    // 159 characters that fit beside the terminator.
    if (n > 0) out.append(line, static_cast<size_t>(std::min<int>(n, sizeof line - 1)));
}

/// Reads the text line by line; each read names the line when it fails.
class Reader {
public:
    // Only a reference to the text is kept, so the string must outlive the Reader.
    explicit Reader(const std::string& text) : text_(text) {}

    /// The next line (without its end); false at the end of the text.
    bool next() {
        if (pos_ >= text_.size()) return false;
        const size_t end = text_.find('\n', pos_);
        const size_t stop = end == std::string::npos ? text_.size() : end;
        line_.assign(text_, pos_, stop - pos_);
        if (!line_.empty() && line_.back() == '\r') line_.pop_back();
        // Stepping past the newline means that a text ending in one yields no extra empty line:
        // after "a\n" pos_ is 2, the size, and the next call returns false.
        pos_ = stop + 1;
        ++number_;
        return true;
    }
    /// The next line starts with `word`; `rest` is what follows it.
    bool expect(const char* word, const char*& rest, std::string& error) {
        if (!next()) {
            error = std::string("ends before \"") + word + "\"";
            return false;
        }
        const size_t n = std::strlen(word);
        // The word must be followed by a space or the end of the line, so "stages 1" does not pass
        // for "stage".
        if (line_.compare(0, n, word) != 0 || (line_.size() > n && line_[n] != ' ')) {
            error = where() + "\"" + word + "\" expected";
            return false;
        }
        // Points into line_, so it is valid only until the next call of next().
        rest = line_.c_str() + n;
        return true;
    }
    std::string where() const { return "line " + std::to_string(number_) + ": "; }
    const std::string& line() const { return line_; }

private:
    const std::string& text_;
    size_t pos_ = 0;
    int number_ = 0;
    std::string line_;
};

// The number readers move `p` past what they read, so calls can be chained along a line. errno is
// cleared first because strtoll sets it on overflow but never resets it.
bool readLong(const char*& p, long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(p, &end, 10);
    if (end == p || errno != 0) return false;
    p = end;
    return true;
}

bool readHex(const char*& p, unsigned long& out) {
    while (*p == ' ') ++p;
    // strtoul accepts a minus sign and wraps the value, turning -1 into the largest unsigned long,
    // so signs are refused here; the spaces are skipped first to reach them.
    if (*p == '-' || *p == '+') return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoul(p, &end, 16);
    if (end == p || errno != 0) return false;
    p = end;
    return true;
}

bool readFloat(const char*& p, float& out) {
    char* end = nullptr;
    out = std::strtof(p, &end);
    // strtof also accepts "inf" and "nan" and returns infinity on overflow; the finite test
    // refuses all three, so later range checks need not consider NaN.
    if (end == p || !std::isfinite(out)) return false;
    p = end;
    return true;
}

bool atEnd(const char* p) {
    while (*p == ' ') ++p;
    return *p == '\0';
}

// `lo` and `hi` must themselves fit an int, as the cast relies on them. On failure `out` keeps its
// value, though `p` may already have moved.
bool readInt(const char*& p, long long lo, long long hi, int& out) {
    long long v = 0;
    if (!readLong(p, v) || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}
}  // namespace

// Bit i stands for kFlags[i]: right (bit 0) and dashHeld (bit 8) together give 0x101.
PackedCommand PackedCommand::of(const HeroCommand& c) {
    PackedCommand p;
    for (size_t i = 0; i < std::size(kFlags); ++i)
        if (c.*kFlags[i]) p.flags |= 1u << i;
    p.horizontal = c.horizontal;
    p.vertical = c.vertical;
    return p;
}

HeroCommand PackedCommand::unpack() const {
    HeroCommand c;
    for (size_t i = 0; i < std::size(kFlags); ++i) c.*kFlags[i] = (flags >> i) & 1u;
    c.horizontal = horizontal;
    c.vertical = vertical;
    return c;
}

HeroCommand RunRecording::commandAt(int32_t frame) const {
    // Changes are in frame order: the last one at or before `frame`.
    size_t lo = 0, hi = commands.size();
    // Finds the first change after `frame`; the one before it is in force. With changes at frames
    // 0, 10 and 25, frame 12 ends with lo = 2 and takes commands[1], from frame 10.
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (commands[mid].frame <= frame)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo == 0 ? HeroCommand{} : commands[lo - 1].command.unpack();
}

void RunRecording::clear() {
    stage = difficulty = 0;
    mastery = {};
    forgivingJumps = false;
    won = false;
    lapTime = 0;
    frames = 0;
    // -1 rather than 0, because a split below 0 means not reached.
    splits = {-1, -1, -1};
    commands.clear();
    path.clear();
}

std::string RunRecording::toText() const {
    std::string out;
    out.reserve(64 + commands.size() * 24 + path.size() * 12);
    append(out, "vesper-run %d\n", kVersion);
    append(out, "stage %d\ndifficulty %d\n", stage, difficulty);
    append(out, "mastery %d %d %d %d %d %d\n", mastery[0], mastery[1], mastery[2], mastery[3],
           mastery[4], mastery[5]);
    append(out, "forgiving %d\n", forgivingJumps ? 1 : 0);
    append(out, "result %s\n", won ? "clear" : "failed");
    // Nine significant digits are enough for any float to read back as exactly the same value.
    append(out, "lap %.9g\nframes %d\n", static_cast<double>(lapTime), frames);
    append(out, "splits %.9g %.9g %.9g\n", static_cast<double>(splits[0]),
           static_cast<double>(splits[1]), static_cast<double>(splits[2]));
    append(out, "commands %zu\n", commands.size());
    for (const Change& c : commands)
        append(out, "%d %" PRIx32 " %.9g %.9g\n", c.frame, c.command.flags,
               static_cast<double>(c.command.horizontal), static_cast<double>(c.command.vertical));
    append(out, "path %zu\n", path.size());
    long long px = 0, py = 0;
    for (const Sample& s : path) {
        // Each position is rounded first and the step taken between rounded values, so rounding
        // errors do not add up along the path. x = 1.0 then 1.5 becomes 32 then 48 units, written
        // as 32 and 16.
        const long long x = std::llround(s.position.x / kPathUnit);
        const long long y = std::llround(s.position.y / kPathUnit);
        // Sprite and flip share one number: sprite 5 flipped is 11, unflipped 10. A hero not drawn
        // is -1, and its flip is not kept.
        append(out, "%lld %lld %d\n", x - px, y - py, s.sprite < 0 ? -1 : s.sprite * 2 + s.flipX);
        px = x;
        py = y;
    }
    return out;
}

bool RunRecording::parse(const std::string& text, RunRecording& out, std::string& error) {
    // Cleared before anything can fail, so each early return leaves `out` empty.
    out.clear();
    RunRecording r;
    Reader in(text);
    const char* p = nullptr;
    auto bad = [&](const char* what) {
        error = in.where() + what;
        return false;
    };
    if (text.size() > kMaxBytes) {
        error = "larger than " + std::to_string(kMaxBytes >> 20) + " MB";
        return false;
    }
    int version = 0;
    if (!in.expect("vesper-run", p, error)) {
        error = "not a run recording (no \"vesper-run\" line first)";
        return false;
    }
    if (!readInt(p, 1, 1000, version) || !atEnd(p)) return bad("no version number");
    // Checked before any other line is read, because the lines that follow are those of this
    // version only.
    if (version != kVersion) return bad("recording version not known to this game");
    if (!in.expect("stage", p, error)) return false;
    if (!readInt(p, 1, 6, r.stage) || !atEnd(p)) return bad("stage is not 1 to 6");
    if (!in.expect("difficulty", p, error)) return false;
    if (!readInt(p, 1, 3, r.difficulty) || !atEnd(p)) return bad("difficulty is not 1 to 3");
    if (!in.expect("mastery", p, error)) return false;
    for (int& m : r.mastery)
        if (!readInt(p, 0, kMaxMastery, m)) return bad("six mastery levels expected");
    if (!atEnd(p)) return bad("six mastery levels expected");
    int forgiving = 0;
    if (!in.expect("forgiving", p, error)) return false;
    if (!readInt(p, 0, 1, forgiving) || !atEnd(p)) return bad("forgiving is not 0 or 1");
    r.forgivingJumps = forgiving == 1;
    if (!in.expect("result", p, error)) return false;
    // Compared as text with its leading space, so even a trailing space after "clear" is refused.
    const std::string result = in.line().substr(std::strlen("result"));
    if (result != " clear" && result != " failed") return bad("result is not clear or failed");
    r.won = result == " clear";
    if (!in.expect("lap", p, error)) return false;
    if (!readFloat(p, r.lapTime) || r.lapTime < 0 || !atEnd(p)) return bad("lap is not a time");
    if (!in.expect("frames", p, error)) return false;
    if (!readInt(p, 0, kMaxFrames, r.frames) || !atEnd(p)) return bad("frames out of range");
    if (!in.expect("splits", p, error)) return false;
    for (float& s : r.splits)
        if (!readFloat(p, s)) return bad("three split times expected");
    if (!atEnd(p)) return bad("three split times expected");

    int count = 0;
    if (!in.expect("commands", p, error)) return false;
    // A frame has at most one change, so the count cannot exceed the frames; this also bounds the
    // reserve below to 216,000 entries.
    if (!readInt(p, 0, r.frames, count) || !atEnd(p)) return bad("command count out of range");
    r.commands.reserve(static_cast<size_t>(count));
    int32_t lastFrame = -1;
    for (int i = 0; i < count; ++i) {
        if (!in.next()) return bad("fewer commands than counted");
        p = in.line().c_str();
        Change c;
        unsigned long flags = 0;
        if (!readInt(p, 0, r.frames - 1, c.frame) || !readHex(p, flags) ||
            !readFloat(p, c.command.horizontal) || !readFloat(p, c.command.vertical) || !atEnd(p))
            return bad("a command is \"FRAME FLAGS X Y\"");
        // Frames must strictly increase, because commandAt searches the list by halves. Starting
        // lastFrame at -1 admits a change in frame 0.
        if (c.frame <= lastFrame) return bad("commands out of frame order");
        if ((flags & ~static_cast<unsigned long>(kAllFlags)) != 0) return bad("unknown flags");
        if (std::fabs(c.command.horizontal) > 1 || std::fabs(c.command.vertical) > 1)
            return bad("stick deflection outside -1..1");
        c.command.flags = static_cast<uint32_t>(flags);
        lastFrame = c.frame;
        r.commands.push_back(c);
    }
    if (!in.expect("path", p, error)) return false;
    // Samples fall on frames 0, 4, 8 and so on: a run of 10 frames has three, and 10 / 4 + 1 is 3.
    const int maxSamples = r.frames / kPathEvery + 1;
    if (!readInt(p, 0, maxSamples, count) || !atEnd(p)) return bad("path count out of range");
    r.path.reserve(static_cast<size_t>(count));
    long long x = 0, y = 0;
    // The coordinate limit in path units: 1,000,000 world units are 32,000,000 steps of 1/32.
    constexpr long long kLimit = static_cast<long long>(kMaxCoordinate / kPathUnit);
    for (int i = 0; i < count; ++i) {
        if (!in.next()) return bad("fewer path samples than counted");
        p = in.line().c_str();
        long long dx = 0, dy = 0;
        int code = 0;
        // The largest code is 65534, so that code / 2 still fits the int16_t sprite.
        if (!readLong(p, dx) || !readLong(p, dy) || !readInt(p, -1, 2 * INT16_MAX, code) ||
            !atEnd(p))
            return bad("a path sample is \"DX DY SPRITE\"");
        if (std::llabs(dx) > kLimit || std::llabs(dy) > kLimit) return bad("path out of bounds");
        // Undoes the differences of toText in whole numbers; only the finished sum is turned into
        // world units.
        x += dx;
        y += dy;
        if (std::llabs(x) > kLimit || std::llabs(y) > kLimit) return bad("path out of bounds");
        // Code 11 gives sprite 5, flipped; -1 gives sprite -1, unflipped.
        Sample s{{static_cast<float>(x) * kPathUnit, static_cast<float>(y) * kPathUnit},
                 static_cast<int16_t>(code < 0 ? -1 : code / 2), code >= 0 && (code & 1) != 0};
        r.path.push_back(s);
    }
    // Blank lines may follow the path, but nothing else.
    while (in.next())
        if (!in.line().empty()) return bad("text after the path");
    out = std::move(r);
    return true;
}

std::string bestRunFileName(int stage) {
    char name[16];
    // The stage is padded to two digits: 3 gives "BestRun03".
    std::snprintf(name, sizeof name, "BestRun%02d", stage);
    return name;
}

}  // namespace vesper
