/*
 * Sets up two doors as one choice and closes both once either is passed. OnStart picks an item
 * pair, looks up its entry and hands it to ApplyDoorInfo, which decides the good side, sets the
 * frames and then dresses the doors. Later a passed door's OnEnter reaches OnEnterDoor by name
 * through ReceiveWired. Missing doors are skipped throughout.
 */
#include "game/course/BinaryDoorPair.h"

#include "engine/data/DataRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "engine/scene/Time.h"
#include "game/course/BinaryDoor.h"

namespace encore {

void BinaryDoorPair::Register(DataRegistry& registry) {
    registry.Enum<BinaryChoiceItemPair>("BinaryChoiceItemPair",
                                        {{"Advertise_JobChange", BinaryChoiceItemPair::Advertise_JobChange},
                                         {"Streaming_Game", BinaryChoiceItemPair::Streaming_Game},
                                         {"LiveShow_Sleep", BinaryChoiceItemPair::LiveShow_Sleep},
                                         {"TVShow_Vacation", BinaryChoiceItemPair::TVShow_Vacation}});
    registry.Enum<DoorTypeSelection>("DoorTypeSelection", {{"Mystery", DoorTypeSelection::Mystery},
                                                           {"LeftGood", DoorTypeSelection::LeftGood},
                                                           {"RightGood", DoorTypeSelection::RightGood},
                                                           {"RandomGood", DoorTypeSelection::RandomGood}});
    registry.Enum<ItemPairSelection>("ItemPairSelection",
                                     {{"Random", ItemPairSelection::Random}, {"Fixed", ItemPairSelection::Fixed}});
    // The entry type is registered ahead of the component whose _itemPairDB field is a list of it.
    BinaryChoiceItemPairInfo::Register(registry);
    registry.Component<BinaryDoorPair>("BinaryDoorPair")
        .Field("_doorTypeSelection", &BinaryDoorPair::_doorTypeSelection)
        .Field("_itemPairSelection", &BinaryDoorPair::_itemPairSelection)
        .Field("_fixedItemPair", &BinaryDoorPair::_fixedItemPair)
        .Field("_itemPairDB", &BinaryDoorPair::_itemPairDB)
        .Field("_leftDoor", &BinaryDoorPair::_leftDoor)
        .Field("_rightDoor", &BinaryDoorPair::_rightDoor);
}

void BinaryDoorPair::OnStart() {
    // Stored before the lookup, so ChosenItemPair reports the choice even when the database has no
    // entry for it.
    _chosenItemPair = PickItemPair();
    ApplyDoorInfo(GetItemPairInfo(_chosenItemPair));
}

BinaryChoiceItemPair BinaryDoorPair::PickItemPair() const {
    if (_itemPairSelection == ItemPairSelection::Fixed) return _fixedItemPair;
    // A generator of its own for this one draw, seeded by the tick: pairs set up within the
    // same millisecond show the same items, and the shared generator is left alone.
    RandomStream stream(Time::TickMs());
    // The cast relies on the enum's values running from 0 to the count minus one without gaps; a
    // new pair has to keep that and raise the count.
    return static_cast<BinaryChoiceItemPair>(stream.Range(0, kBinaryChoiceItemPairCount));
}

const BinaryChoiceItemPairInfo* BinaryDoorPair::GetItemPairInfo(BinaryChoiceItemPair type) const {
    const BinaryChoiceItemPairInfo* found = nullptr;
    for (const BinaryChoiceItemPairInfo& info : _itemPairDB) {
        // The search runs on after a match, so the last duplicate wins: if entries 0 and 2 have
        // the same type, entry 2 is returned. The result points into _itemPairDB and holds only
        // while that list is unchanged; it is null when nothing matches.
        if (info.PairType() == type) found = &info;
    }
    return found;
}

void BinaryDoorPair::ApplyDoorInfo(const BinaryChoiceItemPairInfo* itemPairInfo) {
    bool leftIsGood = false;
    switch (_doorTypeSelection) {
    case DoorTypeSelection::Mystery:
    // Both modes draw the side the same way, 0 making the left door good; they differ only in the
    // frames chosen below. The draw uses the shared generator, unlike the item pair's.
    case DoorTypeSelection::RandomGood: leftIsGood = Random::Range(0, 2) == 0; break;
    case DoorTypeSelection::LeftGood: leftIsGood = true; break;
    case DoorTypeSelection::RightGood: leftIsGood = false; break;
    }
    _leftIsGood = leftIsGood;
    BinaryDoor* left = _leftDoor.Get();
    BinaryDoor* right = _rightDoor.Get();
    const bool mystery = _doorTypeSelection == DoorTypeSelection::Mystery;
    // With LeftGood the left frame is Good and the right Bad; with Mystery both frames match,
    // while leftIsGood still decides the items and types.
    const BinaryDoorModel leftModel = mystery ? BinaryDoorModel::Mystery : leftIsGood ? BinaryDoorModel::Good : BinaryDoorModel::Bad;
    const BinaryDoorModel rightModel = mystery ? BinaryDoorModel::Mystery : leftIsGood ? BinaryDoorModel::Bad : BinaryDoorModel::Good;
    if (left) left->SetDoorModel(leftModel);
    if (right) right->SetDoorModel(rightModel);
    // Without an entry the side and frames are already set, but titles, items, types and tags stay
    // as they were.
    if (!itemPairInfo) return;
    // The left door is dressed first, whichever it is.
    auto dress = [itemPairInfo](BinaryDoor* door, bool isGood) {
        if (!door) return;
        if (isGood) {
            door->SetDoorItem(itemPairInfo->GoodItemTemplate(), itemPairInfo->GoodItemName());
            door->SetDoorType(BinaryDoorType::Good);
        } else {
            door->SetDoorItem(itemPairInfo->BadItemTemplate(), itemPairInfo->BadItemName());
            door->SetDoorType(BinaryDoorType::Bad);
        }
    };
    dress(left, leftIsGood);
    // The negation guarantees one good and one bad door whichever way the side fell.
    dress(right, !leftIsGood);
}

void BinaryDoorPair::OnEnterDoor() {
    for (BinaryDoor* door : {_leftDoor.Get(), _rightDoor.Get()}) {
        if (!door) continue;
        // The passed door has already switched its own trigger off in OnPicked. This matters for
        // the other door, which could otherwise still be entered during the 0.3 seconds of the
        // shrink.
        if (Collider* trigger = door->Trigger()) trigger->SetEnabled(false);
        door->Shrink();
    }
}

bool BinaryDoorPair::ReceiveWired(std::string_view operation, int argument) {
    (void)argument;
    // The name must match exactly; false tells the caller that the operation isn't handled here.
    // The argument plays no part.
    if (operation != "OnEnterDoor") return false;
    OnEnterDoor();
    return true;
}

} // namespace encore
