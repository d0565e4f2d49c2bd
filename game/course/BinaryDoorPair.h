// Two doors side by side, one good and one bad. Before its first frame the pair chooses the item
// pair it shows and the good side, and dresses both doors; OnEnterDoor (wired into both doors'
// OnEnter) closes the pair once one door has been passed.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/course/BinaryChoiceItemPair.h"
#include "game/course/BinaryChoiceItemPairInfo.h"
#include "game/course/BinaryDoor.h"
#include "game/course/WiredEvent.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace encore {

class DataRegistry;

class BinaryDoorPair final : public Component, public IWiredReceiver {
public:
    /// How the good side is chosen and how the frames look.
    enum class DoorTypeSelection : std::int32_t {
        Mystery = 0,    ///< random side; both frames show the mystery model
        LeftGood = 1,   ///< left good model, right bad model
        RightGood = 2,  ///< left bad model, right good model
        RandomGood = 3, ///< random side; good model on the good side
    };
    /// Where the item pair comes from.
    enum class ItemPairSelection : std::int32_t {
        Random = 0, ///< one of the four, drawn from a generator seeded by the millisecond tick
        Fixed = 1,  ///< _fixedItemPair
    };

    /// Disables both doors' triggers and shrinks both doors, left first.
    void OnEnterDoor();

    /// The item pair the set-up drew or took; valid after the first frame.
    BinaryChoiceItemPair ChosenItemPair() const { return _chosenItemPair; }
    /// Whether the set-up made the left door the good one.
    bool LeftIsGood() const { return _leftIsGood; }

    /// Wired operation "OnEnterDoor".
    bool ReceiveWired(std::string_view operation, int argument) override;

    std::string_view TypeName() const override { return "BinaryDoorPair"; }
    static void Register(DataRegistry& registry);

protected:
    void OnStart() override;

private:
    BinaryChoiceItemPair PickItemPair() const;
    const BinaryChoiceItemPairInfo* GetItemPairInfo(BinaryChoiceItemPair type) const;
    void ApplyDoorInfo(const BinaryChoiceItemPairInfo* itemPairInfo);

    DoorTypeSelection _doorTypeSelection = DoorTypeSelection::RandomGood;
    ItemPairSelection _itemPairSelection = ItemPairSelection::Random;
    BinaryChoiceItemPair _fixedItemPair = BinaryChoiceItemPair::Advertise_JobChange;
    std::vector<BinaryChoiceItemPairInfo> _itemPairDB;
    Ref<BinaryDoor> _leftDoor;
    Ref<BinaryDoor> _rightDoor;
    BinaryChoiceItemPair _chosenItemPair = BinaryChoiceItemPair::Advertise_JobChange;
    bool _leftIsGood = false;
};

} // namespace encore
