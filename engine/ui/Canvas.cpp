/*
 * Registers each canvas with UiSystem on creation, unregisters it on destruction, and recognises a
 * root by walking up its ancestors.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/Node.h"
#include "engine/ui/UiSystem.h"

namespace encore {

bool Canvas::IsRoot() const {
    for (const Node* n = GetNode().Parent(); n; n = n->Parent()) {
        if (n->GetComponent<Canvas>()) return false;
    }
    return true;
}

void Canvas::OnCreate() {
    if (Runtime* rt = Runtime::Current()) rt->GetService<UiSystem>().RegisterCanvas(*this);
}

void Canvas::OnDestroy() {
    if (Runtime* rt = Runtime::Current()) {
        // A null service leaves nothing to unregister from.
        if (auto* ui = rt->FindService<UiSystem>()) ui->UnregisterCanvas(*this);
    }
}

} // namespace encore
