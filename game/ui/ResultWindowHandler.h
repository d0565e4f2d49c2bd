// The window that ends a cleared run: pays the run's coins times the bonus multiplier into the
// saved balance, shows the level caption and the new balance, and offers the next level. Its node
// carries the tag "ResultWindow", by which the stage dive finds it.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/AdsEventType.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/finale/IEndGamePayout.h"
#include "game/ui/IWindowLifecycle.h"

#include <cstdint>
#include <string_view>
#include <string>
#include <vector>

namespace encore {

class DataRegistry;
class FunctionalButton;
class GroupFader;
class Node;
class ParticleSystem;
class StoredCoinArea;
class TextLabel;
class UIManager;

class ResultWindowHandler final : public Component,
                                  public IEndGamePayout,
                                  public IEventSubscribable<GameEventType>,
                                  public IEventSubscribable<AdsEventType>,
                                  public IWindowLifecycle {
public:
    /// Seconds between two bursts of the confetti routine.
    static constexpr float kConfettiInterval = 4.0f;

    /// The payout at the end of the dive: StoredCoin += coinMultiplier x picked coins (at least
    /// one coin), saturating at the 32-bit limits, then the record is saved at once. The window
    /// says what the run earned ("26 × 5 = 130") and its counter shows the balance before the
    /// payout, counting up to the new one once the window appears (display only).
    void OnFinishedEndGame(int coinMultiplier) override;
    /// The earned line for `coins` picked, `multiplier` and `paid` coins: "26 × 5 = 130".
    static std::string EarnedLine(std::int32_t coins, std::int32_t multiplier, std::int32_t paid);
    /// Coins the last payout added to the balance (0 before any).
    std::int32_t PaidCoins() const { return _paidCoins; }
    /// Next-level button: ReloadMainScene().
    void OnClickNormalCoinButton();

    /// `balance + multiplier x count` in 64 bits, clamped to the 32-bit signed range.
    static std::int32_t SaturatedPayout(std::int32_t balance, std::int32_t multiplier, std::int32_t count);

    /// Coins (and diamonds) picked in this run.
    int PickedCoinCount() const { return _pickedCoinCount; }
    /// The multiplier of the last payout (1 before any).
    int CoinMultiplierInEndGame() const { return _coinMultiplierInEndGame; }
    /// Plays every confetti effect, waits 4 s and repeats while the window lives.
    Routine ConfettiRoutine();

    void WindowWillAppear() override;
    void WindowDidAppear() override;
    void WindowWillDisappear() override {}
    void WindowDidDisappear() override {}

    void OnTriggerEvent(GameEventType eventType) override;
    void OnTriggerEvent(AdsEventType) override {}

    std::string_view TypeName() const override { return "ResultWindowHandler"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Ref<StoredCoinArea> _storedCoinArea;
    Ref<TextLabel> _clearLevelText;
    std::vector<Ref<ParticleSystem>> _confettiEffects;
    Ref<FunctionalButton> _nextLevelButtonPrototype;
    Ref<Node> _noThanksButton;
    Ref<GroupFader> _windowCanvasGroup;
    Ref<UIManager> _uiManager;
    std::int32_t _pickedCoinCount = 0;
    std::int32_t _coinMultiplierInEndGame = 1;
    Ref<TextLabel> _earnedText;   ///< "26 × 5 = 130"
    float _countUpDelay = 0.35f;  ///< seconds after the window starts to appear
    float _countUpSeconds = 1.0f; ///< seconds the balance takes to count up
    std::int32_t _balanceBefore = 0;
    std::int32_t _paidCoins = 0;
    bool _paidOut = false;
    RoutineHandle _confetti;
};

} // namespace encore
