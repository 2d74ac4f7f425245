#pragma once
// Counts heap allocations made by this program at the allocator itself: malloc, calloc, realloc,
// the aligned forms and every operator new (which allocate through them), from our code and from
// the libraries (Box2D, SDL, the C++ library) alike. Benchmarks report allocations per frame or
// per step, which must be 0 in steady state.
#include <cstdint>

namespace vesper::bench {
/// Allocations since the program started.
uint64_t allocationCount();
/// Allocations made by the calling thread since it started (a frame's own, without the game
/// service's worker's file work or the music thread's).
uint64_t threadAllocationCount();
/// Allocations made for this program's own code since the program started (by it, or by the C++
/// library on its behalf), counted while attribution is on: the rest are libraries' own (the GL
/// driver's, the X client's). Attribution walks the call stack of every allocation: slow.
uint64_t ownAllocationCount();
void attributeAllocations(bool on);
/// While on (and VESPER_ALLOC_TRACE is set in the environment), every allocation prints its call
/// stack to standard error (addresses: turn them into lines with addr2line -f -C -e PROGRAM).
void traceAllocations(bool on);
}  // namespace vesper::bench
