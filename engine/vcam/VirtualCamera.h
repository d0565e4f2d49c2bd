// A virtual camera: a pose the camera brain can show. Its node's world rotation is the view
// direction; with a FramingBody on the same node and a follow target it moves itself to frame
// the target each frame. Among the enabled cameras on active nodes, the one with the highest
// priority is live (the most recently enabled wins a tie).
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <cstdint>

namespace encore {

class DataRegistry;
class FramingBody;
class Node;

/// Lens of a virtual camera.
struct CameraLens {
    /// Vertical field of view, degrees.
    float fieldOfView = 60.0f;
    /// Clip planes, units from the camera.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
};

class VirtualCamera final : public Component {
public:
    /// Higher priorities win the choice of the live camera.
    int priority = 10;
    /// The node the body frames; empty: the camera stays where its node is.
    Ref<Node> follow;
    CameraLens lens;

    /// The framing body on the same node, or nullptr when the camera has none.
    FramingBody* Body() const;
    /// Larger for cameras enabled later (0 while disabled).
    std::uint64_t ActivationStamp() const { return _stamp; }
    /// Moves the node by its body towards the framed pose; the first update after enabling or
    /// after a target change snaps to it. The brain calls this every frame.
    void UpdateCameraState(float dt);
    std::string_view TypeName() const override { return "VirtualCamera"; }
    static void Register(DataRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t _stamp = 0;
    bool _snap = true;
    Node* _lastFollow = nullptr;
};

} // namespace encore
