#pragma once
// Box2D's heap memory (b2Alloc_Default and b2Free_Default, Box2DSettings.cpp: its block
// allocator's 16 KB chunks, the broad phase's pair and move buffers, the tree's nodes, chain
// vertices): blocks in power-of-two sizes, a freed one kept on its size's list for the next
// request of that size. `reserve` fills the lists, so a world that reserves when it is made and
// when its scene has loaded allocates nothing from the C heap when its bodies first touch or its
// pooled copies first get their fixtures. Which block serves a request changes no result: Box2D
// never looks at addresses. Safe from any thread.
#include <cstddef>
#include <cstdint>

namespace vesper {
namespace box2dHeap {

/// A block of at least `size` bytes, aligned to 16.
void* allocate(int32_t size);
/// Gives back a block from allocate (null is ignored).
void release(void* block);
/// Fills every size's list up to what a stage's play needs (taking from the C heap now).
void reserve();
/// Blocks taken from the C heap since the start, other than by reserve: a request that found
/// its list empty.
uint64_t heapAllocations();

}  // namespace box2dHeap
}  // namespace vesper
