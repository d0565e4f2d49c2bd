/*
 * Shows the gift skin noted in the saved record and carries out the player's answer. Before the
 * window appears, the 3D preview is loaded with the gift and switched on; once it has appeared,
 * the confetti plays. The use button copies the gift into the current selection, and both buttons
 * end by reloading the main scene.
 */
#include "game/shop/SkinRewardWindowHandler.h"

#include "engine/data/DataRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "game/config/SaveDataManager.h"
#include "game/core/TagName.h"
#include "game/shop/SkinDisplay.h"
#include "game/ui/ButtonBinding.h"
#include "game/ui/MainSceneReload.h"

namespace encore {

void SkinRewardWindowHandler::Register(DataRegistry& registry) {
    registry.Component<SkinRewardWindowHandler>("SkinRewardWindowHandler")
        .Field("_skinDisplayRawImage", &SkinRewardWindowHandler::_skinDisplayRawImage)
        .Field("_confettiEffects", &SkinRewardWindowHandler::_confettiEffects)
        .Field("_useButton", &SkinRewardWindowHandler::_useButton)
        .Field("_notUseButton", &SkinRewardWindowHandler::_notUseButton);
}

void SkinRewardWindowHandler::OnCreate() {
    // The preview is found by tag, once. If it is absent, WindowWillAppear returns early, while
    // the buttons still work.
    if (Node* display = Runtime::Get().FindWithTag(TagName::SkinDisplay)) _skinDisplay = display->GetComponent<SkinDisplay>();
    BindButton(_useButton.Get(), *this, &SkinRewardWindowHandler::OnClickUseButton);
    BindButton(_notUseButton.Get(), *this, &SkinRewardWindowHandler::OnClickNotUseButton);
}

void SkinRewardWindowHandler::WindowWillAppear() {
    SkinDisplay* display = _skinDisplay.Get();
    if (!display) return;
    if (RawImage* image = _skinDisplayRawImage.Get()) image->SetTexture(display->RenderTextureName());
    // The preview shows the gift.
    if (SaveDataManager* save = SaveDataManager::Instance()) {
        display->ShowSkin(SkinType::Barbell, save->Data().NextBarbellSkinRarityInGiftProgress,
                          save->Data().NextBarbellSkinIndexInGiftProgress);
    }
    // The skin is loaded before rendering is switched on, and the zero duration puts the focus on
    // the guitar without a visible move.
    display->SetFocus(SkinType::Barbell, 0.0f);
    display->SetRender(true);
}

void SkinRewardWindowHandler::WindowDidAppear() {
    for (const Ref<ParticleSystem>& confetti : _confettiEffects) {
        if (ParticleSystem* effect = confetti.Get()) effect->Play();
    }
}

void SkinRewardWindowHandler::OnClickUseButton() {
    if (SaveDataManager* save = SaveDataManager::Instance()) {
        SaveData& data = save->Data();
        // Rarity and index are copied together, since an index names a skin only within its own
        // rarity. The copy comes before the reload, which saves the record.
        data.CurrentBarbellSkinRarity = data.NextBarbellSkinRarityInGiftProgress;
        data.CurrentBarbellSkinIndex = data.NextBarbellSkinIndexInGiftProgress;
    }
    ShowInterstitial();
}

void SkinRewardWindowHandler::OnClickNotUseButton() { ShowInterstitial(); }

void SkinRewardWindowHandler::ShowInterstitial() { ReloadMainScene(); }

} // namespace encore
