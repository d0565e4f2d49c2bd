// The object page of the developer menu: the scene's fog on or off and the scenery shown or
// hidden, with the sky and fog colours of the scene recorded as the defaults. Syncing applies
// only the scenery switch: the fog follows its switch when it is touched.
#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/DebugEventType.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

#include <string_view>

namespace encore {

class Button;
class DataRegistry;
class DebugColorPreviewButton;
class Node;
class Toggle;

class DebugObjectView final : public Component,
                              public IEventSubscribable<GameEventType>,
                              public IEventSubscribable<DebugEventType> {
public:
    /// Seconds after the first frame before the scene's colours are recorded and a view of a
    /// fresh scene applies the edited values.
    static constexpr float kStartSyncDelay = 0.3f;

    void OnEnableFogToggleChanged(bool isOn);
    void OnShowEnvToggleChanged(bool isOn);
    /// Switches the scenery back on.
    void OnClickResetEnvButton();
    /// Hides the colour picker.
    void OnClickClosePickerButton();
    void OnClickSkyboxTopColor() {}
    void OnClickSkyboxEquatorColor() {}
    void OnClickSkyboxBottomColor() {}
    void OnClickResetSkyboxButton() {}
    void OnClickFogColor() {}
    void OnClickResetFogButton() {}

    void SyncSettings();

    void OnTriggerEvent(GameEventType) override {}
    void OnTriggerEvent(DebugEventType eventType) override;

    std::string_view TypeName() const override { return "DebugObjectView"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void RecordDefaults();

    Ref<Node> _colorPicker;
    Ref<Button> _closePickerButton;
    Ref<DebugColorPreviewButton> _skyBoxTopColorButton;
    Ref<DebugColorPreviewButton> _skyBoxEquatorColorButton;
    Ref<DebugColorPreviewButton> _skyBoxBottomColorButton;
    Ref<DebugColorPreviewButton> _fogColorButton;
    Ref<Toggle> _enableFogToggle;
    Ref<Toggle> _showEnvToggle;
    Ref<Button> _resetEnvButton;
    Ref<Node> _envRoot;
    Color _defaultSkyboxTopColor{0, 0, 0, 0};
    Color _defaultSkyboxEquatorColor{0, 0, 0, 0};
    Color _defaultSkyboxBottomColor{0, 0, 0, 0};
    Color _defaultFogColor{0, 0, 0, 0};
};

} // namespace encore
