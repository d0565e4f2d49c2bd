/*
 * Starts one endless tween on the node's height.
 */
#include "game/course/GenericItem.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"

namespace encore {

void GenericItem::Register(DataRegistry& registry) { registry.Component<GenericItem>("GenericItem"); }

void GenericItem::OnStart() {
    Node& node = GetNode();
    // The goal is fixed from the height at start: a node at y 1.0 swings between 1.0 and 1.2.
    _moveYTween = TweenMoveY(node, node.Position().y + kFloatHeight, kFloatSeconds)
                      .SetEase(Ease::InOutQuad)
                      .SetLoops(-1, LoopType::Yoyo);
}

} // namespace encore
