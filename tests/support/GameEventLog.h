// The game events a test saw, in delivery order: while it lives it observes the "GameEventType"
// channel, and it puts the previous observer back when it goes.
#pragma once

#include "game/core/InGameEvents.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace encore::test {

class GameEventLog {
public:
    GameEventLog()
        : _previous(InGameEvents::SetObserver([this](std::string_view channel, std::string_view event, std::int32_t) {
              if (channel == "GameEventType") events.emplace_back(event);
          })) {}
    ~GameEventLog() { InGameEvents::SetObserver(std::move(_previous)); }
    GameEventLog(const GameEventLog&) = delete;
    GameEventLog& operator=(const GameEventLog&) = delete;

    /// How often `event` was raised from the `from`-th event on.
    int Count(std::string_view event, std::size_t from = 0) const {
        return static_cast<int>(std::count(events.begin() + static_cast<std::ptrdiff_t>(from), events.end(), event));
    }
    /// Index of the first `event` (events.size() when none).
    std::size_t First(std::string_view event) const {
        return static_cast<std::size_t>(std::find(events.begin(), events.end(), event) - events.begin());
    }

    std::vector<std::string> events;

private:
    InGameEvents::Observer _previous;
};

} // namespace encore::test
