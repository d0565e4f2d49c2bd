/*
 * Keeps one guitar model visible and moves the whole guitar between two attachment points as game
 * events arrive. Skin choice and phase variant are separate steps: LoadSkin switches the node's
 * direct children, ChangePhaseModel switches the children of the selected one, and both ask
 * SelectedSkin afresh, so no index is cached. The event handler drives everything after OnStart
 * has made the first selection.
 */
#include "game/character/CharacterGuitar.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "game/character/CharacterPopularity.h"
#include "game/character/SkinLook.h"
#include "game/config/GameSetting.h"
#include "game/config/SaveDataManager.h"
#include "game/core/InGameEvents.h"
#include "game/core/Logger.h"

#include <string>

namespace encore {

void CharacterGuitar::Register(DataRegistry& registry) {
    registry.Component<CharacterGuitar>("CharacterGuitar")
        .Field("_localPosAtBody", &CharacterGuitar::_localPosAtBody)
        .Field("_localRotAtBody", &CharacterGuitar::_localRotAtBody)
        .Field("_localPosAtRightHand", &CharacterGuitar::_localPosAtRightHand)
        .Field("_localRotAtRightHand", &CharacterGuitar::_localRotAtRightHand)
        .Field("_charBody", &CharacterGuitar::_charBody)
        .Field("_charRightHand", &CharacterGuitar::_charRightHand);
}

void CharacterGuitar::OnCreate() { InGameEvents::Subscribe(this); }

void CharacterGuitar::OnStart() {
    LoadSkin();
    // The guitar changes hands in running frames (phase changes, the goal line): both places
    // have room for it from the start.
    for (Node* place : {_charBody.Get(), _charRightHand.Get()}) {
        if (place) place->ReserveChildren(place->ChildCount() + 1);
    }
}

// Pairs with the Subscribe in OnCreate, so that no event is delivered to a destroyed component.
void CharacterGuitar::OnDestroy() { InGameEvents::Dispose(this); }

void CharacterGuitar::OnTriggerEvent(GameEventType eventType) {
    switch (eventType) {
    case GameEventType::SkinChanged: LoadSkin(); break;
    // A phase change also brings the guitar back to the body if it was in the hand.
    case GameEventType::CharPhaseModelChanged:
        MoveToBody();
        ChangePhaseModel();
        break;
    case GameEventType::PlayerReachGoal: MoveToRightHand(); break;
    case GameEventType::LandedAudienceSeatsGround:
    case GameEventType::ReachStage: MoveToBody(); break;
    default: break;
    }
}

int CharacterGuitar::SelectedSkin() const {
    const int count = static_cast<int>(GetNode().ChildCount());
    SkinChoice wanted;
    if (SaveDataManager* save = SaveDataManager::Instance()) {
        wanted = {save->Data().CurrentBarbellSkinRarity, save->Data().CurrentBarbellSkinIndex};
    }
    // The models are the guitar skins counted Common, then Rare, then Epic.
    const SkinChoice listed = GameSetting::IsLoaded() ? ListedSkinOrFirst(GameSetting::Skin(), SkinType::Barbell, wanted) : wanted;
    // With 3 Common skins, Rare index 1 becomes child 4. Before the settings are loaded the saved
    // index is used as it stands and the rarity is ignored.
    int index = GameSetting::IsLoaded() ? FlatSkinIndex(GameSetting::Skin(), SkinType::Barbell, listed) : listed.index;
    // The first test catches a replaced choice even when its flat index is in range; the range
    // tests catch a node with fewer models than the settings list.
    if (!(listed == wanted) || index < 0 || index >= count) {
        // A saved skin from an older or damaged record: show the first guitar, not none.
        Logger::Warning("CharacterGuitar: saved guitar skin (rarity " + std::to_string(static_cast<int>(wanted.rarity)) + ", " +
                        std::to_string(wanted.index) + ") has no model (" + std::to_string(count) + " skins); showing skin 0");
        index = 0;
    }
    return count > 0 ? index : 0;
}

void CharacterGuitar::LoadSkin() {
    const Node& node = GetNode();
    const std::size_t selected = static_cast<std::size_t>(SelectedSkin());
    for (std::size_t i = 0; i < node.ChildCount(); ++i) node.Child(i)->SetActive(i == selected);
    InGameEvents::Trigger(GameEventType::GuitarSkinLoaded);
}

void CharacterGuitar::ChangePhaseModel() {
    const Node* skin = GetNode().Child(static_cast<std::size_t>(SelectedSkin()));
    if (!skin) return;
    const auto phase = static_cast<std::size_t>(CharacterPopularity::CurrentPopularityPhase);
    // Variants must be ordered by phase number: Famous (3) shows the fourth child and hides the
    // rest.
    for (std::size_t i = 0; i < skin->ChildCount(); ++i) skin->Child(i)->SetActive(i == phase);
}

void CharacterGuitar::MoveToBody() { MoveTo(_charBody.Get(), _localPosAtBody, _localRotAtBody); }

void CharacterGuitar::MoveToRightHand() { MoveTo(_charRightHand.Get(), _localPosAtRightHand, _localRotAtRightHand); }

// Without a parent node the guitar stays where it is. The pose is set after re-parenting because
// the offsets are relative to the new parent.
void CharacterGuitar::MoveTo(Node* parent, const Vec3& localPos, const Vec3& localRot) {
    if (!parent) return;
    Node& node = GetNode();
    node.SetParent(parent, false);
    node.SetLocalPositionAndRotation(localPos, math::Euler(localRot));
}

} // namespace encore
