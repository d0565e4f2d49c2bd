// The character's guitar: its node's children are the guitar skins in skin-index order, each
// skin's children its popularity-phase variants. Shows the selected skin in the current phase's
// variant and hangs the guitar on the body or puts it in the right hand as the run goes on.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

namespace encore {

class DataRegistry;
class Node;

class CharacterGuitar final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// Shows only the skin child of the saved guitar selection (CurrentBarbellSkinRarity and
    /// CurrentBarbellSkinIndex, the children counted Common, Rare, Epic; the first skin when the
    /// selection names none), then raises GuitarSkinLoaded.
    void LoadSkin();
    /// Inside the selected skin, shows only the variant of the current popularity phase.
    void ChangePhaseModel();
    /// Re-parents the guitar under the body node at the body offsets.
    void MoveToBody();
    /// Re-parents the guitar under the right-hand node at the hand offsets.
    void MoveToRightHand();

    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "CharacterGuitar"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    // The skin child SaveData selects; 0 when the saved index names none.
    int SelectedSkin() const;
    void MoveTo(Node* parent, const Vec3& localPos, const Vec3& localRot);

    Vec3 _localPosAtBody{0.0f};      ///< local position under _charBody
    Vec3 _localRotAtBody{0.0f};      ///< local Euler angles (degrees) under _charBody
    Vec3 _localPosAtRightHand{0.0f}; ///< local position under _charRightHand
    Vec3 _localRotAtRightHand{0.0f}; ///< local Euler angles (degrees) under _charRightHand
    Ref<Node> _charBody;
    Ref<Node> _charRightHand;
};

} // namespace encore
