// Counts the heap allocations of this test program (the global operator new is replaced in
// AllocationCounter.cpp), so tests can check that a steady-state path allocates nothing.
#pragma once

namespace encore::test {

/// Allocations made through operator new since the program started.
long AllocationCount();

} // namespace encore::test
