// A rival or supporter the character can bump into. The character finds it on the node of the
// touched collider tagged "InteractiveCharacter" or its nearest ancestor that has one, applies
// the popularity change by CharacterType and then calls OnCollisionPlayer.
#pragma once

#include "game/character/InteractiveCharacterType.h"

namespace encore {

class IInteractiveCharacter {
public:
    virtual ~IInteractiveCharacter() = default;
    /// Enemy: the character loses PopularityValue; Supporter: it gains it.
    virtual InteractiveCharacterType CharacterType() const = 0;
    /// Amount gained or lost; never negative.
    virtual int PopularityValue() const = 0;
    /// Called by the character when it touches this one.
    virtual void OnCollisionPlayer() = 0;
};

} // namespace encore
