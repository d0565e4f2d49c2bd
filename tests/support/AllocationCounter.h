// Counts the heap allocations of a test or benchmark program (linking the
// encore_allocation_counter object library replaces the global operator new), so a steady-state
// path can be checked to allocate nothing.
#pragma once

#include <cstdint>

namespace encore::test {

/// Allocations made through operator new since the program started.
std::uint64_t AllocationCount();

} // namespace encore::test
