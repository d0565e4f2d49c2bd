// Chooses the music: the calm home loop while the home screen waits, the run's track from the
// first press with one more layer for each popularity phase (drums alone at Unknown, then bass,
// rhythm guitar, lead and the crowd up to Rockstar; the mixer changes layers on the bar), its
// finale section from the goal line to the result, and a fade-out on a death. Lives in the
// launch scene and survives loads.
#pragma once

#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/core/SingletonComponent.h"

#include <cstdint>
#include <string_view>

namespace encore {

class DataRegistry;

class MusicDirector final : public SingletonComponent<MusicDirector>, public IEventSubscribable<GameEventType> {
public:
    /// Reads the character's popularity phase (0 Unknown … 4 Rockstar). The character sits in a
    /// layer above this one, so the app installs the reader; without one the phase reads 0.
    using PhaseReader = int (*)();
    static void SetPhaseReader(PhaseReader reader);

    static constexpr std::string_view kHomeTrack = "music/Home";
    static constexpr std::string_view kRunTrack = "music/Run";

    /// Layers of the run's track playing at `phase`: the first phase + 1 of them.
    static std::uint32_t LayersForPhase(int phase);

    void OnTriggerEvent(GameEventType eventType) override;

    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    enum class Mode { Silent, Home, Run, Finale };
    void PlayRun(std::string_view section);

    Mode _mode = Mode::Silent;
};

} // namespace encore
