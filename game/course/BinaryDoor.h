// One door of a door pair: a popularity item whose tag (set by its pair) says whether passing it
// adds or removes its value. Passing it hides its item, bursts an effect, raises the entered
// event, knocks and runs its wired OnEnter (usually the pair's OnEnterDoor).
#pragma once

#include "engine/data/TemplateRef.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh3D.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "game/character/IPopularityItem.h"
#include "game/course/BinaryDoorModel.h"
#include "game/course/BinaryDoorType.h"
#include "game/course/WiredEvent.h"

#include <string>
#include <string_view>

namespace encore {

class DataRegistry;

class BinaryDoor final : public Component, public IPopularityItem {
public:
    /// Seconds of the shrink to nothing.
    static constexpr float kShrinkSeconds = 0.3f;

    /// Runs when the door is passed, after the effect, event and knock.
    WiredEvent OnEnter;

    /// The stored value; a negative entry counts as 0.
    int PopularityValue() const override { return _popularityValue < 0 ? 0 : _popularityValue; }
    /// The pass-through reaction (called by the character after the value was applied).
    void OnPicked() override;

    /// The door's trigger volume on the door node.
    Collider* Trigger() const { return _trigger.Get(); }
    BinaryDoorType DoorType() const { return _doorType; }

    /// Shows exactly the frame of `modelType`.
    void SetDoorModel(BinaryDoorModel modelType);
    /// Sets DoorType and tags the node "GoodItem" (Good) or "BadItem" (otherwise).
    void SetDoorType(BinaryDoorType type);
    /// Writes the title and replaces the item model under the item anchor with a new instance
    /// of `itemTemplate` at the anchor's origin.
    void SetDoorItem(const TemplateRef& itemTemplate, const std::string& itemName);
    /// Scales the door node to zero with an in-back ease.
    void Shrink();

    Node* ItemPosition() const { return _itemPosition.Get(); }
    TextMesh3D* DoorTitle() const { return _doorTitle.Get(); }

    std::string_view TypeName() const override { return "BinaryDoor"; }
    static void Register(DataRegistry& registry);

private:
    int _popularityValue = 0;
    Ref<Node> _goodDoorModel;
    Ref<Node> _badDoorModel;
    Ref<Node> _mysteryDoorModel;
    Ref<ParticleSystem> _goodEffect;
    Ref<ParticleSystem> _badEffect;
    Ref<Collider> _trigger;
    Ref<Node> _itemPosition;
    Ref<TextMesh3D> _doorTitle;
    BinaryDoorType _doorType = BinaryDoorType::Good;
};

} // namespace encore
