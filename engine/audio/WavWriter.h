#pragma once
// Streams stereo float frames into a 16-bit 48 kHz WAV file. The file appears under its name only
// when finished (written beside it, flushed, then renamed), so a run that dies leaves no half file.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vesper {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool open(const std::string& path, std::string& error);
    /// Appends interleaved stereo frames (clamped to -1..1).
    void write(const float* frames, int count);
    /// Completes the header and moves the file into place.
    bool finish(std::string& error);
    bool isOpen() const { return file_ != nullptr; }
    int64_t framesWritten() const { return frames_; }

private:
    std::FILE* file_ = nullptr;
    std::string path_, temp_;
    int64_t frames_ = 0;
    bool failed_ = false;
    std::vector<int16_t> buffer_;
};

/// Reads a 16-bit PCM or 32-bit float WAV into interleaved floats (for tests and tools).
bool readWavFile(const std::string& path, std::vector<float>& samples, int& channels, int& rate,
                 std::string& error);

}  // namespace vesper
