/*
 * Counts the coins picked in a run, pays them into the saved balance and presents the result.
 * CoinPicked events raise the count, and OnFinishedEndGame turns it into a payout, remembering the
 * old balance and the amount paid. WindowWillAppear replays those two numbers as a count-up, so
 * the payout has to come before the window appears. The saved balance is already final by then,
 * and the animation changes only what is displayed.
 */
#include "game/ui/ResultWindowHandler.h"

#include "engine/data/DataRegistry.h"
#include "engine/platform/Localization.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/TextLabel.h"
#include "game/config/SaveDataManager.h"
#include "game/core/InGameEvents.h"
#include "game/ui/FunctionalButton.h"
#include "game/ui/MainSceneReload.h"
#include "game/ui/StoredCoinArea.h"
#include "game/ui/UIManager.h"

#include <algorithm>
#include <limits>
#include <string>

namespace encore {

void ResultWindowHandler::Register(DataRegistry& registry) {
    registry.Component<ResultWindowHandler>("ResultWindowHandler")
        .Field("_storedCoinArea", &ResultWindowHandler::_storedCoinArea)
        .Field("_clearLevelText", &ResultWindowHandler::_clearLevelText)
        .Field("_confettiEffects", &ResultWindowHandler::_confettiEffects)
        .Field("_nextLevelButtonPrototype", &ResultWindowHandler::_nextLevelButtonPrototype)
        .Field("_noThanksButton", &ResultWindowHandler::_noThanksButton)
        .Field("_earnedText", &ResultWindowHandler::_earnedText)
        .Field("_countUpDelay", &ResultWindowHandler::_countUpDelay)
        .Field("_countUpSeconds", &ResultWindowHandler::_countUpSeconds);
}

std::int32_t ResultWindowHandler::SaturatedPayout(std::int32_t balance, std::int32_t multiplier, std::int32_t count) {
    // Widening one factor before the multiplication keeps the product from overflowing: 100000 x
    // 30000 is 3000000000, beyond the 32-bit limit of 2147483647, to which the next line clamps
    // it.
    const std::int64_t total = static_cast<std::int64_t>(balance) + static_cast<std::int64_t>(multiplier) * count;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

void ResultWindowHandler::OnCreate() {
    InGameEvents::Subscribe(this);
    _windowCanvasGroup = GetNode().GetComponentInParent<GroupFader>();
    _uiManager = GetNode().GetComponentInParent<UIManager>();
    if (Node* noThanks = _noThanksButton.Get()) noThanks->SetActive(false);
    if (FunctionalButton* next = _nextLevelButtonPrototype.Get()) {
        if (Button* button = next->GetNode().GetComponent<Button>()) {
            // The button may outlive this window, so the handler holds a Ref and checks it on each
            // click.
            Ref<ResultWindowHandler> self(this);
            button->OnClick().Add([self] {
                if (self) self->OnClickNormalCoinButton();
            });
        }
    }
}

void ResultWindowHandler::OnStart() {
    if (TextLabel* caption = _clearLevelText.Get()) {
        // Without a save manager the caption falls back to level 1.
        const int level = SaveDataManager::Instance() ? SaveDataManager::Instance()->Data().LevelNumber() : 1;
        caption->SetText(Runtime::Get().GetService<Localization>().Translate("Generic/Level") + " " + std::to_string(level));
    }
}

void ResultWindowHandler::OnDestroy() { InGameEvents::Dispose(this); }

void ResultWindowHandler::OnTriggerEvent(GameEventType eventType) {
    // Stops counting at the 32-bit maximum, since signed overflow is undefined.
    if (eventType == GameEventType::CoinPicked && _pickedCoinCount < std::numeric_limits<std::int32_t>::max()) ++_pickedCoinCount;
}

std::string ResultWindowHandler::EarnedLine(std::int32_t coins, std::int32_t multiplier, std::int32_t paid) {
    return std::to_string(coins) + " \u00d7 " + std::to_string(multiplier) + " = " + std::to_string(paid);
}

void ResultWindowHandler::OnFinishedEndGame(int coinMultiplier) {
    // A run without a pick is paid as if one coin had been picked: a multiplier of 5 pays 5. The
    // raised count also shows in the earned line and in PickedCoinCount().
    if (_pickedCoinCount == 0) _pickedCoinCount = 1;
    _coinMultiplierInEndGame = coinMultiplier;
    if (SaveDataManager* save = SaveDataManager::Instance()) {
        SaveData& data = save->Data();
        // Must be read before the next line overwrites the balance. Call this method once per run,
        // as each call adds a payout to whatever balance it finds.
        _balanceBefore = data.StoredCoin;
        data.StoredCoin = SaturatedPayout(data.StoredCoin, coinMultiplier, _pickedCoinCount);
        // Measures what was really added instead of repeating the product. From a balance of
        // 2147483600, 26 x 5 reaches the limit after 47 coins, so 47 is recorded and the count-up
        // ends on the saved balance.
        _paidCoins = static_cast<std::int32_t>(static_cast<std::int64_t>(data.StoredCoin) - _balanceBefore);
        _paidOut = true;
        // The payout reaches storage at once, not only at the next reload.
        save->Save();
    }
    if (TextLabel* earned = _earnedText.Get()) earned->SetText(EarnedLine(_pickedCoinCount, coinMultiplier, _paidCoins));
    // Shows the balance before the payout, so the later count-up has its starting point; without a
    // save manager it shows 0.
    if (StoredCoinArea* coins = _storedCoinArea.Get()) coins->Show(_paidOut ? _balanceBefore : 0);
}

void ResultWindowHandler::WindowWillAppear() {
    // The counter climbs from the old balance to the saved one while the window comes in.
    if (StoredCoinArea* coins = _storedCoinArea.Get(); coins && _paidOut) {
        // Resets the counter first, so a window that appears again starts from the old balance:
        // 200 shown, then 130 added, ends at 330.
        coins->Show(_balanceBefore);
        coins->IncrementalAnimation(_paidCoins, _countUpSeconds, _countUpDelay);
    }
    // The celebration starts with the window.
    if (!IsRoutineRunning(_confetti)) _confetti = StartRoutine(*this, ConfettiRoutine());
}

void ResultWindowHandler::WindowDidAppear() {
    if (FunctionalButton* next = _nextLevelButtonPrototype.Get()) next->StartAnimation();
}

Routine ResultWindowHandler::ConfettiRoutine() {
    for (;;) {
        for (const Ref<ParticleSystem>& effect : _confettiEffects) {
            if (ParticleSystem* p = effect.Get()) p->Play();
        }
        // Outside the inner loop, so the effects burst together. This wait is also the only point
        // where the endless loop gives control back.
        co_await WaitForSeconds(kConfettiInterval);
    }
}

void ResultWindowHandler::OnClickNormalCoinButton() { ReloadMainScene(); }

} // namespace encore
