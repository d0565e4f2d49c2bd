// Tweens of interface values the windows animate: a rectangle's anchored position (or one axis
// of it), a group fader's alpha and a graphic's alpha or colour. Each is bound to the node it
// moves, so it dies with that node and KillTweens / RewindTweens on the node reach it. Also the
// completion step of the one-shot pop-ups.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace encore {

class Graphic;
class GroupFader;
class Node;
class RectTransform;

/// Moves the anchored position to `to` (canvas units).
Tween TweenAnchoredPos(RectTransform& rect, Vec2 to, float duration);
/// Moves one axis of the anchored position (0 = x, 1 = y); the other axis stays free.
Tween TweenAnchoredAxis(RectTransform& rect, int axis, float to, float duration);
/// Jumps the anchored position to `to`: `count` arcs of height `power` (canvas units, along Y).
Tween TweenAnchoredJump(RectTransform& rect, Vec2 to, float power, int count, float duration);
/// Fades a group fader's alpha to `to`.
Tween TweenGroupAlpha(GroupFader& fader, float to, float duration);
/// Fades one graphic's own alpha to `to`.
Tween TweenGraphicAlpha(Graphic& graphic, float to, float duration);
/// Tweens one graphic's colour to `to`.
Tween TweenGraphicColor(Graphic& graphic, const Color& to, float duration);
/// A completion callback that switches `node` off if it still exists (pop-ups end this way).
std::function<void()> SwitchOffWhenDone(Node& node);

} // namespace encore
