/*
 * Samples process memory and runtime counters together, so that growth between runs can be seen.
 * Take gathers the numbers and Line prints them with a name before each value.
 */
#include "app/sim/RunCensus.h"

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "game/core/InGameEvents.h"

#include <cstdio>

#include <unistd.h> // sysconf: the page size /proc/self/statm counts in

namespace encore::app {

namespace {

std::uint64_t ResidentKb() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    // Memory that cannot be read counts as 0, so the census line keeps its shape.
    if (!statm) return 0;
    unsigned long long size = 0, resident = 0;
    const int read = std::fscanf(statm, "%llu %llu", &size, &resident);
    std::fclose(statm);
    if (read != 2) return 0;
    // The second number counts pages: 2500 pages of 4096 bytes are 10000 KiB.
    return resident * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)) / 1024u;
}

} // namespace

RunCensus RunCensus::Take(Runtime& runtime) {
    RunCensus c;
    c.residentKb = ResidentKb();
    c.objects = ObjectTable::LiveCount();
    // Summed over these five channel types; a further channel would have to be added here to be
    // counted.
    c.listeners = InGameEvents::ListenerCount<GameEventType>() + InGameEvents::ListenerCount<InputEventType>() +
                  InGameEvents::ListenerCount<SystemEventType>() + InGameEvents::ListenerCount<AdsEventType>() +
                  InGameEvents::ListenerCount<DebugEventType>();
    c.routines = runtime.GetService<RoutineScheduler>().RunningCount();
    c.tweens = runtime.GetService<TweenManager>().ActiveCount();
    return c;
}

std::string RunCensus::Line(int run) const {
    return "census run " + std::to_string(run) + " rss_kb " + std::to_string(residentKb) + " objects " +
           std::to_string(objects) + " listeners " + std::to_string(listeners) + " routines " +
           std::to_string(routines) + " tweens " + std::to_string(tweens);
}

} // namespace encore::app
