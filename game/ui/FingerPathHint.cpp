/*
 * Moves a finger endlessly around the children of a path node and hides the hint when the level
 * starts. OnStart chooses one of two routes: anchored positions when both finger and path have a
 * RectTransform, otherwise node positions. Either way the loop ends up in _fingerTween, which the
 * header's accessors use and destruction kills.
 */
#include "game/ui/FingerPathHint.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/ValueTweens.h"
#include "engine/ui/RectTransform.h"
#include "game/core/InGameEvents.h"
#include "game/ui/MoveNavigationHorizontalSwipe.h"
#include "game/ui/MoveNavigationJoystick.h"
#include "game/ui/UiTweens.h"

#include <vector>

namespace encore {

// This template's body is visible only in this source file, so the Register functions of both hint
// classes are defined here too.
template <class T>
void FingerPathHint::RegisterFields(DataRegistry& registry, std::string name) {
    registry.Component<T>(std::move(name))
        .Field("_finger", &FingerPathHint::_finger)
        .Field("_fingerPath", &FingerPathHint::_fingerPath);
}

void MoveNavigationHorizontalSwipe::Register(DataRegistry& registry) {
    RegisterFields<MoveNavigationHorizontalSwipe>(registry, "MoveNavigationHorizontalSwipe");
}

void MoveNavigationJoystick::Register(DataRegistry& registry) {
    RegisterFields<MoveNavigationJoystick>(registry, "MoveNavigationJoystick");
}

void FingerPathHint::OnCreate() { InGameEvents::Subscribe(this); }

void FingerPathHint::OnDestroy() {
    InGameEvents::Dispose(this);
    // The loop count is -1, so the tween has no end of its own.
    _fingerTween.Kill();
}

void FingerPathHint::OnStart() {
    Node* finger = _finger.Get();
    Node* path = _fingerPath.Get();
    if (!finger || !path || path->ChildCount() == 0) return;
    RectTransform* fingerRect = finger->GetComponent<RectTransform>();
    RectTransform* pathRect = path->GetComponent<RectTransform>();
    if (fingerRect && pathRect) {
        // An interface finger: the layout owns its node position, so it travels in anchored
        // positions, at constant speed along the closed polyline of the points.
        std::vector<Vec2> points;
        for (std::size_t i = 0; i < path->ChildCount(); ++i) {
            const RectTransform* point = path->Child(i)->GetComponent<RectTransform>();
            // With the path at (100, 50) and a child at (20, -10), the point is (120, 40). A child
            // without a rectangle counts as the path's own position.
            points.push_back(pathRect->AnchoredPosition() + (point ? point->AnchoredPosition() : Vec2{0.0f}));
        }
        // Repeating the first point adds the closing side, so each restart begins where the last
        // lap ended, without a jump.
        points.push_back(points.front());
        float length = 0.0f;
        for (std::size_t i = 1; i < points.size(); ++i) length += glm::length(points[i] - points[i - 1]);
        fingerRect->SetAnchoredPosition(points.front());
        Tween lap = NewSequence();
        for (std::size_t i = 1; i < points.size(); ++i) {
            // Time is shared out by length to keep the speed even: a side of 300 in a total of
            // 1200 gets 0.25 of the lap, 0.5 s. If all points coincide the length is 0, and equal
            // shares avoid dividing by it.
            const float share = length > 0.0f ? glm::length(points[i] - points[i - 1]) / length : 1.0f / static_cast<float>(points.size() - 1);
            lap.Append(TweenAnchoredPos(*fingerRect, points[i], kLapSeconds * share).SetEase(Ease::Linear));
        }
        _fingerTween = lap.SetLoops(-1, LoopType::Restart).SetTarget(*finger);
        return;
    }
    std::vector<Vec3> points;
    for (std::size_t i = 0; i < path->ChildCount(); ++i) points.push_back(path->Child(i)->Position());
    // The lap starts at the first point: the finger is put there, and the closed path returns to it.
    finger->SetPosition(points.front());
    // The finger already stands on this point, and the closed path leads back to it.
    points.erase(points.begin());
    PathOptions options;
    options.closed = true;
    _fingerTween = TweenPath(*finger, points, kLapSeconds, options).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
}

void FingerPathHint::OnTriggerEvent(GameEventType eventType) {
    if (eventType == GameEventType::LevelStart) GetNode().SetActive(false);
}

} // namespace encore
