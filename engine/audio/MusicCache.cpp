/*
 * Renders a score once, stores the samples in a file and afterwards plays them from a read-only
 * mapping instead of the heap. The file name hashes the score text together with a fingerprint of
 * the renderer's output, so a change in either leads to a different file and no explicit
 * invalidation is needed. renderScoreCached() tries to map the file first, and on a miss renders,
 * writes and maps again. Cache trouble is not reported as an error: the clip then keeps its
 * samples in memory. While mapped music plays, keepOnly() limits how much of it stays resident.
 */
#include "engine/audio/MusicCache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Score.h"

namespace vesper {

namespace {

constexpr char kMagic[8] = {'V', 'S', 'P', 'R', 'M', 'U', 'S', '1'};
// Samples begin at this offset, a multiple of the float size, so the mapped data can be read as
// floats directly.
constexpr size_t kHeader = 32;

struct Header {
    char magic[8];
    uint32_t channels;
    // Fills the gap before the 64-bit fields, so the struct has no padding and each header byte
    // written is defined.
    uint32_t zero;
    int64_t loopStart;
    int64_t loopEnd;
};
// The struct is written and read as raw bytes, so its size is part of the file format: 8 + 4 + 4 +
// 8 + 8 = 32.
static_assert(sizeof(Header) == kHeader);

// Passing an earlier result as h continues that hash, so several buffers can be hashed as one
// sequence.
uint64_t fnv(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// A short score touching every part of the synthesiser and the score mixer (waves, sweeps,
// filters, crush, arpeggio, vibrato, slide, noise, chords, swing, pan, echo, the loop seam).
constexpr const char* kProbeScore = R"({
  "tempo": 400, "steps": 4, "swing": 0.2, "gain": 0.9, "echo": [0.5, 0.4],
  "instruments": {
    "a": {"layers": [{"wave": "square", "duty": 0.2, "dutyEnd": 0.7, "lowpass": [3000, 400],
                      "vibrato": [6, 0.4, 0.01], "env": [0.001, 0.02, 0.5, 0.02]},
                     {"wave": "saw", "semi": 7, "highpass": [200, 900], "q": 2, "crush": 5}],
          "pan": -0.4, "echo": 0.5},
    "b": {"layers": [{"wave": "triangle", "arp": [[0, 4, 7], 0.01], "slide": [-5, 0.03]},
                     {"wave": "sine", "length": 0.02, "gain": 0.5}], "pan": 0.3},
    "n": {"layers": [{"wave": "noise", "length": 0.01, "env": [0.001, 0.005, 0.2, 0.01]},
                     {"wave": "noise", "freq": 3000, "length": 0.01}], "note": "C4", "echo": 0.2}
  },
  "patterns": {
    "p": {"inst": "a", "notes": "C4 - E4! G4_"},
    "q": {"inst": "b", "notes": "C3+G3 . A3 -"},
    "r": {"inst": "n", "notes": "x x . x"}
  },
  "song": [["p", "q", "r"], ["p+3", "q-2", "r"]],
  "loop": 1
})";

/// A fingerprint of what the synthesiser makes today: part of every cache name.
uint64_t rendererFingerprint() {
    // The probe is rendered on the first call only and the value kept for the life of the process.
    static const uint64_t print = [] {
        AudioClip probe;
        std::string err;
        // A failed probe gives 0: names can still be built, but they then depend on the score text
        // alone.
        if (!renderScore(kProbeScore, "probe", probe, err)) return uint64_t{0};
        uint64_t h = fnv(probe.samples.data(), probe.samples.size() * sizeof(float));
        const int64_t loop[2] = {probe.loopStart, probe.loopEnd};
        return fnv(loop, sizeof loop, h);
    }();
    return print;
}

bool writeCacheFile(const std::string& path, const AudioClip& clip) {
    // The process id keeps two processes that render the same score from writing into one
    // temporary file.
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.channels = static_cast<uint32_t>(clip.channels);
    h.loopStart = clip.loopStart;
    h.loopEnd = clip.loopEnd;
    auto writeAll = [&](const void* p, size_t n) {
        const auto* c = static_cast<const char*>(p);
        while (n > 0) {
            const ssize_t w = ::write(fd, c, n);
            // An interrupted write is tried again, and a short one continues after the bytes
            // already taken.
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return false;
            c += w;
            n -= static_cast<size_t>(w);
        }
        return true;
    };
    bool ok = writeAll(&h, sizeof h) &&
              writeAll(clip.samples.data(), clip.samples.size() * sizeof(float)) &&
              ::fsync(fd) == 0;
    // The close comes first in the expression so that it runs even when a write failed.
    ok = ::close(fd) == 0 && ok;
    // The rename replaces the target in one step: a reader finds the old file or the complete new
    // one. On any failure the temporary file is removed.
    if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

}  // namespace

SampleMapping::~SampleMapping() {
    if (base_) ::munmap(base_, bytes_);
}

std::shared_ptr<SampleMapping> SampleMapping::open(const std::string& path, int& channels,
                                                   int64_t& loopStart, int64_t& loopEnd,
                                                   std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    Header h{};
    // Each test relies on the ones before it. The body must be non-empty and a whole number of
    // frames: a stereo file of 112 bytes has 80 bytes of samples, at 8 per frame, so 10 frames.
    bool ok = ::fstat(fd, &st) == 0 && st.st_size > static_cast<off_t>(kHeader) &&
              ::pread(fd, &h, sizeof h, 0) == static_cast<ssize_t>(sizeof h) &&
              std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 &&
              (h.channels == 1 || h.channels == 2) &&
              (static_cast<size_t>(st.st_size) - kHeader) % (sizeof(float) * h.channels) == 0;
    const size_t bytes = ok ? static_cast<size_t>(st.st_size) : 0;
    const size_t count = ok ? (bytes - kHeader) / sizeof(float) : 0;
    const int64_t frames = ok ? static_cast<int64_t>(count / h.channels) : 0;
    // Loop points are checked against the real length, because the mixer uses them to index the
    // samples.
    ok = ok && h.loopStart >= 0 && h.loopStart <= h.loopEnd && h.loopEnd <= frames;
    // The mapping outlives the descriptor, which is closed right after on success and failure
    // alike.
    void* base = ok ? ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    ::close(fd);
    if (base == MAP_FAILED) {
        error = path + ": not a music cache file";
        return nullptr;
    }
    auto m = std::shared_ptr<SampleMapping>(new SampleMapping());
    m->base_ = base;
    m->bytes_ = bytes;
    m->data_ = reinterpret_cast<const float*>(static_cast<const char*>(base) + kHeader);
    m->count_ = count;
    // The caller's values are written only on success, so a failed open leaves a rendered clip as
    // it was.
    channels = static_cast<int>(h.channels);
    loopStart = h.loopStart;
    loopEnd = h.loopEnd;
    return m;
}

void SampleMapping::keepOnly(int64_t from, int64_t to, int channels) const {
    // Nothing to do until the window has moved by a second or more.
    if (keptFrom_ >= 0 && std::llabs(from - keptFrom_) < kAudioRate &&
        std::llabs(to - keptTo_) < kAudioRate)
        return;
    keptFrom_ = from;
    keptTo_ = to;
    const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    auto byteOf = [&](int64_t frame) {
        // Clamping lets callers pass windows that reach before the start or past the end.
        const int64_t f = std::clamp<int64_t>(frame, 0, static_cast<int64_t>(count_) / channels);
        return kHeader + static_cast<size_t>(f) * static_cast<size_t>(channels) * sizeof(float);
    };
    auto* base = static_cast<char*>(base_);
    // Whole pages before the window (the header page stays) and after it.
    const size_t lo = byteOf(from) / page * page;
    if (lo > page) ::madvise(base + page, lo - page, MADV_DONTNEED);
    const size_t hi = (byteOf(to) + page - 1) / page * page;
    if (hi < bytes_) ::madvise(base + hi, bytes_ - hi, MADV_DONTNEED);
}

std::string defaultMusicCacheDir() {
    // Relative or empty values are skipped; with no absolute path in either variable the result is
    // empty.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/vesper/music";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::string(home) + "/.cache/vesper/music";
    return {};
}

std::string musicCacheName(const std::string& clipName, const std::string& text) {
    const uint64_t print = rendererFingerprint();
    // The fingerprint is hashed first and the text continues from it. The clip name is only a
    // prefix and doesn't enter the hash.
    const uint64_t h = fnv(text.data(), text.size(), fnv(&print, sizeof print));
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return clipName + "-" + hex + ".f32";
}

bool renderScoreCached(const std::string& dir, const std::string& text, const std::string& label,
                       AudioClip& clip, std::string& error) {
    const std::string path = dir + "/" + musicCacheName(clip.name, text);
    std::string ignored;
    if (auto m = SampleMapping::open(path, clip.channels, clip.loopStart, clip.loopEnd, ignored)) {
        // The heap samples are released, and the mapping becomes the clip's source of audio.
        clip.samples = {};
        clip.mapping = std::move(m);
        return true;
    }
    if (!renderScore(text, label, clip, error)) return false;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !writeCacheFile(path, clip)) return true;  // plays from memory this time
    // Mapping the new file swaps the rendered samples for pages the system can reclaim; if that
    // fails, the samples stay in use.
    if (auto m = SampleMapping::open(path, clip.channels, clip.loopStart, clip.loopEnd, ignored)) {
        clip.samples = {};
        clip.mapping = std::move(m);
    }
    return true;
}

}  // namespace vesper
