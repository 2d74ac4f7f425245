#include "engine/routine/Routine.h"

#include <cstdlib>
#include <new>

#include "engine/routine/RoutineScheduler.h"

namespace vesper {
namespace {
// Size classes of 64 bytes up to 4 KiB; larger frames go to the heap.
constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 64;
struct FreeNode {
    FreeNode* next;
};
// One set of lists a thread: a world runs its routines on one thread, and worlds on other
// threads (a server's replays) keep theirs. A frame freed on another thread than the one that
// made it joins that thread's lists. The lists' frames go back to the heap when the thread ends.
struct FreeLists {
    FreeNode* free[kClasses] = {};
    std::size_t count[kClasses] = {};
    ~FreeLists() {
        for (FreeNode*& head : free)
            while (FreeNode* n = head) {
                head = n->next;
                ::operator delete(n);
            }
    }
};
thread_local FreeLists tLists;
std::size_t classOf(std::size_t size) {
    // Rounds up: 65 bytes give (65 + 63) / 64 = 2, a 128-byte block.
    return (size + kClass - 1) / kClass;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = classOf(size);
    if (c < kClasses) {
        FreeLists& l = tLists;
        if (FreeNode* n = l.free[c]) {
            l.free[c] = n->next;
            --l.count[c];
            return n;
        }
        return ::operator new(c* kClass);
    }
    return ::operator new(size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    const std::size_t c = classOf(size);
    if (c < kClasses) {
        FreeLists& l = tLists;
        auto* n = static_cast<FreeNode*>(p);
        n->next = l.free[c];
        l.free[c] = n;
        ++l.count[c];
        return;
    }
    ::operator delete(p);
}

void Routine::reserveFrames(std::size_t count, std::size_t maxBytes) {
    FreeLists& l = tLists;
    for (std::size_t c = 1; c < kClasses && c * kClass <= maxBytes; ++c)
        while (l.count[c] < count) {
            auto* n = static_cast<FreeNode*>(::operator new(c* kClass));
            n->next = l.free[c];
            l.free[c] = n;
            ++l.count[c];
        }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wakeAt = p.scheduler ? p.scheduler->now() + seconds : seconds;
}

}  // namespace vesper
