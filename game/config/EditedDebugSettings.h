// The developer menu's settings being edited and applied, kept for the whole process (across
// scene loads) so tuning made in one run is applied again in every later run. Until the menu
// fills them from the live values or from a preset, the game leaves them unread.
#pragma once

#include "game/config/DebugSettings.h"

namespace encore {

struct EditedDebugSettings {
    /// The settings being edited and applied.
    static inline DebugSettings Values{};
    /// True once Values was filled from the live values or from a preset.
    static inline bool Filled = false;
};

} // namespace encore
