/*
 * Gives a score back as an opened MusicTrack, from a file on disk when one matches and by
 * synthesis otherwise. renderScoreCached first lays the score out without synthesising it; the
 * resulting length and loop points decide whether a file's header is accepted, and
 * MusicTrack::open then checks the stream itself. Trouble with the cache is swallowed on the way,
 * while a failure to render, encode or open the fresh result reaches the caller. A single worker
 * thread takes clips from a locked queue and calls renderPendingNow on each in turn.
 */
#include "engine/audio/MusicCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/Score.h"
#include "engine/core/FileOut.h"
#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/core/UserFolders.h"

namespace vesper {

namespace {

constexpr char kMagic[8] = {'V', 'S', 'P', 'R', 'M', 'U', 'S', '2'};
constexpr const char* kExtension = ".ogg";
constexpr float kQuality = 0.4f;             // about 130 kbit/s: 1 MB a minute of music
constexpr size_t kMaxFileBytes = 32u << 20;  // far above any track; bounds a hostile file

// Copied to and from disk as raw memory, so the field order and the machine's byte order are the
// format. `zero` fills bytes 12 to 15, which puts the 64-bit fields at offset 16 with no hidden
// padding: 8 + 4 + 4 + 3 * 8 = 40.
struct Header {
    char magic[8];
    uint32_t channels;
    uint32_t zero;
    int64_t frames;
    int64_t loopStart;
    int64_t loopEnd;
};
static_assert(sizeof(Header) == 40);

// FNV-1a. Passing an earlier result as `h` continues that hash, so several buffers can be folded
// into one value; their order matters.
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

/// A fingerprint of what the synthesiser and the encoder make today: part of every cache name.
uint64_t rendererFingerprint() {
    // The static is initialised by the first caller while any other thread waits for it, so the
    // probe is rendered once per run.
    static const uint64_t print = [] {
        AudioClip probe;
        std::string err;
        // With 0 the names still work, but they then vary with the score text alone.
        if (!renderScore(kProbeScore, "probe", probe, err)) return uint64_t{0};
        uint64_t h = fnv(probe.samples.data(), probe.samples.size() * sizeof(float));
        // Hashed beside the samples, so a change in the loop points alone also leads to new file
        // names.
        const int64_t loop[2] = {probe.loopStart, probe.loopEnd};
        h = fnv(loop, sizeof loop, h);
        std::vector<unsigned char> encoded;
        if (encodeVorbis(probe.samples, kQuality, encoded, err))
            h = fnv(encoded.data(), encoded.size(), h);
        return h;
    }();
    return print;
}

/// Reads a whole cache file: regular files only, never through a link, never blocking on a pipe.
bool readCacheFile(const std::string& path, std::vector<unsigned char>& out, std::string& error) {
    // O_NOFOLLOW looks only at the last part of the path: a cache folder that is itself a link
    // still works.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Asks the open descriptor rather than the path, so the answer concerns the very file that is
    // read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
        error = path + ": not a music cache file (not a regular file, or too large)";
        ::close(fd);
        return false;
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        // An error and an early end of file both stop here. The bytes read so far are kept and the
        // result is still true, so the caller has to check the size and the content.
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(got);
    return true;
}

// write may take only part of the buffer, so this goes on from where it stopped; a call
// interrupted by a signal is repeated.
bool writeAll(int fd, const void* p, size_t n) {
    const auto* c = static_cast<const char*>(p);
    while (n > 0) {
        const ssize_t w = ::write(fd, c, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        c += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

bool writeCacheFile(const std::string& dir, const std::string& name, const Header& h,
                    const std::vector<unsigned char>& encoded) {
    std::string tmp, err;
    const int fd = files::createTemporary(dir + "/." + name + ".tmp", tmp, err);
    if (fd < 0) return false;
    // The data is forced to disk before the rename gives it its final name, so a crash should not
    // leave that name on a half-written file.
    bool ok = writeAll(fd, &h, sizeof h) && writeAll(fd, encoded.data(), encoded.size()) &&
              ::fsync(fd) == 0;
    // close stands first in the condition so that the descriptor is released even after a failed
    // write; its own failure also counts.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    return files::replaceWith(tmp, dir + "/" + name, err);
}

/// Removes older renders of the same track (another hash, or the old float format), so the
/// folder holds one file a track.
void removeStale(const std::string& dir, const std::string& clipName, const std::string& keep) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        const std::string n = e.path().filename().string();
        // The exact length keeps tracks with a common prefix apart. For the clip "town" a name has
        // 4 + 1 + 16 + 4 = 25 characters, so the 27 of "town-b-", 16 digits and ".ogg" do not
        // match.
        if (n == keep || n.size() != clipName.size() + 1 + 16 + 4 ||
            n.compare(0, clipName.size() + 1, clipName + "-") != 0)
            continue;
        const std::string ext = n.substr(n.size() - 4);
        if (ext != kExtension && ext != ".f32") continue;
        // is_regular_file follows links, hence the separate test that leaves links alone.
        if (e.is_regular_file(ec) && !e.is_symlink(ec)) std::filesystem::remove(e.path(), ec);
    }
}

/// The music thread: renders scores one after another, never the game's main thread.
class MusicThread {
public:
    MusicThread() : thread_([this] { run(); }) {}
    // Jobs still queued are dropped, but a render in progress runs to its end before join returns.
    ~MusicThread() {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            stop_ = true;
            jobs_.clear();
        }
        wake_.notify_all();
        thread_.join();
    }
    void post(std::shared_ptr<AudioClip> clip) {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            jobs_.push_back(std::move(clip));
        }
        wake_.notify_one();
    }

private:
    void run() {
        for (;;) {
            std::shared_ptr<AudioClip> clip;
            {
                std::unique_lock<std::mutex> hold(mutex_);
                // The condition is tested under the lock before sleeping, so a clip posted before
                // the thread got here is not missed.
                wake_.wait(hold, [&] { return stop_ || !jobs_.empty(); });
                if (stop_) return;
                clip = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Runs with the mutex released, so post() does not have to wait for a render to
            // finish.
            clip->renderPendingNow();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<AudioClip>> jobs_;
    bool stop_ = false;
    // Declared last because members are initialised in order and the thread enters run() at once,
    // using all the others.
    std::thread thread_;
};

}  // namespace

// An empty folder stays empty, which means no cache; appending to it would give "/music" at the
// root.
std::string defaultMusicCacheDir() {
    const std::string cache = userFolder(UserFolder::Cache);
    return cache.empty() ? cache : cache + "/music";
}

// The clip name is only a prefix, which removeStale needs to find older files, and is not hashed.
// The fingerprint is hashed first and its result seeds the hash of the text.
std::string musicCacheName(const std::string& clipName, const std::string& text) {
    const uint64_t print = rendererFingerprint();
    const uint64_t h = fnv(text.data(), text.size(), fnv(&print, sizeof print));
    // 16 digits and the terminator. Padding with zeros keeps the width fixed, which removeStale
    // counts on.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return clipName + "-" + hex + kExtension;
}

std::unique_ptr<MusicTrack> renderScoreCached(const std::string& dir, const std::string& text,
                                              const std::string& label, const std::string& clipName,
                                              std::string& error) {
    AudioClip checked;
    // Checks the text and fills in the loop points without making samples, so a bad score fails
    // before the disk is touched.
    if (!renderScore(text, label, checked, error, false)) return nullptr;
    const std::string name = dir.empty() ? std::string() : musicCacheName(clipName, text);
    // renderScore cuts its samples at the loop's end, so that is also the track's length.
    const int64_t frames = checked.loopEnd;
    if (!dir.empty()) {
        std::vector<unsigned char> bytes;
        std::string why;
        Header h{};
        // `why` is kept apart from `error`: a missing or rejected file only leads to the render
        // below. The strict comparison asks for at least one byte after the header.
        if (readCacheFile(dir + "/" + name, bytes, why) && bytes.size() > sizeof h) {
            std::memcpy(&h, bytes.data(), sizeof h);
            if (std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.channels == 2 &&
                h.frames == frames && h.loopStart == checked.loopStart &&
                h.loopEnd == checked.loopEnd) {
                // The decoder expects the Ogg stream at the first byte.
                bytes.erase(bytes.begin(), bytes.begin() + sizeof h);
                if (auto t = MusicTrack::open(std::move(bytes), frames, dir + "/" + name, why))
                    return t;
            }
        }
    }
    AudioClip rendered;
    if (!renderScore(text, label, rendered, error)) return nullptr;
    std::vector<unsigned char> encoded;
    if (!encodeVorbis(rendered.samples, kQuality, encoded, error)) return nullptr;
    // Gives the float samples back before the file is written: at 48 kHz they take about 23 MB a
    // minute.
    rendered.samples = {};
    if (!dir.empty()) {
        Header h{};
        std::memcpy(h.magic, kMagic, sizeof kMagic);
        h.channels = 2;
        h.frames = frames;
        h.loopStart = checked.loopStart;
        h.loopEnd = checked.loopEnd;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        // A folder that cannot be written costs a render next time, nothing else.
        if (!ec && writeCacheFile(dir, name, h, encoded)) removeStale(dir, clipName, name);
    }
    // Opens the bytes just encoded, not the file, so the result is the same with no cache folder
    // or a failed write.
    return MusicTrack::open(std::move(encoded), frames, label, error);
}

void prepareOnMusicThread(std::shared_ptr<AudioClip> clip) {
#if VESPER_THREADS
    // Started by the first call and joined when statics are destroyed at exit.
    static MusicThread thread;
    thread.post(std::move(clip));
#else
    // No music thread here: the score renders now (once; the cache keeps it).
    clip->renderPendingNow();
#endif
}

// Adds up every regular file directly in the folder, whatever its name; a folder that cannot be
// opened gives 0.
uint64_t musicCacheBytes(const std::string& dir) {
    uint64_t total = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file(ec)) total += e.file_size(ec);
    return total;
}

}  // namespace vesper
