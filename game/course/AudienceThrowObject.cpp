/*
 * Binds the body field for loading from data and chooses which child model is shown.
 */
#include "game/course/AudienceThrowObject.h"

#include "engine/data/DataRegistry.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"

namespace encore {

void AudienceThrowObject::Register(DataRegistry& registry) {
    registry.Component<AudienceThrowObject>("AudienceThrowObject").Field("_rb", &AudienceThrowObject::_rb);
}

void AudienceThrowObject::PickObject() {
    Node& node = GetNode();
    const int count = static_cast<int>(node.ChildCount());
    // Without children there is nothing to choose, and returning here keeps an empty range out of
    // Random::Range.
    if (count == 0) return;
    const auto chosen = static_cast<std::size_t>(Random::Range(0, count));
    // One pass also hides the previous model: with three children and chosen 1, the flags become
    // false, true, false.
    for (std::size_t i = 0; i < node.ChildCount(); ++i) node.Child(i)->SetActive(i == chosen);
}

} // namespace encore
