/*
 * Ties the window's button to the UIManager above it: creation finds the manager and binds the
 * click, and a click asks that manager to show the debug menu, while the event subscription made
 * on creation is given back on destruction.
 */
#include "game/ui/DebugButtonWindowHandler.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/InGameEvents.h"
#include "game/ui/ButtonBinding.h"
#include "game/ui/UIManager.h"

namespace encore {

void DebugButtonWindowHandler::Register(DataRegistry& registry) {
    registry.Component<DebugButtonWindowHandler>("DebugButtonWindowHandler")
        .Field("_debugMenuButton", &DebugButtonWindowHandler::_debugMenuButton)
        .Field("_debugButtonImage", &DebugButtonWindowHandler::_debugButtonImage);
}

void DebugButtonWindowHandler::OnCreate() {
    InGameEvents::Subscribe(this);
    // Looked up once; if no manager is found, a click only plays the press sound.
    _uiManager = GetNode().GetComponentInParent<UIManager>();
    BindButton(_debugMenuButton.Get(), *this, &DebugButtonWindowHandler::OnClickDebugMenuButton);
}

void DebugButtonWindowHandler::OnDestroy() { InGameEvents::Dispose(this); }

void DebugButtonWindowHandler::OnClickDebugMenuButton() {
    if (UIManager* manager = _uiManager.Get()) manager->SetWindowVisible(WindowType::DebugMenu, true, 0.0f, 0.0f);
}

} // namespace encore
