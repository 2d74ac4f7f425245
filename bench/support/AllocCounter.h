#pragma once
// Counts heap allocations made by this program, so benchmarks can report allocations per frame
// or per step (which must be 0 in steady state).
#include <cstdint>

namespace vesper::bench {
/// Allocations since the program started.
uint64_t allocationCount();
}  // namespace vesper::bench
