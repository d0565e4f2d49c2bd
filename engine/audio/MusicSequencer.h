// Plays a music track step by step on the audio thread: at each step it hands the notes of the
// playing layers to the mixer, and at each bar it takes up what the game asked for since (a
// track or section change, layers entering or leaving). Layer gains ramp so a layer enters
// without a click and leaves with its notes fading. Owned by the mixer; no allocation.
#pragma once

#include "engine/audio/GainRamp.h"
#include "engine/audio/MusicTrack.h"

#include <array>
#include <cstdint>

namespace encore {

class MusicSequencer {
public:
    static constexpr int kMaxLayers = 8;

    /// Starts the track at the section's first bar at once when nothing plays, else at the
    /// next bar. `layerMask` bit i switches layer i on.
    void Request(const MusicTrack* track, int section, std::uint32_t layerMask);
    /// Switches layers on and off at the next bar.
    void RequestLayers(std::uint32_t layerMask);
    /// Fades every layer out over `frames` and stops.
    void Stop(int frames);

    bool Playing() const { return _track != nullptr; }
    const MusicTrack* Track() const { return _track; }
    int Bar() const { return _bar; }
    std::uint32_t LayerMask() const { return _mask; }

    /// Frames until the next step starts (a large number while nothing plays).
    int FramesToNextStep() const;
    /// True when the current step's notes have not been handed out yet.
    bool StepDue() const { return _track && _stepDue; }
    /// Calls start(event, layer) for every note of the current step on a playing layer.
    template <class StartNote>
    void FireStep(StartNote&& start) {
        _stepDue = false;
        if (!_track || _stopping) return;
        const MusicSection& section = _track->sections[static_cast<std::size_t>(_section)];
        for (std::size_t layer = 0; layer < section.layerBars.size() && layer < kMaxLayers; ++layer) {
            if (!(_mask & (1u << layer))) continue;
            const int pattern = section.layerBars[layer][static_cast<std::size_t>(_bar)];
            if (pattern < 0) continue;
            for (const MusicEvent& event : _track->patterns[static_cast<std::size_t>(pattern)].events) {
                if (event.step == _step) start(event, static_cast<int>(layer));
            }
        }
    }
    /// Moves on by `frames` (at most FramesToNextStep()). True when the track changed at a bar,
    /// so the notes of the old one should fade.
    bool Advance(int frames);

    /// Gain of a layer (0 to 1), ramping.
    GainRamp& LayerGain(int layer) { return _layerGain[static_cast<std::size_t>(layer)]; }
    /// True once a stop's fade has finished (cleared by reading).
    bool TakeStopped();

private:
    void Begin(const MusicTrack* track, int section, std::uint32_t mask);
    void ApplyAtBar(bool& trackChanged);

    const MusicTrack* _track = nullptr;
    int _section = 0;
    int _bar = 0;
    int _step = 0;
    std::uint64_t _stepCount = 0;   ///< steps since the track started
    std::uint64_t _framesPlayed = 0; ///< frames since the track started
    std::uint32_t _mask = 0;
    bool _stepDue = false;
    bool _stopping = false;
    bool _stopped = false;
    std::array<GainRamp, kMaxLayers> _layerGain{};

    bool _pendingTrack = false;
    const MusicTrack* _nextTrack = nullptr;
    int _nextSection = 0;
    bool _pendingMask = false;
    std::uint32_t _nextMask = 0;
};

} // namespace encore
