#include "game/shop/SkinDisplay.h"

#include "engine/data/DataRegistry.h"
#include "game/character/SkinLook.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/tween/NodeTweens.h"
#include "game/config/GameSetting.h"
#include "game/config/SkinSetting.h"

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
    // A root already turning keeps its one turn (a second would double its speed).
    if (!root || (type == SkinType::Char ? _charModelRotateTween : _barbellModelRotateTween).IsPlaying()) return;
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

void SkinDisplay::ShowSkin(SkinType type, SkinRarity rarity, int skinIndex) {
    Node* root = Root(type);
    if (!root || root->ChildCount() == 0) return;
    // One kind of skin at a time in the picture.
    if (Node* other = Root(type == SkinType::Char ? SkinType::Barbell : SkinType::Char)) other->SetActive(false);
    root->SetActive(true);
    HideAllSkins(type);
    // The models are the skins counted Common, Rare, Epic; a skin without a model of its own, or
    // one the settings do not list, is shown on the first model.
    SkinChoice choice{rarity, skinIndex};
    std::size_t shown = 0;
    const SkinInfo* skin = nullptr;
    if (GameSetting::IsLoaded()) {
        choice = ListedSkinOrFirst(GameSetting::Skin(), type, choice);
        const auto flat = static_cast<std::size_t>(FlatSkinIndex(GameSetting::Skin(), type, choice));
        if (flat < root->ChildCount()) shown = flat;
        skin = &GameSetting::Skin().Skins(type, choice.rarity)[static_cast<std::size_t>(choice.index)];
    } else if (skinIndex >= 0 && static_cast<std::size_t>(skinIndex) < root->ChildCount()) {
        shown = static_cast<std::size_t>(skinIndex);
    }
    Node* model = root->Child(shown);
    model->SetActive(true);
    // A guitar model holds one look per popularity phase: the preview shows the fullest, the last.
    if (type == SkinType::Barbell) {
        for (std::size_t i = 0; i < model->ChildCount(); ++i) model->Child(i)->SetActive(i + 1 == model->ChildCount());
    }
    if (skin) ApplySkinLook(*model, *skin);
    _shownSkin = {type, choice};
}

void SkinDisplay::SetFocus(SkinType type, float /*cameraTransitionDuration*/) { StartModelRotation(type); }

void SkinDisplay::SetRender(bool isEnabled) {
    if (Camera* camera = _renderCamera.Get()) camera->SetEnabled(isEnabled);
}

} // namespace encore
