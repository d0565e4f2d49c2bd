// For the tests that draw with GL: while one of these lives, the leak checker of the sanitizer
// build ignores new allocations, because the GL driver keeps a few for the life of the process
// that are not the program's own.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace encore::test {

struct DriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
#endif
};

} // namespace encore::test
