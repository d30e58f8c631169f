#pragma once
// Counts calls of the global operator new while a counter is armed, to show
// that warm per-frame paths allocate nothing.
#include <cstddef>

namespace vxtest {

void armAllocationCount();
// Allocations since arming; disarms.
size_t allocationCount();

} // namespace vxtest
