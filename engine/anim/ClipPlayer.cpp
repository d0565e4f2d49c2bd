#include "engine/anim/ClipPlayer.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"

#include <cmath>
#include <string>
#include <utility>

namespace encore {

void ClipPlayer::Register(DataRegistry& r) {
    r.Enum<ClipProperty>("ClipProperty", {{"Position", ClipProperty::Position},
                                          {"Rotation", ClipProperty::Rotation},
                                          {"Scale", ClipProperty::Scale}});
    r.Struct<ClipKeyframe>("ClipKeyframe").Field("time", &ClipKeyframe::time).Field("value", &ClipKeyframe::value);
    r.Struct<ClipCurve>("ClipCurve")
        .Field("path", &ClipCurve::path)
        .Field("property", &ClipCurve::property)
        .Field("keys", &ClipCurve::keys);
    r.Struct<AnimationClip>("AnimationClip")
        .Field("name", &AnimationClip::name)
        .Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("curves", &AnimationClip::curves)
        .Validate([](const AnimationClip& clip, Validation& v) {
            if (clip.name.empty()) v.Error("name", "a clip needs a name");
            // Every problem the clip finds in itself is filed under "curves", whichever part it
            // concerns.
            for (std::string& problem : clip.Validate()) v.Error("curves", std::move(problem));
        });
    // The data field "_clips" fills `_clipData`, not the member `_clips`, which holds the shared
    // playable copies.
    r.Component<ClipPlayer>("ClipPlayer")
        .Field("_clips", &ClipPlayer::_clipData)
        .Validate([](const ClipPlayer& player, Validation& v) {
            const auto& clips = player._clipData;
            for (std::size_t i = 0; i < clips.size(); ++i) {
                for (std::size_t j = 0; j < i; ++j) {
                    if (clips[j].name == clips[i].name) {
                        v.Error("_clips[" + std::to_string(i) + "].name", "clip '" + clips[i].name + "' is listed twice");
                        // One report per repeated entry is enough: three clips of one name give
                        // errors at indices 1 and 2.
                        break;
                    }
                }
            }
        });
}

void ClipPlayer::AdoptDataClips() {
    // `_adoptedData` counts the entries already copied. With 3 adopted and a new list of 2, it
    // returns to 0 and both are copied.
    if (_adoptedData > _clipData.size()) _adoptedData = 0; // the list was read again, shorter
    while (_adoptedData < _clipData.size()) {
        const AnimationClip& clip = _clipData[_adoptedData++];
        for (auto& existing : _clips) {
            if (existing->name == clip.name) existing.reset();
        }
        // The emptied slots must go before the next round, which dereferences every element. A
        // replaced clip that is playing stays alive through `_current`.
        std::erase_if(_clips, [](const auto& c) { return !c; });
        _clips.push_back(std::make_shared<const AnimationClip>(clip));
    }
}

void ClipPlayer::OnCreate() {
    AdoptDataClips();
    // Room for the largest binding, so that playing a clip in a running frame allocates nothing.
    for (const auto& clip : _clips) _binding.Reserve(*clip, GetNode());
}

void ClipPlayer::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    // Adopting first lets the clip from code replace a data clip of the same name; otherwise a
    // later adoption would overwrite it.
    AdoptDataClips();
    for (auto& existing : _clips) {
        if (existing->name == clip->name) {
            existing = std::move(clip);
            return;
        }
    }
    _clips.push_back(std::move(clip));
}

const AnimationClip* ClipPlayer::GetClip(std::string_view name) const {
    // Data clips not adopted yet (the player is not on a node yet) answer first: they will
    // replace clips of the same name when adopted.
    for (std::size_t i = _clipData.size(); i > _adoptedData; --i) {
        if (_clipData[i - 1].name == name) return &_clipData[i - 1];
    }
    for (const auto& clip : _clips) {
        if (clip->name == name) return clip.get();
    }
    return nullptr;
}

bool ClipPlayer::Play(std::string_view name) {
    AdoptDataClips();
    for (const auto& clip : _clips) {
        if (clip->name != name) continue;
        // Sharing ownership keeps the clip alive even if AddClip() later replaces it in the list.
        // Playing the current clip again restarts it.
        _current = clip;
        _binding.Bind(*_current, GetNode());
        _time = 0.0f;
        _playing = true;
        _binding.Apply(0.0f, 1.0f);
        return true;
    }
    Log::Warning("ClipPlayer on '" + GetNode().Name() + "': no clip named '" + std::string(name) + "'");
    return false;
}

// `_current` and `_time` are kept, so CurrentClip() and PlayTime() still answer after a stop.
void ClipPlayer::Stop() { _playing = false; }

std::string_view ClipPlayer::CurrentClip() const { return _current ? std::string_view(_current->name) : std::string_view{}; }

void ClipPlayer::Advance(float deltaSeconds) {
    // A NaN or infinite step would stay in `_time` for every later frame, so it is ignored.
    if (!_playing || !_current || !std::isfinite(deltaSeconds)) return;
    _time += deltaSeconds * speed;
    // Poses before the end test so the final step still shows. For a non-looping clip of length 2
    // at time 1.5, a step of 1 at speed 1 applies 2.5, then playing stops.
    _binding.Apply(_time, 1.0f);
    if (!_current->loop && _time >= _current->length) _playing = false;
}

void ClipPlayer::OnUpdate() { Advance(Time::DeltaTime()); }

// The frame updates would have added each frame's time in turn. When the time slept is a whole
// number of frames of this frame's length (every frame of a headless run, or a steady frame rate;
// game time sums the frames unrounded, hence the tolerance), the same additions are made, and the
// clip stands where they would have put it, bit for bit. Otherwise it moves on in one step, which
// differs from their sum only by the rounding of the additions.
void ClipPlayer::OnCatchUp(double seconds) {
    constexpr double kSteadyTolerance = 1e-6; // of the time slept: far below any frame-time jitter
    const float frame = Time::DeltaTime();
    const Runtime* runtime = Runtime::Current();
    if (_playing && _current && runtime && !runtime->inFixedStep && frame > 0.0f && seconds > 0.0) {
        const double frames = std::round(seconds / frame);
        if (frames >= 1.0 && std::abs(seconds - frames * frame) <= seconds * kSteadyTolerance) {
            for (double k = 0.0; k < frames; ++k) {
                _time += frame * speed;
                if (!_current->loop && _time >= _current->length) {
                    _playing = false;
                    break;
                }
            }
            _binding.Apply(_time, 1.0f);
            return;
        }
    }
    Advance(static_cast<float>(seconds));
}

} // namespace encore
