#include "game/shop/SkinDisplay.h"

#include "engine/data/DataRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/tween/NodeTweens.h"

#include <memory>

namespace encore {

void SkinDisplay::Register(DataRegistry& registry) {
    registry.Component<SkinDisplay>("SkinDisplay")
        .Field("_charModels", &SkinDisplay::_charModels)
        .Field("_barbellRoot", &SkinDisplay::_barbellRoot);
}

void SkinDisplay::OnCreate() {
    _renderCamera = GetNode().GetComponentInChildren<Camera>(true);
    _renderTexture = std::make_shared<encore::RenderTexture>(kTextureSize, kTextureSize, 24);
    if (Camera* camera = _renderCamera.Get()) camera->targetTexture = _renderTexture;
    StartModelRotation(SkinType::Barbell);
}

Node* SkinDisplay::Root(SkinType type) const { return type == SkinType::Char ? _charModels.Get() : _barbellRoot.Get(); }

unsigned SkinDisplay::RenderTextureName() const {
    Renderer* renderer = Runtime::Get().FindService<Renderer>();
    return renderer && renderer->Ready() && _renderTexture ? renderer->TextureName(*_renderTexture) : 0u;
}

void SkinDisplay::StartModelRotation(SkinType type) {
    Node* root = Root(type);
    if (!root) return;
    const Tween turn = TweenRotate(*root, root->EulerAngles() + Vec3{0.0f, 360.0f, 0.0f}, kTurnSeconds, RotateMode::FullWay)
                           .SetEase(Ease::Linear)
                           .SetLoops(-1, LoopType::Restart);
    (type == SkinType::Char ? _charModelRotateTween : _barbellModelRotateTween) = turn;
}

void SkinDisplay::StopModelRotation(SkinType type) {
    Tween& turn = type == SkinType::Char ? _charModelRotateTween : _barbellModelRotateTween;
    if (turn.Empty()) return;
    turn.Rewind();
    turn.Kill();
    turn = Tween{};
}

void SkinDisplay::HideAllSkins(SkinType type) {
    Node* root = Root(type);
    if (!root) return;
    for (std::size_t i = 0; i < root->ChildCount(); ++i) root->Child(i)->SetActive(false);
}

void SkinDisplay::ShowSkin(SkinType type, SkinRarity /*rarity*/, int skinIndex) {
    if (type != SkinType::Char) return;
    Node* root = _charModels.Get();
    if (!root || skinIndex < 0 || static_cast<std::size_t>(skinIndex) >= root->ChildCount()) return;
    root->Child(static_cast<std::size_t>(skinIndex))->SetActive(true);
}

void SkinDisplay::SetFocus(SkinType type, float /*cameraTransitionDuration*/) { StartModelRotation(type); }

void SkinDisplay::SetRender(bool isEnabled) {
    if (Camera* camera = _renderCamera.Get()) camera->SetEnabled(isEnabled);
}

} // namespace encore
