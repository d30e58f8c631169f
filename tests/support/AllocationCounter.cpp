/*
 * Measures allocations as the difference between two readings of a running total.
 */
#include "support/AllocationCounter.hpp"

#include "AllocationCount.hpp"

namespace {
size_t g_armedAt = 0;
} // namespace

namespace vxtest {

void armAllocationCount() { g_armedAt = vxalloc::count(); }

size_t allocationCount() { return vxalloc::count() - g_armedAt; }

} // namespace vxtest
