// Plays one named transform clip at a time on a simple model (its node and the nodes below
// it, by path): looping clips run until stopped, others hold their last pose and stop. Clips
// come from code (AddClip) or from the template's "_clips" list.
#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Component.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace encore {

class DataRegistry;

class ClipPlayer : public Component {
public:
    /// Adds a clip the player can play; a clip of the same name is replaced.
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    /// The clip of that name, nullptr when the player has none.
    const AnimationClip* GetClip(std::string_view name) const;
    /// Starts the named clip from its beginning and poses the model at once. Returns false
    /// (logged; the current clip goes on) when the player has no such clip.
    bool Play(std::string_view name);
    /// Stops playing; the model keeps its current pose.
    void Stop();
    bool IsPlaying() const { return _playing; }
    /// Name of the clip playing or last played; empty when none.
    std::string_view CurrentClip() const;
    /// Advances the playing clip by `deltaSeconds` of game time; the frame update calls it.
    void Advance(float deltaSeconds);

    /// Multiplies the playing time.
    float speed = 1.0f;

    /// Registers the component, its clip list and the clip structs with the data registry.
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    /// After a sleep: the clip moves on by the time slept, frame by frame when the frames were
    /// steady, so that it then stands exactly where the frame updates would have put it.
    void OnCatchUp(double seconds) override;

private:
    // Moves the clips read from data into the playable list (once per read list).
    void AdoptDataClips();

    // The template's clips, as read; adopted into _clips before the first look-up.
    std::vector<AnimationClip> _clipData;
    std::size_t _adoptedData = 0;
    std::vector<std::shared_ptr<const AnimationClip>> _clips;
    std::shared_ptr<const AnimationClip> _current;
    ClipBinding _binding;
    float _time = 0.0f;
    bool _playing = false;
};

} // namespace encore
