// Counts the heap allocations of a test or benchmark program (linking the
// encore_allocation_counter object library replaces the C library's allocation functions and
// the global operator new), so a steady-state path can be checked to allocate nothing.
#pragma once

#include <cstdint>

namespace encore::test {

/// Heap allocations (malloc, calloc, realloc, aligned allocations and operator new) since the
/// program started; under the address sanitizer, those of operator new.
std::uint64_t AllocationCount();

/// From now on, the allocations asked for by code in [begin, end) (a library's, such as the GL
/// driver's) are counted apart as well, beside the ranges given before; none under the address
/// sanitizer. False (nothing changed) once four ranges are set.
bool CountCallersApart(std::uintptr_t begin, std::uintptr_t end);
/// Allocations counted apart so far.
std::uint64_t ApartAllocationCount();

} // namespace encore::test
