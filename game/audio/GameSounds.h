// The game's entry point for sound, beside Vibration for haptics: play an effect, switch all
// sound on or off (SaveData.SoundsEnabled, applied at launch and by the settings switch), and
// follow the application's pause. Everything goes to the live runtime's audio service; without
// one (tests, a plain `sim`) the calls do nothing.
#pragma once

#include "game/audio/SoundEffect.h"

namespace encore {

class GameSounds {
public:
    /// Plays `effect`; `pitch` 1 as built, 2 an octave up (the bonus panels climb with it).
    static void Play(SoundEffect effect, float pitch = 1.0f);
    /// The switch: off silences everything at once (music keeps its place), on brings it back.
    static void SetSoundsEnabled(bool enabled);
    static bool SoundsEnabled();
    /// The application went to the background (true) or came back.
    static void SetPaused(bool paused);
    /// Playback rate of the bonus panel of `index` (0 for the ×1 panel): a whole tone higher
    /// each step, so ×1 … ×5 climb.
    static float BonusPanelPitch(int index);
};

} // namespace encore
