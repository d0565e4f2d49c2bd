// What a long headless session must keep flat from run to run: the process's resident memory
// and the counts of live objects (nodes and components), event-bus listeners, running routines
// and live tweens. `encore sim --census` prints one census after every run; scripts/soak
// compares the early runs with the late ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace encore {
class Runtime;
}

namespace encore::app {

struct RunCensus {
    std::uint64_t residentKb = 0; ///< resident set of the process, KiB
    std::size_t objects = 0;      ///< live nodes and components
    std::size_t listeners = 0;    ///< event-bus listeners over every channel
    std::size_t routines = 0;     ///< routines running
    std::size_t tweens = 0;       ///< tweens alive

    /// The census of `runtime` and of this process now.
    static RunCensus Take(Runtime& runtime);
    /// "census run N rss_kb R objects O listeners L routines T tweens W".
    std::string Line(int run) const;
};

} // namespace encore::app
