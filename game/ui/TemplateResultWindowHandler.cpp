/*
 * Counts the coins picked during play and presents the cleared level. CoinPicked events raise a
 * running total, which LevelClear pays into the saved balance; the entrance does not depend on
 * that payment. OnStart hides the title and the next-level button, then Appear brings them in with
 * confetti, and the button reloads the main scene.
 */
#include "game/ui/TemplateResultWindowHandler.h"

#include "engine/data/DataRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/config/SaveDataManager.h"
#include "game/core/InGameEvents.h"
#include "game/ui/MainSceneReload.h"
#include "game/ui/ResultWindowHandler.h"
#include "game/ui/TemplateWindowHeader.h"
#include "game/ui/UiTweens.h"
#include "game/ui/ZimRoundedButton.h"

#include <limits>
#include <string>

namespace encore {

void TemplateResultWindowHandler::Register(DataRegistry& registry) {
    registry.Component<TemplateResultWindowHandler>("TemplateResultWindowHandler")
        .Field("_headerImageRect", &TemplateResultWindowHandler::_headerImageRect)
        .Field("_titleImage", &TemplateResultWindowHandler::_titleImage)
        .Field("_clearLevelText", &TemplateResultWindowHandler::_clearLevelText)
        .Field("_nextLevelButton", &TemplateResultWindowHandler::_nextLevelButton)
        .Field("_confettiEffects", &TemplateResultWindowHandler::_confettiEffects);
}

void TemplateResultWindowHandler::OnCreate() {
    InGameEvents::Subscribe(this);
    // The faders are not registered fields but are taken from the title's and button's own nodes.
    // If a node has none, its fade is skipped.
    if (Image* title = _titleImage.Get()) _titleImageCanvasGroup = title->GetNode().GetComponent<GroupFader>();
    if (ZimRoundedButton* next = _nextLevelButton.Get()) {
        _nextLevelButtonCanvasGroup = next->GetNode().GetComponent<GroupFader>();
        if (Button* button = next->GetNode().GetComponent<Button>()) {
            // The listener holds a Ref, so a click that comes after this component is gone does
            // nothing.
            Ref<TemplateResultWindowHandler> self(this);
            button->OnClick().Add([self] {
                if (self) self->OnClickNextLevelButton();
            });
        }
    }
    if (TextLabel* caption = _clearLevelText.Get()) {
        // Read once at creation, so a later change of the saved level does not alter the caption.
        // Without a save manager it reads "LEVEL1".
        const int level = SaveDataManager::Instance() ? SaveDataManager::Instance()->Data().LevelNumber() : 1;
        caption->SetText("LEVEL" + std::to_string(level));
    }
}

void TemplateResultWindowHandler::OnStart() {
    if (RectTransform* header = _headerImageRect.Get()) TemplateWindowHeader::Raise(*header);
    if (Image* title = _titleImage.Get()) title->GetNode().SetLocalScale(Vec3{0.0f});
    if (GroupFader* group = _titleImageCanvasGroup.Get()) group->SetAlpha(0.0f);
    if (GroupFader* group = _nextLevelButtonCanvasGroup.Get()) group->SetAlpha(0.0f);
}

void TemplateResultWindowHandler::OnDestroy() { InGameEvents::Dispose(this); }

void TemplateResultWindowHandler::OnTriggerEvent(GameEventType eventType) {
    // Each event counts as one coin, and the total stops at the 32-bit maximum because a further
    // increment would overflow.
    if (eventType == GameEventType::CoinPicked && _totalRewardCoin < std::numeric_limits<std::int32_t>::max()) ++_totalRewardCoin;
}

void TemplateResultWindowHandler::LevelClear() {
    if (SaveDataManager* save = SaveDataManager::Instance()) {
        SaveData& data = save->Data();
        // Writes into the manager's own record through the reference. The total is not reset
        // afterwards, so a second call would pay the same coins again.
        data.StoredCoin = ResultWindowHandler::SaturatedPayout(data.StoredCoin, 1, _totalRewardCoin);
    }
}

void TemplateResultWindowHandler::WindowWillAppear() { StartRoutine(*this, Appear()); }

Routine TemplateResultWindowHandler::Appear() {
    if (RectTransform* header = _headerImageRect.Get()) TemplateWindowHeader::Drop(*header);
    co_await WaitForSeconds(0.3);
    // The scale takes 0.4 s and the fade 0.3 s, so the title is fully opaque while its overshoot
    // settles.
    if (Image* title = _titleImage.Get()) TweenScale(title->GetNode(), 1.0f, 0.4f).SetEase(Ease::OutBack);
    if (GroupFader* group = _titleImageCanvasGroup.Get()) TweenGroupAlpha(*group, 1.0f, 0.3f).SetEase(Ease::Linear);
    for (const Ref<ParticleSystem>& effect : _confettiEffects) {
        if (ParticleSystem* p = effect.Get()) p->Play();
    }
    if (GroupFader* group = _nextLevelButtonCanvasGroup.Get()) {
        Ref<ZimRoundedButton> next = _nextLevelButton;
        // The button's own animation waits for the end of its fade, 0.3 + 0.4 = 0.7 s after the
        // routine starts. Without a fader neither of them runs. The callback captures a Ref to the
        // button, which may be gone by then.
        TweenGroupAlpha(*group, 1.0f, 0.4f).SetEase(Ease::Linear).OnComplete([next] {
            if (next) next->StartAnimation();
        });
    }
}

void TemplateResultWindowHandler::OnClickNextLevelButton() { ReloadMainScene(); }

} // namespace encore
