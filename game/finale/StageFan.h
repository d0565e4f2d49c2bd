// One stage fan: cheers by default, and when the character's collider touches it during the
// dive it plays its carrying clip, hops once and goes back to cheering a second later.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

namespace encore {

class ClipPlayer;
class Collider;
class DataRegistry;

class StageFan final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// Hop of the carrying reaction: height (units) and seconds.
    static constexpr float kHopHeight = 0.8f;
    static constexpr float kHopDuration = 0.6f;
    /// Seconds from the hop to cheering again.
    static constexpr float kCarryingSeconds = 1.0f;

    /// Plays the clip "Default".
    void SetCheeringAnimation();
    /// Plays the clip "Carrying", hops on the spot and cheers again one second later.
    void SetCarryingAnimation();

    /// The fan listens to the bus but reacts to no event.
    void OnTriggerEvent(GameEventType) override {}

    std::string_view TypeName() const override { return "StageFan"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void PlayClip(const char* name);

    Ref<ClipPlayer> _animation;
};

} // namespace encore
