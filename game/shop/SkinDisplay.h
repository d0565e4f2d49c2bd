// The 3D preview of the skin shop and the skin reward window: a camera on the node tagged
// "SkinDisplay" (or below it) renders the character and guitar models laid out under the node
// into a 512 x 512 texture that the windows show, while each model root turns slowly about Y.
#pragma once

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "game/character/SkinLook.h"
#include "game/config/SkinRarity.h"
#include "game/config/SkinType.h"

#include <string_view>
#include <utility>

namespace encore {

class DataRegistry;
class Node;

class SkinDisplay final : public Component {
public:
    /// Side of the preview texture, pixels.
    static constexpr int kTextureSize = 512;
    /// Seconds of one full turn of a model root.
    static constexpr float kTurnSeconds = 4.0f;

    /// Turns the type's model root a full 360 degrees about Y every 4 s, without end (a root
    /// already turning keeps its turn).
    void StartModelRotation(SkinType type);
    /// Rewinds the type's turn to its start and ends it.
    void StopModelRotation(SkinType type);
    /// Deactivates every model of the type.
    void HideAllSkins(SkinType type);
    /// Shows one skin, alone in the picture: the type's model of that skin (the models count the
    /// skins Common, Rare, Epic; the first model for a skin without one, and the first skin for a
    /// skin the settings do not list), in the skin's look; a guitar in its last phase look.
    void ShowSkin(SkinType type, SkinRarity rarity, int skinIndex);
    /// The skin ShowSkin showed last (its type, rarity and index after the fallback).
    std::pair<SkinType, SkinChoice> ShownSkin() const { return _shownSkin; }
    /// Starts the type's turn; the duration is unused.
    void SetFocus(SkinType type, float cameraTransitionDuration);
    /// Switches the preview camera on or off.
    void SetRender(bool isEnabled);

    /// The preview target made on creation.
    const RenderTexturePtr& RenderTexture() const { return _renderTexture; }
    /// The GL texture name of the preview for a raw image; 0 without a renderer.
    unsigned RenderTextureName() const;
    /// The preview camera (the first camera on the node or below it).
    Camera* RenderCamera() const { return _renderCamera.Get(); }
    /// The running turn of a model root (empty when stopped).
    Tween RotateTween(SkinType type) const { return type == SkinType::Char ? _charModelRotateTween : _barbellModelRotateTween; }

    std::string_view TypeName() const override { return "SkinDisplay"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;

private:
    Node* Root(SkinType type) const;

    Ref<Node> _charModels;
    Ref<Node> _barbellRoot;
    std::pair<SkinType, SkinChoice> _shownSkin{SkinType::Barbell, SkinChoice{}};
    RenderTexturePtr _renderTexture;
    Ref<Camera> _renderCamera;
    Tween _charModelRotateTween;
    Tween _barbellModelRotateTween;
};

} // namespace encore
