#include "engine/anim/ClipPlayer.h"

#include "engine/scene/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"

#include <cmath>
#include <string>

namespace encore {

void ClipPlayer::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    for (auto& existing : _clips) {
        if (existing->name == clip->name) {
            existing = std::move(clip);
            return;
        }
    }
    _clips.push_back(std::move(clip));
}

const AnimationClip* ClipPlayer::GetClip(std::string_view name) const {
    for (const auto& clip : _clips) {
        if (clip->name == name) return clip.get();
    }
    return nullptr;
}

bool ClipPlayer::Play(std::string_view name) {
    for (const auto& clip : _clips) {
        if (clip->name != name) continue;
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

void ClipPlayer::Stop() { _playing = false; }

std::string_view ClipPlayer::CurrentClip() const { return _current ? std::string_view(_current->name) : std::string_view{}; }

void ClipPlayer::Advance(float deltaSeconds) {
    if (!_playing || !_current || !std::isfinite(deltaSeconds)) return;
    _time += deltaSeconds * speed;
    _binding.Apply(_time, 1.0f);
    if (!_current->loop && _time >= _current->length) _playing = false;
}

void ClipPlayer::OnUpdate() { Advance(Time::DeltaTime()); }

} // namespace encore
