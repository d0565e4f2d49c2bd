#include "engine/platform/HapticsDesktop.h"

#include "engine/scene/Log.h"

#include <algorithm>
#include <string_view>

namespace encore {

void HapticsDesktop::Play(HapticFeedback feedback) {
    ++_played;
    // Composed on the stack: a haptic in the middle of a run stores nothing.
    constexpr std::string_view kPrefix = "Haptics: ";
    char line[48];
    const std::string_view name = HapticFeedbackName(feedback);
    const std::size_t length = std::min(name.size(), sizeof line - kPrefix.size());
    std::copy(kPrefix.begin(), kPrefix.end(), line);
    std::copy_n(name.begin(), length, line + kPrefix.size());
    Log::Info(std::string_view(line, kPrefix.size() + length));
}

} // namespace encore
