/*
 * Keeps a step clock counted in mix frames and walks a track through its steps, bars and sections.
 * A request made while a track plays is only stored; Advance counts the frames, and when the last
 * step of a bar ends it calls ApplyAtBar to take the request up. One Advance passes at most one
 * step, so a caller must not mix beyond FramesToNextStep before calling it. A stop keeps the track
 * and its clock running until every layer gain has come to rest at zero.
 */
#include "engine/audio/MusicSequencer.h"

#include "engine/audio/AudioFormat.h"

#include <climits>
#include <cmath>

namespace encore {
namespace {

// A layer enters over 10 ms and leaves over 400 ms.
constexpr int kLayerEnterFrames = kAudioSampleRate / 100;
constexpr int kLayerLeaveFrames = kAudioSampleRate * 2 / 5;

} // namespace

void MusicSequencer::Begin(const MusicTrack* track, int section, std::uint32_t mask) {
    _track = track;
    _section = section;
    _bar = 0;
    _step = 0;
    _stepCount = 0;
    _framesPlayed = 0;
    _mask = mask;
    _stepDue = true;
    _stopping = false;
    for (int i = 0; i < kMaxLayers; ++i) _layerGain[static_cast<std::size_t>(i)].Set((mask >> i) & 1u ? 1.0f : 0.0f);
}

void MusicSequencer::Request(const MusicTrack* track, int section, std::uint32_t layerMask) {
    if (!track || section < 0 || section >= static_cast<int>(track->sections.size())) return;
    // A track that is fading out does not hold up the new one, which replaces it at once instead
    // of at the next bar.
    if (!_track || _stopping) {
        Begin(track, section, layerMask);
        _pendingTrack = _pendingMask = false;
        return;
    }
    _pendingTrack = true;
    _nextTrack = track;
    _nextSection = section;
    _pendingMask = true;
    _nextMask = layerMask;
}

void MusicSequencer::RequestLayers(std::uint32_t layerMask) {
    if (!_track || _stopping) {
        _mask = layerMask;
        return;
    }
    _pendingMask = true;
    _nextMask = layerMask;
}

void MusicSequencer::Stop(int frames) {
    if (!_track) return;
    _stopping = true;
    _pendingTrack = _pendingMask = false;
    for (GainRamp& gain : _layerGain) gain.To(0.0f, frames);
}

bool MusicSequencer::TakeStopped() {
    const bool stopped = _stopped;
    _stopped = false;
    return stopped;
}

int MusicSequencer::FramesToNextStep() const {
    if (!_track) return INT_MAX;
    // Boundaries are rounded from the track's start, not added up step by step, so rounding errors
    // do not build up: at 5538.46 frames a step they fall at 5538, 11077 and 16615.
    const auto boundary = static_cast<std::uint64_t>(std::llround(static_cast<double>(_stepCount + 1) * _track->FramesPerStep()));
    return boundary > _framesPlayed ? static_cast<int>(boundary - _framesPlayed) : 1;
}

void MusicSequencer::ApplyAtBar(bool& trackChanged) {
    if (_pendingTrack) {
        _pendingTrack = false;
        if (_nextTrack != _track) {
            Begin(_nextTrack, _nextSection, _nextMask);
            _pendingMask = false;
            trackChanged = true;
            return;
        }
        // Within one track only the section and bar move; the step clock runs on, so the beat
        // stays even.
        _section = _nextSection;
        _bar = 0;
    }
    if (_pendingMask) {
        _pendingMask = false;
        for (int i = 0; i < kMaxLayers; ++i) {
            const bool on = (_nextMask >> i) & 1u;
            _layerGain[static_cast<std::size_t>(i)].To(on ? 1.0f : 0.0f, on ? kLayerEnterFrames : kLayerLeaveFrames);
        }
        _mask = _nextMask;
    }
}

bool MusicSequencer::Advance(int frames) {
    if (!_track) return false;
    for (GainRamp& gain : _layerGain) gain.Advance(frames);
    if (_stopping) {
        bool silent = true;
        for (const GainRamp& gain : _layerGain) silent = silent && !gain.Moving() && gain.value == 0.0f;
        if (silent) {
            _track = nullptr;
            _stopping = false;
            _stopped = true;
            return false;
        }
    }
    // Taken before the frames are added, so it is the distance from where this call began.
    const int toStep = FramesToNextStep();
    _framesPlayed += static_cast<std::uint64_t>(frames);
    if (frames < toStep) return false;
    ++_stepCount;
    _stepDue = true;
    bool trackChanged = false;
    if (++_step >= _track->StepsPerBar()) {
        _step = 0;
        const MusicSection& section = _track->sections[static_cast<std::size_t>(_section)];
        _bar = (_bar + 1) % section.bars;
        ApplyAtBar(trackChanged);
    }
    return trackChanged;
}

} // namespace encore
