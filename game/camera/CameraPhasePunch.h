// The camera's part in announcing a popularity phase change during a run: a short punch of the
// rig's shake source, strong on a phase up and softer on a phase down. The strengths are data;
// the start-up refresh before the run and changes after its end are quiet.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

#include <string_view>

namespace encore {

class CameraImpulseSource;
class DataRegistry;

class CameraPhasePunch final : public Component, public IEventSubscribable<GameEventType> {
public:
    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "CameraPhasePunch"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<CameraImpulseSource> _impulseSource;
    float _phaseUpStrength = 1.0f;   ///< shake strength of a phase up (1: the source's amplitude)
    float _phaseDownStrength = 0.4f; ///< shake strength of a phase down
    bool _running = false;
};

} // namespace encore
