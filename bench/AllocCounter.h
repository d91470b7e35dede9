// Counts heap allocations made through the global operator new in a benchmark binary, so a
// benchmark can report (and assert) that a steady-state step allocates nothing.
#pragma once
#include <cstdint>

namespace cs::bench {
/// Allocations made by this process so far through any global operator new.
std::uint64_t AllocationCount();
}  // namespace cs::bench
