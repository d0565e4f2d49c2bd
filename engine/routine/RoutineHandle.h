// A small value that names one started routine. It stays safe after the routine ended:
// stopping or querying a finished routine does nothing and reads "not running".
#pragma once

#include <cstdint>

namespace encore {

struct RoutineHandle {
    std::uint32_t slot = 0;       ///< slot in the scheduler's table
    std::uint32_t generation = 0; ///< 0 = no routine
    bool Empty() const { return generation == 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

} // namespace encore
