/*
 * Converts stereo floats to 16-bit PCM in a temporary file, and parses WAV files back into floats.
 * A writer goes through open, then write any number of times, then finish: open puts down a header
 * for zero frames, write counts what it appends, and finish goes back to fill in the real sizes. A
 * failed write is only remembered in failed_, so the caller learns of it from finish. Reading
 * shares no state with this: it loads the whole file, then walks its chunks.
 */
#include "engine/audio/WavWriter.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/core/FileOut.h"

namespace vesper {

namespace {

// Stores the low byte first whatever the host's byte order, as RIFF fields require.
void put32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void put16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void header(unsigned char* h, int64_t frames) {
    // A stereo 16-bit frame takes 4 bytes, so 48000 frames give 192000 data bytes and a RIFF size
    // of 192036. The cap keeps 36 + data from wrapping in 32 bits.
    const auto data = static_cast<uint32_t>(std::min<int64_t>(frames * 4, 0xFFFFFFFFll - 36));
    std::memcpy(h, "RIFF", 4);
    put32(h + 4, 36 + data);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1);  // PCM
    put16(h + 22, 2);
    put32(h + 24, kAudioRate);
    put32(h + 28, kAudioRate * 4);
    put16(h + 32, 4);
    put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    put32(h + 40, data);
}

}  // namespace

// An open file here means finish was never reached, so the partial temporary is deleted and the
// target path stays untouched.
WavWriter::~WavWriter() {
    if (file_) {
        std::fclose(file_);
        std::remove(temp_.c_str());
    }
}

bool WavWriter::open(const std::string& path, std::string& error) {
    path_ = path;
    std::string why;
    if (!files::checkOutputTarget(path, why)) {
        error = "--audio-out " + why;
        return false;
    }
    const int fd = files::createTemporary(path + ".part", temp_, why);
    if (fd >= 0) file_ = ::fdopen(fd, "wb");
    // When fdopen fails the descriptor is still ours, so it must be closed and the new temporary
    // removed by hand.
    if (!file_) {
        if (fd >= 0) {
            ::close(fd);
            ::unlink(temp_.c_str());
        }
        error = path + ": cannot write the audio file (" +
                (why.empty() ? std::strerror(errno) : why) + ")";
        return false;
    }
    unsigned char h[44];
    // Reserves the 44 header bytes so that samples start at the right offset; the frame count is
    // not known until finish.
    header(h, 0);
    std::fwrite(h, 1, sizeof h, file_);
    buffer_.resize(kAudioRate);  // one second of frames at a time at most
    frames_ = 0;
    failed_ = false;
    return true;
}

void WavWriter::write(const float* frames, int count) {
    if (!file_) return;
    while (count > 0) {
        // A frame needs two buffer slots, so 48000 slots take 24000 frames per pass and longer
        // input loops.
        const int n = std::min(count, static_cast<int>(buffer_.size() / 2));
        // Clamping first keeps the product within int16_t: 0.5 becomes 16384, and -1 becomes
        // -32767.
        for (int i = 0; i < n * 2; ++i)
            buffer_[static_cast<size_t>(i)] =
                static_cast<int16_t>(std::lround(std::clamp(frames[i], -1.0f, 1.0f) * 32767.0f));
        if (std::fwrite(buffer_.data(), sizeof(int16_t), static_cast<size_t>(n) * 2, file_) !=
            static_cast<size_t>(n) * 2)
            failed_ = true;
        frames_ += n;
        frames += n * 2;
        count -= n;
    }
}

bool WavWriter::finish(std::string& error) {
    if (!file_) return true;
    unsigned char h[44];
    header(h, frames_);
    // The checks stop at the first failure, so an earlier write error leaves the header at zero
    // frames. fsync comes before the rename so that the new name does not point at data still
    // waiting to reach the disk.
    bool ok = !failed_ && std::fseek(file_, 0, SEEK_SET) == 0 &&
              std::fwrite(h, 1, sizeof h, file_) == sizeof h && std::fflush(file_) == 0 &&
              fsync(fileno(file_)) == 0;
    // fclose stands first in the expression so that it runs even when ok is already false; its own
    // failure counts too.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (!ok) {
        error = path_ + ": cannot finish the audio file (" + std::strerror(errno) + ")";
        std::remove(temp_.c_str());
        return false;
    }
    std::string why;
    if (!files::replaceWith(temp_, path_, why)) {
        error = path_ + ": cannot finish the audio file (" + why + ")";
        return false;
    }
    return true;
}

bool readWavFile(const std::string& path, std::vector<float>& samples, int& channels, int& rate,
                 std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = path + ": cannot open";
        return false;
    }
    std::vector<unsigned char> bytes;
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    // Neither reader checks bounds; the callers below first make sure the bytes exist.
    auto get32 = [&](size_t p) {
        return static_cast<uint32_t>(bytes[p]) | static_cast<uint32_t>(bytes[p + 1]) << 8 |
               static_cast<uint32_t>(bytes[p + 2]) << 16 |
               static_cast<uint32_t>(bytes[p + 3]) << 24;
    };
    auto get16 = [&](size_t p) { return static_cast<uint16_t>(bytes[p] | bytes[p + 1] << 8); };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = path + ": not a WAV file";
        return false;
    }
    int format = 0, bits = 0;
    channels = 0;
    // Each chunk is a 4-byte name, a 4-byte size and a body. One that claims more bytes than
    // remain ends the walk.
    for (size_t p = 12; p + 8 <= bytes.size();) {
        const uint32_t size = get32(p + 4);
        const size_t body = p + 8;
        if (body + size > bytes.size()) break;
        if (std::memcmp(bytes.data() + p, "fmt ", 4) == 0 && size >= 16) {
            format = get16(body);
            channels = get16(body + 2);
            rate = static_cast<int>(get32(body + 4));
            bits = get16(body + 14);
        } else if (std::memcmp(bytes.data() + p, "data", 4) == 0) {
            // The format chunk must have come earlier, since format and bits are still 0 otherwise
            // and the data is refused.
            samples.clear();
            if (format == 1 && bits == 16) {
                // A trailing odd byte is dropped: size 5 yields two samples.
                for (size_t i = 0; i + 1 < size; i += 2)
                    samples.push_back(static_cast<float>(static_cast<int16_t>(get16(body + i))) /
                                      32768.0f);
            } else if (format == 3 && bits == 32) {
                for (size_t i = 0; i + 3 < size; i += 4) {
                    const uint32_t u = get32(body + i);
                    float v;
                    // Copies the bits to reinterpret them as a float; values beyond -1..1 are
                    // kept.
                    std::memcpy(&v, &u, 4);
                    samples.push_back(v);
                }
            } else {
                error = path + ": only 16-bit PCM and 32-bit float WAV files";
                return false;
            }
            return channels > 0;
        }
        // Chunks are padded to even length and the size field leaves the pad out: a 5-byte body
        // advances by 6.
        p = body + size + (size & 1);
    }
    error = path + ": no sound data";
    return false;
}

}  // namespace vesper
