/*
 * Passes a group's start and end on to the fans among its direct children, with one flag
 * remembering which was last sent.
 */
#include "game/character/FollowerGroup.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "game/character/CharacterFollower.h"

namespace encore {

void FollowerGroup::Register(DataRegistry& registry) { registry.Component<FollowerGroup>("FollowerGroup"); }

void FollowerGroup::StartFollowing() {
    // Without this check a repeated call would give running fans new random spots.
    if (_isFollowing) return;
    _isFollowing = true;
    const Node& node = GetNode();
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        if (CharacterFollower* fan = node.Child(i)->GetComponent<CharacterFollower>()) fan->MoveFollowPos();
    }
}

void FollowerGroup::EndFollowing() {
    // A group that has not started yet also returns here.
    if (!_isFollowing) return;
    _isFollowing = false;
    const Node& node = GetNode();
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        if (CharacterFollower* fan = node.Child(i)->GetComponent<CharacterFollower>()) fan->MoveStandbyPos();
    }
}

} // namespace encore
