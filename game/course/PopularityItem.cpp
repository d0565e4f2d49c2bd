/*
 * Gives both kinds of pick-up the same idle motion and the same reaction to being picked. OnStart
 * puts two endless tweens on the model and keeps their handles, through which OnPicked later kills
 * them. The subclasses add only a type name and a registration; the sound follows the node's tag,
 * not the class.
 */
#include "game/course/PopularityItem.h"

#include "engine/data/DataRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "game/audio/GameSounds.h"
#include "game/core/TagName.h"
#include "game/device/Vibration.h"

namespace encore {

// T only selects the component type being registered; the fields are private members of the base,
// which is why the binding is done by a member of the base.
template <class T>
void PopularityItem::RegisterItem(DataRegistry& registry, const char* name) {
    registry.Component<T>(name)
        .Field("_itemModel", &PopularityItem::_itemModel)
        .Field("_idleEffect", &PopularityItem::_idleEffect)
        .Field("_popularityValue", &PopularityItem::_popularityValue);
}

void GoodItem::Register(DataRegistry& registry) { RegisterItem<GoodItem>(registry, "GoodItem"); }
void BadItem::Register(DataRegistry& registry) { RegisterItem<BadItem>(registry, "BadItem"); }

void PopularityItem::OnStart() {
    Node* model = _itemModel.Get();
    if (!model) return;
    const Vec3 spinTo = GetNode().LocalEulerAngles() + Vec3(0.0f, 360.0f, 0.0f);
    _rotateTween = TweenLocalRotate(*model, spinTo, kSpinSeconds, RotateMode::FullWay)
                       .SetEase(Ease::Linear)
                       .SetLoops(-1, LoopType::Restart);
    // A model at local height 0.5 floats between 0.5 and 0.8, taking 2 seconds each way.
    _moveYTween = TweenLocalMoveY(*model, model->LocalPosition().y + kFloatHeight, kFloatSeconds)
                      .SetEase(Ease::InOutQuad)
                      .SetLoops(-1, LoopType::Yoyo);
}

void PopularityItem::OnPicked() {
    // Both tweens loop without end, so they have to be killed here rather than left to finish.
    _rotateTween.Kill(false);
    _moveYTween.Kill(false);
    if (Node* model = _itemModel.Get()) model->SetActive(false);
    if (ParticleSystem* effect = _idleEffect.Get()) effect->Stop();
    // A picked item is spent: leaving and entering its volume again changes nothing.
    if (Collider* trigger = GetNode().GetComponent<Collider>()) trigger->SetEnabled(false);
    Vibration::Play(HapticFeedback::MediumImpact);
    GameSounds::Play(GetNode().CompareTag(TagName::BadItem) ? SoundEffect::ItemBad : SoundEffect::ItemGood);
}

} // namespace encore
