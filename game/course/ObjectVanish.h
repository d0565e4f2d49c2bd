// Fades a node out: after a delay, every mesh renderer on the node and its active descendants
// switches to the fade mode and tweens its colour's alpha to zero; optionally the node is then
// destroyed (switched off for reuse when a template pool spawned it). The renderers' own
// materials are made when the node is built, with room for the fade's settings, so a fade in a
// running level reaches no heap.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <string_view>
#include <vector>

namespace encore {

class DataRegistry;
class MeshRenderer;

class ObjectVanish final : public Component {
public:
    /// Starts the fade: waits `delay` seconds, fades over `duration` seconds, and destroys the
    /// node at the end when `destroy` is set. A node without mesh renderers is never destroyed.
    void Vanish(float duration, float delay, bool destroy);

    std::string_view TypeName() const override { return "ObjectVanish"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;

private:
    Routine Fade(float duration, float delay, bool destroy);

    std::vector<MeshRenderer*> _renderers; // the fade's renderers, kept for the next fade
};

} // namespace encore
