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
FreeNode* gFree[kClasses] = {};
std::size_t gFreeCount[kClasses] = {};
std::size_t classOf(std::size_t size) {
    return (size + kClass - 1) / kClass;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = classOf(size);
    if (c < kClasses) {
        if (FreeNode* n = gFree[c]) {
            gFree[c] = n->next;
            --gFreeCount[c];
            return n;
        }
        return ::operator new(c* kClass);
    }
    return ::operator new(size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    const std::size_t c = classOf(size);
    if (c < kClasses) {
        auto* n = static_cast<FreeNode*>(p);
        n->next = gFree[c];
        gFree[c] = n;
        ++gFreeCount[c];
        return;
    }
    ::operator delete(p);
}

void Routine::reserveFrames(std::size_t count, std::size_t maxBytes) {
    for (std::size_t c = 1; c < kClasses && c * kClass <= maxBytes; ++c)
        while (gFreeCount[c] < count) {
            auto* n = static_cast<FreeNode*>(::operator new(c* kClass));
            n->next = gFree[c];
            gFree[c] = n;
            ++gFreeCount[c];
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
