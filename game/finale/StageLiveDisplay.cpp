/*
 * Keeps a stage screen dark until the performer is in position, then reveals its picture. Creation
 * sets the dark state, and the bus event starts a delay that ends in Show.
 */
#include "game/finale/StageLiveDisplay.h"

#include "engine/data/DataRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/InGameEvents.h"

namespace encore {

void StageLiveDisplay::Register(DataRegistry& r) {
    r.Component<StageLiveDisplay>("StageLiveDisplay")
        .Field("_panelMesh", &StageLiveDisplay::_panelMesh)
        .Field("_displaySprite", &StageLiveDisplay::_displaySprite)
        .Field("_charIcon", &StageLiveDisplay::_charIcon);
}

void StageLiveDisplay::OnCreate() {
    InGameEvents::Subscribe(this);
    // Show leaves this colour alone, so the panel stays black behind the picture.
    if (MeshRenderer* panel = _panelMesh.Get()) panel->GetMaterial().SetColor(Color{0.0f, 0.0f, 0.0f, 1.0f});
    if (Node* picture = _displaySprite.Get()) picture->SetActive(false);
}

void StageLiveDisplay::Show() {
    if (Node* picture = _displaySprite.Get()) picture->SetActive(true);
}

void StageLiveDisplay::OnDestroy() { InGameEvents::Dispose(this); }

void StageLiveDisplay::OnTriggerEvent(GameEventType eventType) {
    // The picture appears 0.8 s after the event, and a null picture node makes Show do nothing.
    if (eventType == GameEventType::ReachStageFinishPos) ComponentExtensions::ExecWithDelay(*this, 0.8f, [this] { Show(); });
}

} // namespace encore
