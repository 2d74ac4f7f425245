/*
 * Writes Ogg Vorbis with libvorbis and reads it back with stb_vorbis. A track owns its encoded
 * bytes and one decoder; chunk() answers from four slots and calls decodeInto on a miss, where
 * cursor_ tells whether the decoder must seek first. The decoder, the slots and the cursor are
 * shared state under one mutex. chunk() expects its caller to hold it, while decodeAll() locks it
 * itself and so must not be called with it held.
 */
#include "engine/audio/MusicTrack.h"

#include <vorbis/vorbisenc.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioClip.h"

namespace vesper {

MusicTrack::~MusicTrack() {
    // The destructor's body runs before the members go, so bytes_, which the decoder reads from,
    // is still there.
    if (vorbis_) stb_vorbis_close(vorbis_);
}

std::unique_ptr<MusicTrack> MusicTrack::open(std::vector<unsigned char> bytes, int64_t frames,
                                             const std::string& label, std::string& error) {
    std::unique_ptr<MusicTrack> t(new MusicTrack());
    // Moved into place before opening, because stb_vorbis keeps pointing into this memory: bytes_
    // must not change while the decoder lives.
    t->bytes_ = std::move(bytes);
    t->frames_ = frames;
    int err = 0;
    t->vorbis_ =
        stb_vorbis_open_memory(t->bytes_.data(), static_cast<int>(t->bytes_.size()), &err, nullptr);
    if (!t->vorbis_) {
        error =
            label + ": not an Ogg Vorbis stream we can read (error " + std::to_string(err) + ")";
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(t->vorbis_);
    const auto length = static_cast<int64_t>(stb_vorbis_stream_length_in_samples(t->vorbis_));
    // The length must match to the frame, so a stream that was cut short is refused here.
    // Returning null destroys `t`, which closes the decoder.
    if (info.channels != 2 || info.sample_rate != static_cast<unsigned>(kAudioRate) ||
        length != frames || frames <= 0) {
        error = label + ": holds " + std::to_string(info.channels) + " channels, " +
                std::to_string(length) + " frames at " + std::to_string(info.sample_rate) +
                " Hz, not the track's " + std::to_string(frames) + " stereo frames";
        return nullptr;
    }
    return t;
}

void MusicTrack::decodeInto(int64_t c, float* out) {
    const int64_t start = c * kChunkFrames;
    constexpr size_t kFloats = static_cast<size_t>(kChunkFrames) * 2;
    // Silence without touching the decoder, so its position stays good for the next real chunk.
    if (start < 0 || start >= frames_) {
        std::fill(out, out + kFloats, 0.0f);
        return;
    }
    // Playing straight on needs no seek: after chunk 2 the cursor is 12288, which is where chunk 3
    // starts.
    if (cursor_ != start) {
        const int ok = start == 0 ? stb_vorbis_seek_start(vorbis_)
                                  : stb_vorbis_seek(vorbis_, static_cast<unsigned>(start));
        // -1 equals no chunk's start, so after a failed seek this chunk is silent and the next
        // request seeks again.
        cursor_ = ok ? start : -1;
    }
    int got = 0;
    if (cursor_ == start) {
        while (got < kChunkFrames) {
            // The length passed counts floats but the result counts frames, and one call may give
            // fewer than asked, hence the loop.
            const int n = stb_vorbis_get_samples_float_interleaved(
                vorbis_, 2, out + static_cast<ptrdiff_t>(got) * 2, (kChunkFrames - got) * 2);
            if (n <= 0) break;
            got += n;
        }
        cursor_ = start + got;
    }
    // Pads the last chunk. In a track of 10000 frames, chunk 2 starts at 8192, gets 1808 frames
    // and is filled up with 2288 silent ones.
    std::fill(out + static_cast<ptrdiff_t>(got) * 2, out + kFloats, 0.0f);
}

const float* MusicTrack::chunk(int64_t c) {
    if (c == lastChunk_) return last_;
    ++clock_;
    Slot* pick = &slots_[0];
    for (Slot& s : slots_) {
        if (s.chunk == c) {
            s.used = clock_;
            lastChunk_ = c;
            return last_ = s.samples.data();
        }
        // Finds the least recently used slot. Slots not yet filled have `used` 0, below any clock
        // value given out, so they go first.
        if (s.used < pick->used) pick = &s;
    }
    decodeInto(c, pick->samples.data());
    pick->chunk = c;
    pick->used = clock_;
    lastChunk_ = c;
    return last_ = pick->samples.data();
}

std::vector<float> MusicTrack::decodeAll() {
    std::lock_guard<std::mutex> hold(mutex_);
    std::vector<float> all(static_cast<size_t>(frames_) * 2);
    std::vector<float> buf(static_cast<size_t>(kChunkFrames) * 2);
    for (int64_t c = 0; c * kChunkFrames < frames_; ++c) {
        decodeInto(c, buf.data());
        // The last chunk is usually partial; copying all of it would run past the end of `all`.
        const int64_t n = std::min<int64_t>(kChunkFrames, frames_ - c * kChunkFrames);
        std::copy(buf.begin(), buf.begin() + n * 2,
                  all.begin() + static_cast<ptrdiff_t>(c * kChunkFrames * 2));
    }
    // Forgets the cached chunks, so the next request decodes afresh, with a seek, as the decoder
    // now stands at the track's end.
    lastChunk_ = -1;
    for (Slot& s : slots_) s.chunk = -1;
    return all;
}

bool encodeVorbis(const std::vector<float>& stereo, float quality, std::vector<unsigned char>& out,
                  std::string& error) {
    out.clear();
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, kAudioRate, quality) != 0) {
        vorbis_info_clear(&vi);
        error = "music: the Vorbis encoder refused its settings";
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x56535052);  // fixed serial: the same samples give the same file
    auto put = [&](const ogg_page& pg) {
        out.insert(out.end(), pg.header, pg.header + pg.header_len);
        out.insert(out.end(), pg.body, pg.body + pg.body_len);
    };
    ogg_packet head, comm, code;
    // A Vorbis stream must begin with these three packets. They are flushed, not just paged out,
    // so that the audio begins on a new page.
    vorbis_analysis_headerout(&vd, &vc, &head, &comm, &code);
    ogg_stream_packetin(&os, &head);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    ogg_page pg;
    while (ogg_stream_flush(&os, &pg) != 0) put(pg);
    // Takes every block the encoder has ready through analysis and bit-rate handling into packets.
    // pageout gives up only pages that are full enough; the flush at the end writes the rest.
    auto drain = [&] {
        ogg_packet op;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &pg) != 0) put(pg);
            }
        }
    };
    const size_t frames = stereo.size() / 2;
    constexpr size_t kStep = 8192;
    for (size_t at = 0; at < frames; at += kStep) {
        const size_t n = std::min(kStep, frames - at);
        // libvorbis wants one array per channel, so the interleaved samples are split here, in
        // steps that bound its buffer.
        float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i) {
            buf[0][i] = stereo[2 * (at + i)];
            buf[1][i] = stereo[2 * (at + i) + 1];
        }
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        drain();
    }
    // Zero frames marks the end of the input. The encoder then releases its last blocks and
    // records the exact length, which MusicTrack::open compares.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &pg) != 0) put(pg);
    // Torn down in reverse: the block and analysis state refer to `vi`, so it is cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return true;
}

}  // namespace vesper
