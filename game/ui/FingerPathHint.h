// The shared behaviour of the movement hints with a finger: before the first frame the finger
// starts looping along the closed path through the children of a path node (2 s a lap, linear,
// in full 3D), and the hint switches itself off when the run starts. A finger with a rectangle
// travels in anchored positions instead: each point is the path node's anchored position plus
// the point child's (the path node and the finger share a parent and anchors).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

#include <string>

namespace encore {

class DataRegistry;
class Node;

class FingerPathHint : public Component, public IEventSubscribable<GameEventType> {
public:
    /// Seconds of one lap.
    static constexpr float kLapSeconds = 2.0f;

    /// Puts the finger's tween back to its start (delay included) and pauses it.
    void RewindFinger() { _fingerTween.Rewind(true); }
    /// The running finger tween.
    Tween FingerTween() const { return _fingerTween; }

    void OnTriggerEvent(GameEventType eventType) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    template <class T>
    static void RegisterFields(DataRegistry& registry, std::string name);

private:
    Ref<Node> _finger;
    Ref<Node> _fingerPath;
    Tween _fingerTween;
};

} // namespace encore
