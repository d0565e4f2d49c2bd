// The window on screen during a run: the level caption, the coin counter that grows with every
// pick, and the pop-ups that fly from the character (popularity gained or lost) and from a picked
// diamond to the coin icon. Its node carries the tag "PlayingWindow".
#pragma once

#include <cstddef>

#include "engine/data/TemplateRef.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/TextLabel.h"
#include "game/core/GameEventType.h"
#include "game/character/IPopularityPopup.h"
#include "game/core/IEventSubscribable.h"
#include "game/course/ICoinPickPopup.h"
#include "game/ui/StoredCoinArea.h"

#include <string_view>
#include <vector>

namespace encore {

class Button;
class Camera;
class DataRegistry;
class Node;
class RectTransform;
class StackPointText;

class PlayingWindowHandler final : public Component,
                                   public IPopularityPopup,
                                   public ICoinPickPopup,
                                   public IEventSubscribable<GameEventType> {
public:
    /// Pop-ups of each kind (points gained, points lost, coin arrival) ready in the template
    /// pool once the window is built.
    static constexpr std::size_t kReadyPopups = 4;

    /// Canvas units a pop-up starts beyond the last one of its kind still flying.
    static constexpr float kPopupStackStep = 110.0f;

    /// Shows a popularity gain (isGain) or loss of `point` flying from the character. A loss of
    /// the same amount as the loss pop-up still flying adds to it (a drain counts up in one
    /// pop-up); any other pop-up starts at least a step beyond the last one of its kind still
    /// flying (above it for gains, below for losses), so none covers another.
    void ShowStackPointUI(int point, bool isGain) override;
    /// Flies a coin image from a picked diamond (world position) to the coin counter.
    void ShowCoinCorrectUI(const Vec3& coinWorldPos) override;
    /// Reload button: ReloadMainScene().
    void OnClickReloadButton();

    /// The playing window's coin counter.
    StoredCoinArea* GetStoredCoinArea() const { return _storedCoinArea.Get(); }
    /// The level caption label.
    TextLabel* NowLevelText() const { return _nowLevelText.Get(); }

    /// Converts a world point to a local point of the window's canvas rectangle, through the
    /// main camera's projection (the interface camera is the screen overlay).
    Vec2 WorldToCanvasPoint(const Vec3& world) const;

    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "PlayingWindowHandler"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    /// Parent of the pop-ups: the window itself in creative builds, else the safe area.
    Node* PopupParent() const;

    Ref<TextLabel> _nowLevelText;
    Ref<StoredCoinArea> _storedCoinArea;
    TemplateRef _gainPointTextTemplate;
    TemplateRef _losePointTextTemplate;
    TemplateRef _coinCorrectImageTemplate;
    /// The reload button (its click calls OnClickReloadButton); optional.
    Ref<Button> _reloadButton;
    Ref<Node> _gainPointUIPos;
    Ref<Node> _losePointUIPos;
    Ref<RectTransform> _canvasRect;
    Ref<Camera> _mainCam;
    Ref<Node> _uiCam;
    Ref<Node> _safeArea;
    std::vector<Ref<StackPointText>> _flyingGains;  ///< gain pop-ups shown lately, oldest first
    std::vector<Ref<StackPointText>> _flyingLosses; ///< loss pop-ups shown lately, oldest first
    int _lastLossPoint = 0;                         ///< amount of the last loss shown
};

} // namespace encore
