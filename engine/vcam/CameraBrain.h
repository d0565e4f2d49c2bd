// The camera brain: lives on the node of a render Camera and, in the camera phase of every
// frame, updates the virtual cameras, picks the live one and drives the render camera's pose
// and lens from it. When the live camera changes it blends from the pose shown last to the new
// camera with the default blend (a cut for the first camera it ever shows).
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/vcam/CameraBlend.h"
#include "engine/vcam/VirtualCamera.h"

namespace encore {

class DataRegistry;

class CameraBrain final : public Component {
public:
    /// The blend used whenever the live camera changes.
    CameraBlendDefinition defaultBlend;

    /// The live virtual camera (empty when none is enabled).
    VirtualCamera* ActiveVirtualCamera() const { return _live.Get(); }
    /// True while a blend is in progress.
    bool IsBlending() const { return _blending; }
    /// Where the brain showed the scene from last (world space).
    const Vec3& OutputPosition() const { return _outPosition; }
    /// One brain step of `dt` seconds; the camera phase hook runs it every frame.
    void ManualUpdate(float dt);

    std::string_view TypeName() const override { return "CameraBrain"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    VirtualCamera* ChooseLive() const;
    void Apply();

    int _hook = 0;
    Ref<VirtualCamera> _live;
    bool _hasOutput = false;
    bool _blending = false;
    float _blendElapsed = 0.0f;
    CameraBlendDefinition _blend;
    Vec3 _fromPosition{0.0f};
    Quat _fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    CameraLens _fromLens;
    Vec3 _outPosition{0.0f};
    Quat _outRotation{1.0f, 0.0f, 0.0f, 0.0f};
    CameraLens _outLens;
};

} // namespace encore
