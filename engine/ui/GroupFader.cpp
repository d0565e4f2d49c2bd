/*
 * Combines the faders on a node and its ancestors into one effect by walking up the parent chain.
 */
#include "engine/ui/GroupFader.h"

#include "engine/math/Math.h"
#include "engine/scene/Node.h"

#include <vector>

namespace encore {

void GroupFader::SetAlpha(float alpha) { _alpha = math::Clamp01(alpha); }

GroupFader::Effect GroupFader::EffectOn(const Node& node) {
    Effect e;
    for (const Node* n = &node; n; n = n->Parent()) {
        for (std::size_t i = 0; i < n->ComponentCount(); ++i) {
            auto* f = dynamic_cast<GroupFader*>(n->ComponentAt(i));
            // Disabled or destroyed faders count as absent; two live ones at alpha 0.5 give 0.25,
            // and one switch off turns the result off.
            if (!f || f->IsDestroyed() || !f->Enabled()) continue;
            e.alpha *= f->_alpha;
            e.interactable = e.interactable && f->_interactable;
            e.blocksPointerHits = e.blocksPointerHits && f->_blocksPointerHits;
        }
    }
    return e;
}

} // namespace encore
