#include "game/course/ObjectVanish.h"

#include "engine/data/DataRegistry.h"
#include "engine/data/TemplatePool.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/tween/ValueTweens.h"
#include "game/core/MaterialExtensions.h"
#include "game/core/RenderMode.h"

#include <vector>

namespace encore {

void ObjectVanish::Register(DataRegistry& registry) { registry.Component<ObjectVanish>("ObjectVanish"); }

void ObjectVanish::OnCreate() {
    // Each renderer gets its own material now, shaped once for the fade and put back as built:
    // it looks the same, and the fade later only changes values in place.
    GetNode().GetComponentsInChildren(_renderers, true);
    for (MeshRenderer* renderer : _renderers) {
        MaterialExtensions::ChangeRenderMode(renderer->GetMaterial(), RenderMode::Fade);
        renderer->RestoreMaterial();
    }
    _renderers.clear();
}

void ObjectVanish::Vanish(float duration, float delay, bool destroy) { StartRoutine(*this, Fade(duration, delay, destroy)); }

Routine ObjectVanish::Fade(float duration, float delay, bool destroy) {
    co_await WaitForSeconds(delay);
    Node& node = GetNode();
    _renderers.clear();
    node.GetComponentsInChildren(_renderers);
    Ref<Node> target(&node);
    for (MeshRenderer* renderer : _renderers) {
        Material& material = renderer->GetMaterial();
        MaterialExtensions::ChangeRenderMode(material, RenderMode::Fade);
        Ref<MeshRenderer> owner(renderer);
        Tween fade = TweenTo<float>(
            [owner] { return owner ? owner->GetMaterial().GetColor().a : 0.0f; },
            [owner](float alpha) {
                if (!owner) return;
                Color c = owner->GetMaterial().GetColor();
                c.a = alpha;
                owner->GetMaterial().SetColor(c);
            },
            0.0f, duration);
        fade.SetEase(Ease::Linear).SetTarget(*renderer);
        if (destroy) {
            fade.OnComplete([target] {
                // A pooled instance is switched off for reuse; anything else is removed.
                if (Node* n = target.Get()) Runtime::Get().GetService<TemplatePool>().Release(*n);
            });
        }
    }
    _renderers.clear();
}

} // namespace encore
