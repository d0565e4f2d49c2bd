// A collider volume that travels with the running camera from the level start: it follows the
// camera forward and up and down (the camera's local y and z) but keeps its own sideways place.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

namespace encore {

class Collider;
class DataRegistry;
class VirtualCamera;

class CameraMovableArea final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// The camera the area travels with.
    void SetCamera(VirtualCamera* camera);
    VirtualCamera* TargetCam() const { return _targetCam.Get(); }
    /// True from LevelStart.
    bool ShouldFollowVcam() const { return _shouldFollowVcam; }

    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "CameraMovableArea"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    Ref<Collider> _collider;
    Ref<VirtualCamera> _targetCam;
    bool _shouldFollowVcam = false;
};

} // namespace encore
