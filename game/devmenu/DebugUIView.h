// The user-interface page of the developer menu: one switch per part of the game's screens
// (settings button, coin counters, level text, upgrades, skin shop, steering hint, onboarding
// texts, failure and result windows) under a master switch. A part shows exactly when its
// switch and the master switch are on; with the master off the other switches are greyed out
// and keep their states. Three switches only store their flag (pop-up points, praise, flying coin).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/DebugEventType.h"
#include "game/core/IEventSubscribable.h"

#include <string_view>
#include <vector>

namespace encore {

class Button;
class DataRegistry;
class Node;
class Toggle;

class DebugUIView final : public Component, public IEventSubscribable<DebugEventType> {
public:
    /// Seconds after the first frame before a view of a fresh scene applies the edited values.
    static constexpr float kStartSyncDelay = 0.3f;

    void OnSettingsToggleChanged(bool isOn);
    void OnCoinToggleChanged(bool isOn);
    void OnCurrentLevelToggleChanged(bool isOn);
    void OnUpgradesToggleChanged(bool isOn);
    void OnSkinShopToggleChanged(bool isOn);
    void OnNavToggleChanged(bool isOn);
    void OnOnboardingToggleChanged(bool isOn);
    void OnStackPointToggleChanged(bool isOn);
    void OnPraiseToggleChanged(bool isOn);
    void OnCoinPickToggleChanged(bool isOn);
    void OnFailUIToggleChanged(bool isOn);
    void OnEndUIToggleChanged(bool isOn);
    /// Stores the master state, then runs every switch's handler in table order.
    void OnAllUIToggleChanged(bool isOn);
    /// Switches every switch on in table order, then the master switch.
    void OnClickResetButton();

    void SyncSettings();

    void OnTriggerEvent(DebugEventType eventType) override;

    std::string_view TypeName() const override { return "DebugUIView"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    struct Row;
    /// The twelve switches with their flags and nodes, in table order.
    std::vector<Row> Rows();
    void Apply(const Row& row, bool isOn);

    Ref<Toggle> _allUIToggle;
    Ref<Toggle> _settingsToggle;
    Ref<Toggle> _coinToggle;
    Ref<Toggle> _currentLevelToggle;
    Ref<Toggle> _upgradesToggle;
    Ref<Toggle> _skinShopToggle;
    Ref<Toggle> _navToggle;
    Ref<Toggle> _onboardingToggle;
    Ref<Toggle> _stackPointToggle;
    Ref<Toggle> _praiseToggle;
    Ref<Toggle> _coinPickToggle;
    Ref<Toggle> _failUIToggle;
    Ref<Toggle> _endUIToggle;
    Ref<Button> _resetButton;

    Ref<Node> _settingsButton;
    std::vector<Ref<Node>> _coinViews;
    Ref<Node> _currentLevelText;
    std::vector<Ref<Node>> _upgradeButtons;
    Ref<Node> _skinShopButton;
    Ref<Node> _controlNavUI;
    std::vector<Ref<Node>> _onboardingTexts;
    Ref<Node> _failWindow;
    Ref<Node> _endWindow;
};

} // namespace encore
