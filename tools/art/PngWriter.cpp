/*
 * Turns RGBA pixels into a complete PNG in memory and then puts it on disk. encodePng collects the
 * colours, builds the rows as palette indices or plain RGBA, compresses them with zlibCompress and
 * wraps each part with chunk, which adds length and checksum. Inside the compressor, literal and
 * match translate symbols into codes that BitWriter packs into bytes. writePng sends the finished
 * bytes through a temporary file, so the target is replaced only after a full write and close.
 */
#include "tools/art/PngWriter.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include <unistd.h>

#include "engine/core/FileOut.h"

namespace vesper {

namespace {

// The inversion on the way in and out lets a caller pass an earlier result as crc to continue over
// more data. The table is filled on the first call.
uint32_t crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        ready = true;
    }
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Packs bits into bytes from the lowest bit up. Between calls n_ stays in 0..7; appending to out
// directly is correct only while n_ is 0, as before the first bits or after finish().
class BitWriter {
public:
    std::vector<uint8_t> out;
    void bits(uint32_t value, int count) {  // least significant bit first
        for (int i = 0; i < count; ++i) {
            acc_ |= ((value >> i) & 1u) << n_;
            if (++n_ == 8) flush();
        }
    }
    void huffman(uint32_t code, int length) {  // Huffman codes go most significant bit first
        for (int i = length - 1; i >= 0; --i) bits((code >> i) & 1u, 1);
    }
    void finish() {
        // The unused high bits are zero, because acc_ is cleared after each byte.
        if (n_) flush();
    }

private:
    void flush() {
        out.push_back(static_cast<uint8_t>(acc_));
        acc_ = 0;
        n_ = 0;
    }
    uint32_t acc_ = 0;
    int n_ = 0;
};

// Writes one symbol of deflate's fixed code: 0..255 are bytes, 256 ends the block and higher
// values are match lengths. Byte 65 becomes 0x71 in 8 bits, byte 200 becomes 0x1C8 in 9.
void literal(BitWriter& w, int v) {
    if (v < 144)
        w.huffman(0x30u + static_cast<uint32_t>(v), 8);
    else if (v < 256)
        w.huffman(0x190u + static_cast<uint32_t>(v - 144), 9);
    else if (v < 280)
        w.huffman(static_cast<uint32_t>(v - 256), 7);
    else
        w.huffman(0xC0u + static_cast<uint32_t>(v - 280), 8);
}

// Entry i is the shortest length for symbol 257 + i; the extra bits below add the rest. The
// distance tables work the same way and end at 24577 + 8191 = 32768.
constexpr int kLenBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                              31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                               33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                               1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Length 20 and distance 300 give symbol 269 with extra value 1 in 2 bits, then distance code 16
// with 43 in 7 bits. The length must be 3..258 and the distance 1..32768, or the searches leave
// the tables.
void match(BitWriter& w, int length, int distance) {
    // Searching from the top gives length 258 its own symbol without extra bits, not the last
    // value of the entry before it.
    int li = 28;
    while (kLenBase[li] > length) --li;
    literal(w, 257 + li);
    w.bits(static_cast<uint32_t>(length - kLenBase[li]), kLenExtra[li]);
    int di = 29;
    while (kDistBase[di] > distance) --di;
    w.huffman(static_cast<uint32_t>(di), 5);
    w.bits(static_cast<uint32_t>(distance - kDistBase[di]), kDistExtra[di]);
}

// zlib stream: one fixed-Huffman block, greedy matching over hash chains.
std::vector<uint8_t> zlibCompress(const std::vector<uint8_t>& in) {
    BitWriter w;
    // The zlib header: deflate with a 32 KB window. The second byte makes the pair, read as
    // 0x7801, a multiple of 31, as the format demands.
    w.out = {0x78, 0x01};
    w.bits(1, 1);  // last block
    w.bits(1, 2);  // fixed codes
    // kHashSize must stay a power of two because the hash is masked with it. kChain caps the
    // candidates tried per position, trading time for size; changing it can change the output
    // bytes.
    constexpr int kWindow = 32768, kHashSize = 1 << 15, kChain = 64;
    // head holds the newest position for each hash and prev links it to the one before, with -1 as
    // the end, so a chain runs from near to far.
    std::vector<int> head(kHashSize, -1), prev(in.size(), -1);
    auto hash = [&](size_t i) {
        return ((static_cast<uint32_t>(in[i]) << 10) ^ (static_cast<uint32_t>(in[i + 1]) << 5) ^
                in[i + 2]) &
               (kHashSize - 1);
    };
    auto insert = [&](size_t i) {
        // The hash reads three bytes, so the last two positions have none and are left out.
        if (i + 2 >= in.size()) return;
        const uint32_t h = hash(i);
        prev[i] = head[h];
        head[h] = static_cast<int>(i);
    };
    size_t i = 0;
    while (i < in.size()) {
        int bestLen = 0, bestDist = 0;
        if (i + 2 < in.size()) {
            int cand = head[hash(i)];
            for (int steps = 0; cand >= 0 && steps < kChain;
                 ++steps, cand = prev[static_cast<size_t>(cand)]) {
                const int dist = static_cast<int>(i) - cand;
                // Older candidates lie even further back, so the search can stop here.
                if (dist > kWindow) break;
                int len = 0;
                const int maxLen = static_cast<int>(std::min<size_t>(258, in.size() - i));
                // The candidate may run on into the bytes being matched. Five equal bytes become
                // one literal and a match of length 4 at distance 1.
                while (len < maxLen &&
                       in[static_cast<size_t>(cand + len)] == in[i + static_cast<size_t>(len)])
                    ++len;
                // On a tie the earlier find stays, which is the nearer one and needs no more
                // distance bits.
                if (len > bestLen) {
                    bestLen = len;
                    bestDist = dist;
                    if (len == maxLen) break;
                }
            }
        }
        // Three is the shortest length the format can express; a hash collision can leave less
        // than that.
        if (bestLen >= 3) {
            match(w, bestLen, bestDist);
            // Positions inside the match are added as well, so later data can match from the
            // middle of it. This follows the search, so a position cannot find itself.
            for (int k = 0; k < bestLen; ++k) insert(i + static_cast<size_t>(k));
            i += static_cast<size_t>(bestLen);
        } else {
            literal(w, in[i]);
            insert(i);
            ++i;
        }
    }
    // The end-of-block symbol is written even for empty input. Padding to a whole byte must come
    // next, since the checksum is appended straight to out.
    literal(w, 256);
    w.finish();
    // Adler-32 of the uncompressed bytes, stored with the high byte first.
    uint32_t a = 1, b = 0;
    for (uint8_t c : in) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    const uint32_t adler = (b << 16) | a;
    for (int s = 24; s >= 0; s -= 8) w.out.push_back(static_cast<uint8_t>(adler >> s));
    return w.out;
}

void be32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// The length counts the data alone, while the checksum covers the type and the data. type must
// have at least four characters.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    be32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    be32(out, crc32(out.data() + start, out.size() - start));
}

}  // namespace

