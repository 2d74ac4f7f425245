#include "Box2DHeap.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>

namespace vesper {
namespace box2dHeap {

namespace {
constexpr int kMinShift = 6;   // 64 bytes
constexpr int kMaxShift = 20;  // 1 MB; larger requests go to the C heap and back
constexpr int kSizes = kMaxShift - kMinShift + 1;
constexpr uint32_t kLarge = kSizes;  // the size index of a block that is never kept
constexpr uint32_t kMark = 0xb2b2b2b2u;

// Ahead of every block; 16 bytes, so the block keeps malloc's 16-byte alignment.
struct alignas(16) Header {
    Header* next;   // on a free list
    uint32_t size;  // index: 64 << size bytes, or kLarge
    uint32_t mark;
};
static_assert(sizeof(Header) == 16, "a header keeps the alignment");

// Kept ready per size, and kept at most (more goes back to the C heap). The block allocator's
// 16 KB chunks are what play asks for: one per block size the first contacts, fixtures and
// shapes of a kind need, and more as their numbers grow. Smaller sizes are the broad phase's
// buffers doubling when a frame finds more pairs than ever.
constexpr int kChunkSize = 8;  // 64 << 8 = 16 KB
int warmCount(int size) {
    if (size == kChunkSize) return 24;
    return size < kChunkSize ? 3 : 0;
}
int keptAtMost(int size) {
    return size == kChunkSize ? 64 : 8;
}

struct Lists {
    std::mutex mutex;
    Header* free[kSizes] = {};
    int count[kSizes] = {};
};

Lists& lists() {
    static Lists* l = new Lists;  // never destroyed: worlds may go after static destructors
    return *l;
}

std::atomic<uint64_t> missed{0};

int sizeIndex(int32_t size) {
    int s = 0;
    while (s < kSizes && (static_cast<int64_t>(1) << (kMinShift + s)) < size) ++s;
    return s;
}

Header* fromHeap(uint32_t size, size_t bytes) {
    void* p = std::malloc(sizeof(Header) + bytes);
    if (!p) throw std::bad_alloc();
    Header* h = static_cast<Header*>(p);
    h->next = nullptr;
    h->size = size;
    h->mark = kMark;
    return h;
}
}  // namespace

void* allocate(int32_t size) {
    const int s = sizeIndex(size < 1 ? 1 : size);
    if (s >= kSizes) {
        ++missed;
        return fromHeap(kLarge, static_cast<size_t>(size)) + 1;
    }
    Lists& l = lists();
    {
        std::lock_guard<std::mutex> hold(l.mutex);
        if (Header* h = l.free[s]) {
            l.free[s] = h->next;
            --l.count[s];
            h->next = nullptr;
            return h + 1;
        }
    }
    ++missed;
    return fromHeap(static_cast<uint32_t>(s), static_cast<size_t>(1) << (kMinShift + s)) + 1;
}

void release(void* block) {
    if (!block) return;
    Header* h = static_cast<Header*>(block) - 1;
    if (h->mark != kMark) std::abort();  // not ours: a fault in the caller
    if (h->size < kLarge) {
        Lists& l = lists();
        std::lock_guard<std::mutex> hold(l.mutex);
        if (l.count[h->size] < keptAtMost(static_cast<int>(h->size))) {
            h->next = l.free[h->size];
            l.free[h->size] = h;
            ++l.count[h->size];
            return;
        }
    }
    h->mark = 0;
    std::free(h);
}

void reserve() {
    Lists& l = lists();
    std::lock_guard<std::mutex> hold(l.mutex);
    for (int s = 0; s < kSizes; ++s)
        while (l.count[s] < warmCount(s)) {
            Header* h =
                fromHeap(static_cast<uint32_t>(s), static_cast<size_t>(1) << (kMinShift + s));
            h->next = l.free[s];
            l.free[s] = h;
            ++l.count[s];
        }
}

uint64_t heapAllocations() {
    return missed.load();
}

}  // namespace box2dHeap
}  // namespace vesper
