#include "bench/support/AllocCounter.h"

#include <execinfo.h>
#include <link.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <string_view>

// glibc's own allocator entry points, under the names it exports for programs that wrap it.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void* __libc_valloc(size_t);
void* __libc_pvalloc(size_t);
void __libc_free(void*);
}

namespace {
std::atomic<uint64_t> gAllocations{0};
std::atomic<bool> gTrace{false};
std::atomic<bool> gAttribute{false};
std::atomic<uint64_t> gOwn{0};
thread_local bool tInTrace = false;
thread_local uint64_t tAllocations = 0;

// Where this program's code and the C++ library's lie.
uintptr_t gExeLo = 0, gExeHi = 0, gCxxLo = 0, gCxxHi = 0;

int findModules(dl_phdr_info* info, size_t, void*) {
    const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
    const bool exe = name.empty();
    const bool cxx = name.find("libstdc++") != std::string_view::npos;
    if (!exe && !cxx) return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
        const uintptr_t lo = info->dlpi_addr + ph.p_vaddr, hi = lo + ph.p_memsz;
        if (exe && !gExeLo) gExeLo = lo, gExeHi = hi;
        if (cxx) gCxxLo = lo, gCxxHi = hi;
    }
    return 0;
}

void attribute() {
    if (tInTrace) return;
    tInTrace = true;
    void* frames[8];
    const int n = backtrace(frames, 8);
    // Frame 0 is this function, 1 count(), 2 the allocator entry: the caller comes next; the C++
    // library's operator new (and its kin) is passed over to its own caller.
    for (int i = 3; i < n; ++i) {
        const auto a = reinterpret_cast<uintptr_t>(frames[i]);
        if (a >= gCxxLo && a < gCxxHi) continue;
        if (a >= gExeLo && a < gExeHi) gOwn.fetch_add(1, std::memory_order_relaxed);
        break;
    }
    tInTrace = false;
}

void trace() {
    if (tInTrace) return;
    tInTrace = true;
    void* frames[24];
    const int n = backtrace(frames, 24);
    static const char kLine[] = "allocation:\n";
    (void)!write(2, kLine, sizeof kLine - 1);
    backtrace_symbols_fd(frames, n, 2);
    tInTrace = false;
}

__attribute__((noinline)) void count() {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    ++tAllocations;
    if (gAttribute.load(std::memory_order_relaxed)) attribute();
    if (gTrace.load(std::memory_order_relaxed)) trace();
}
}  // namespace

namespace vesper::bench {
uint64_t allocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}
uint64_t threadAllocationCount() {
    return tAllocations;
}
uint64_t ownAllocationCount() {
    return gOwn.load(std::memory_order_relaxed);
}
void attributeAllocations(bool on) {
    if (on && !gExeLo) {
        dl_iterate_phdr(findModules, nullptr);
        void* f[2];
        backtrace(f, 2);
    }
    gAttribute.store(on, std::memory_order_relaxed);
}
void traceAllocations(bool on) {
    static const bool wanted = std::getenv("VESPER_ALLOC_TRACE") != nullptr;
    if (on && wanted) {
        // backtrace() loads its unwinder on first use: do that before tracing starts.
        void* f[2];
        backtrace(f, 2);
    }
    gTrace.store(on && wanted, std::memory_order_relaxed);
}
}  // namespace vesper::bench

// Defined in the program, these take the place of the C library's for every caller.
extern "C" {
void* malloc(size_t n) {
    count();
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    count();
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    count();
    return __libc_realloc(p, n);
}
void* memalign(size_t align, size_t n) {
    count();
    return __libc_memalign(align, n);
}
void* aligned_alloc(size_t align, size_t n) {
    count();
    return __libc_memalign(align, n);
}
int posix_memalign(void** out, size_t align, size_t n) {
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
    count();
    void* p = __libc_memalign(align, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(size_t n) {
    count();
    return __libc_valloc(n);
}
void* pvalloc(size_t n) {
    count();
    return __libc_pvalloc(n);
}
void free(void* p) {
    __libc_free(p);
}
}
