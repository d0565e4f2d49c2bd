// The wall time since the process began (the clock starts while the executable's statics are
// set up, before main), so `play` can tell how long the boot took to its first home-screen frame.
#pragma once

namespace encore::app {

/// Seconds of wall time since the process began.
double SecondsSinceProcessStart();

} // namespace encore::app
