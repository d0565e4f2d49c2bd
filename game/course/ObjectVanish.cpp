#include "game/course/ObjectVanish.h"

#include "engine/data/DataRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/scene/Node.h"
#include "engine/tween/ValueTweens.h"
#include "game/core/MaterialExtensions.h"
#include "game/core/RenderMode.h"

#include <vector>

namespace encore {

void ObjectVanish::Register(DataRegistry& registry) { registry.Component<ObjectVanish>("ObjectVanish"); }

void ObjectVanish::Vanish(float duration, float delay, bool destroy) { StartRoutine(*this, Fade(duration, delay, destroy)); }

Routine ObjectVanish::Fade(float duration, float delay, bool destroy) {
    co_await WaitForSeconds(delay);
    Node& node = GetNode();
    const std::vector<MeshRenderer*> renderers = node.GetComponentsInChildren<MeshRenderer>();
    Ref<Node> target(&node);
    for (MeshRenderer* renderer : renderers) {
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
                if (Node* n = target.Get()) Destroy(n);
            });
        }
    }
}

} // namespace encore
