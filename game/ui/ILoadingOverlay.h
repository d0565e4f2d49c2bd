// The loading overlay that covers a scene change, as the main-scene reload raises it. One lives
// in the launch scene and survives all loads (the flow's loading window); without one the
// reload happens at once.
#pragma once

#include <functional>

namespace encore {

class ILoadingOverlay {
public:
    virtual ~ILoadingOverlay() = default;
    /// Raises the overlay over `fadeDuration` seconds, then runs `completeCallback` (if given).
    virtual void Show(float fadeDuration, std::function<void()> completeCallback) = 0;
};

} // namespace encore
