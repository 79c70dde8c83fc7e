#pragma once
#include <cstdint>

namespace hitch::bench {

/// Heap allocations made through operator new since the program started. Benchmarks read it
/// before and after their loop to show that a per-frame path allocates nothing.
uint64_t AllocationCount();
/// Bytes asked for by those allocations (what was freed again is not taken off).
uint64_t AllocatedBytes();

}  // namespace hitch::bench