// rgba must hold width * height * 4 bytes.
std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Palette in order of first appearance, so the bytes depend only on the pixels.
    std::map<uint32_t, int> index;
    std::vector<uint32_t> palette;
    // The scan stops at the 257th colour, which is enough to know that a palette will not do.
    for (size_t p = 0; p < pixels && palette.size() <= 256; ++p) {
        const uint32_t c = (uint32_t{rgba[p * 4]} << 24) | (uint32_t{rgba[p * 4 + 1]} << 16) |
                           (uint32_t{rgba[p * 4 + 2]} << 8) | rgba[p * 4 + 3];
        // A new colour gets the current palette size as its index, just before it is added; a
        // repeated one keeps its first index.
        if (index.emplace(c, static_cast<int>(palette.size())).second) palette.push_back(c);
    }
    const bool indexed = palette.size() <= 256;
    std::vector<uint8_t> raw;
    raw.reserve(pixels * (indexed ? 1 : 4) + static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width; ++x) {
            const size_t p =
                static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            if (indexed) {
                const uint32_t c = (uint32_t{rgba[p * 4]} << 24) |
                                   (uint32_t{rgba[p * 4 + 1]} << 16) |
                                   (uint32_t{rgba[p * 4 + 2]} << 8) | rgba[p * 4 + 3];
                raw.push_back(static_cast<uint8_t>(index[c]));
            } else {
                raw.insert(raw.end(), rgba.begin() + static_cast<std::ptrdiff_t>(p * 4),
                           rgba.begin() + static_cast<std::ptrdiff_t>(p * 4 + 4));
            }
        }
    }
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    be32(ihdr, static_cast<uint32_t>(width));
    be32(ihdr, static_cast<uint32_t>(height));
    // 8 bits per sample, then colour type 3 for a palette or 6 for RGBA; the zeros are the
    // compression, filter and interlace methods.
    ihdr.insert(ihdr.end(), {8, static_cast<uint8_t>(indexed ? 3 : 6), 0, 0, 0});
    chunk(out, "IHDR", ihdr);
    if (indexed) {
        std::vector<uint8_t> plte, trns;
        for (uint32_t c : palette) {
            plte.insert(plte.end(), {static_cast<uint8_t>(c >> 24), static_cast<uint8_t>(c >> 16),
                                     static_cast<uint8_t>(c >> 8)});
            trns.push_back(static_cast<uint8_t>(c));
        }
        // The format wants PLTE before tRNS and both before IDAT. The alpha bytes follow the
        // palette's order, one per entry.
        chunk(out, "PLTE", plte);
        chunk(out, "tRNS", trns);
    }
    chunk(out, "IDAT", zlibCompress(raw));
    chunk(out, "IEND", {});
    return out;
}

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
    const std::vector<uint8_t> bytes = encodePng(width, height, rgba);
    std::string tmp, why;
    if (!files::checkOutputTarget(path, error)) return false;
    const int fd = files::createTemporary(path + ".tmp", tmp, why);
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!f) {
        // If fdopen fails, the descriptor still belongs to this function, so it is closed here and
        // the temporary file removed.
        if (fd >= 0) {
            ::close(fd);
            std::remove(tmp.c_str());
        }
        error = path + ": cannot write the file" + (why.empty() ? "" : " (" + why + ")");
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the condition so that it runs even after a short write. It also
    // flushes the buffer and can be the first call to report a full disk.
    if (std::fclose(f) != 0 || !ok) {
        std::remove(tmp.c_str());
        error = path + ": cannot write the file";
        return false;
    }
    return files::replaceWith(tmp, path, error);
}

}  // namespace vesper
