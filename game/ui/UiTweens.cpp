/*
 * Builds tweens from a getter, a setter and an end value. Getter and setter share a Ref to the
 * component instead of a plain reference, since they run on later updates: once the component is
 * gone the getter returns a neutral value and the setter does nothing. The node is set as the
 * target, which ties the tween to it. Callers get the tween back and can add ease, delay or
 * callbacks.
 */
#include "game/ui/UiTweens.h"

#include "engine/scene/Node.h"
#include "engine/tween/ValueTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/RectTransform.h"

namespace encore {

Tween TweenAnchoredPos(RectTransform& rect, Vec2 to, float duration) {
    Ref<RectTransform> r(rect);
    return TweenTo<Vec2>([r] { return r ? r->AnchoredPosition() : Vec2{0.0f}; },
                         [r](Vec2 v) {
                             if (r) r->SetAnchoredPosition(v);
                         },
                         to, duration)
        .SetTarget(rect.GetNode());
}

Tween TweenAnchoredAxis(RectTransform& rect, int axis, float to, float duration) {
    Ref<RectTransform> r(rect);
    return TweenTo<float>([r, axis] { return r ? r->AnchoredPosition()[axis] : 0.0f; },
                          [r, axis](float v) {
                              if (!r) return;
                              // The whole position is read afresh on each step and only one
                              // component replaced. Writing back a position saved at the start
                              // would undo what another tween does on the other axis in the
                              // meantime.
                              Vec2 p = r->AnchoredPosition();
                              p[axis] = v;
                              r->SetAnchoredPosition(p);
                          },
                          to, duration)
        .SetTarget(rect.GetNode());
}

Tween TweenAnchoredJump(RectTransform& rect, Vec2 to, float power, int count, float duration) {
    Ref<RectTransform> r(rect);
    return TweenJumpTo<Vec2>([r] { return r ? r->AnchoredPosition() : Vec2{0.0f}; },
                             [r](Vec2 v) {
                                 if (r) r->SetAnchoredPosition(v);
                             },
                             to, power, count, duration)
        .SetTarget(rect.GetNode());
}

Tween TweenGroupAlpha(GroupFader& fader, float to, float duration) {
    Ref<GroupFader> f(fader);
    return TweenTo<float>([f] { return f ? f->Alpha() : 0.0f; },
                          [f](float a) {
                              if (f) f->SetAlpha(a);
                          },
                          to, duration)
        .SetTarget(fader.GetNode());
}

Tween TweenGraphicAlpha(Graphic& graphic, float to, float duration) {
    Ref<Graphic> g(graphic);
    return TweenTo<float>([g] { return g ? g->Alpha() : 0.0f; },
                          [g](float a) {
                              if (g) g->SetAlpha(a);
                          },
                          to, duration)
        .SetTarget(graphic.GetNode());
}

Tween TweenGraphicColor(Graphic& graphic, const Color& to, float duration) {
    Ref<Graphic> g(graphic);
    return TweenTo<Color>([g] { return g ? g->GetColor() : Color{}; },
                          [g](const Color& c) {
                              if (g) g->SetColor(c);
                          },
                          to, duration)
        .SetTarget(graphic.GetNode());
}

// The callback may be run long after this call returns, so it keeps a Ref and not the reference it
// was given; if the node is gone by then, it does nothing.
std::function<void()> SwitchOffWhenDone(Node& node) {
    Ref<Node> self(node);
    return [self] {
        if (Node* n = self.Get()) n->SetActive(false);
    };
}

} // namespace encore
