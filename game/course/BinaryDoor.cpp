/*
 * Dresses one door of a pair and plays its reaction when it is passed. The pair sets the frame,
 * item and type at set-up; the type is kept both as a node tag and in _doorType, and OnPicked
 * reads the latter to choose between the good and bad effect, event and vibration. SetDoorType
 * therefore has to run before the door can be passed, or the door reacts as Good, its starting
 * value.
 */
#include "game/course/BinaryDoor.h"

#include "engine/data/DataRegistry.h"
#include "engine/data/DataService.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh3D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/tween/NodeTweens.h"
#include "game/core/InGameEvents.h"
#include "game/core/TagName.h"
#include "game/course/BinaryChoiceItemPairInfo.h"
#include "game/device/Vibration.h"

namespace encore {

void BinaryChoiceItemPairInfo::Register(DataRegistry& registry) {
    registry.Struct<BinaryChoiceItemPairInfo>("BinaryChoiceItemPairInfo")
        .Field("_pairType", &BinaryChoiceItemPairInfo::_pairType)
        .Field("_goodItemName", &BinaryChoiceItemPairInfo::_goodItemName)
        .Field("_goodItemTemplate", &BinaryChoiceItemPairInfo::_goodItemTemplate)
        .Field("_badItemName", &BinaryChoiceItemPairInfo::_badItemName)
        .Field("_badItemTemplate", &BinaryChoiceItemPairInfo::_badItemTemplate);
}

// _doorType is left out because SetDoorType sets it at run time. The item pair info above is
// registered by BinaryDoorPair::Register, not here.
void BinaryDoor::Register(DataRegistry& registry) {
    registry.Enum<BinaryDoorType>("BinaryDoorType", {{"Good", BinaryDoorType::Good}, {"Bad", BinaryDoorType::Bad}});
    registry.Enum<BinaryDoorModel>("BinaryDoorModel", {{"Good", BinaryDoorModel::Good},
                                                       {"Bad", BinaryDoorModel::Bad},
                                                       {"Mystery", BinaryDoorModel::Mystery}});
    registry.Component<BinaryDoor>("BinaryDoor")
        .Field("_popularityValue", &BinaryDoor::_popularityValue)
        .Field("_goodDoorModel", &BinaryDoor::_goodDoorModel)
        .Field("_badDoorModel", &BinaryDoor::_badDoorModel)
        .Field("_mysteryDoorModel", &BinaryDoor::_mysteryDoorModel)
        .Field("_goodEffect", &BinaryDoor::_goodEffect)
        .Field("_badEffect", &BinaryDoor::_badEffect)
        .Field("_trigger", &BinaryDoor::_trigger)
        .Field("_itemPosition", &BinaryDoor::_itemPosition)
        .Field("_doorTitle", &BinaryDoor::_doorTitle)
        .Field("OnEnter", &BinaryDoor::OnEnter);
}

void BinaryDoor::SetDoorModel(BinaryDoorModel modelType) {
    // Each frame is compared on its own, so Mystery switches off both the good and the bad frame.
    // A frame that isn't set is skipped.
    if (Node* n = _goodDoorModel.Get()) n->SetActive(modelType == BinaryDoorModel::Good);
    if (Node* n = _badDoorModel.Get()) n->SetActive(modelType == BinaryDoorModel::Bad);
    if (Node* n = _mysteryDoorModel.Get()) n->SetActive(modelType == BinaryDoorModel::Mystery);
}

void BinaryDoor::SetDoorType(BinaryDoorType type) {
    _doorType = type;
    // Tag and _doorType change together, so the tag others see agrees with the reaction OnPicked
    // plays.
    GetNode().SetTag(std::string(type == BinaryDoorType::Good ? TagName::GoodItem : TagName::BadItem));
}

void BinaryDoor::SetDoorItem(const TemplateRef& itemTemplate, const std::string& itemName) {
    // The title is written before the anchor check, so a door without an anchor still shows its
    // name.
    if (TextMesh3D* title = _doorTitle.Get()) title->text = itemName;
    Node* anchor = _itemPosition.Get();
    if (!anchor) return;
    // Counts down so that a removed child can't shift the ones still to visit: three children are
    // visited as 2, 1, 0. Testing before the decrement also keeps the unsigned index from wrapping
    // inside the loop.
    for (std::size_t i = anchor->ChildCount(); i-- > 0;) {
        if (Node* child = anchor->Child(i); child && !child->IsDestroyed()) Destroy(child);
    }
    // An empty template leaves the door with its title and no item, the old one having been
    // cleared above.
    if (itemTemplate.Empty()) return;
    if (Node* item = Runtime::Get().GetService<DataService>().Templates().Instantiate(itemTemplate, anchor)) {
        item->SetLocalPositionAndRotation(Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
        item->SetLocalScale(Vec3(1.0f));
    }
}

void BinaryDoor::OnPicked() {
    if (Node* anchor = _itemPosition.Get()) anchor->SetActive(false);
    // Goes off before the event and OnEnter, so their receivers already find this door closed.
    if (Collider* trigger = _trigger.Get()) trigger->SetEnabled(false);
    const bool good = _doorType == BinaryDoorType::Good;
    if (ParticleSystem* effect = good ? _goodEffect.Get() : _badEffect.Get()) {
        // The effect moves to the scene root before it plays; under the door it would be scaled
        // away with it when OnEnter leads to Shrink.
        effect->GetNode().SetParent(nullptr, true);
        effect->Play();
    }
    InGameEvents::Trigger(good ? GameEventType::EnteredGoodDoor : GameEventType::EnteredBadDoor);
    Vibration::Play(good ? HapticFeedback::Success : HapticFeedback::Failure);
    OnEnter.Invoke();
}

// In-back pulls the other way first, so the door swells slightly before it collapses. The node
// stays in the scene at scale zero.
void BinaryDoor::Shrink() { TweenScale(GetNode(), 0.0f, kShrinkSeconds).SetEase(Ease::InBack); }

} // namespace encore
