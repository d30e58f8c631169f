#pragma once
// Counts allocations (the benchmarks' counting operator new) from arming,
// to show that warm per-frame paths allocate nothing.
#include <cstddef>

namespace vxtest {

void armAllocationCount();
// Allocations since the last arming.
size_t allocationCount();

} // namespace vxtest
