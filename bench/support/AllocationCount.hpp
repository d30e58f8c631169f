#pragma once
// Heap allocations of the whole process, counted by the replacement global
// operator new in AllocationCount.cpp (link the vexaris_alloc_count object
// library to get it). Benchmarks and the no-allocation tests read the count
// around warm frames: a difference of 0 means nothing was allocated.
#include <cstddef>

namespace vxalloc {

// Allocations (every form of operator new) since the program started.
size_t count();

} // namespace vxalloc
