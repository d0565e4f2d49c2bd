// The small window that holds the developer-menu button once the hidden unlock was made; the
// button opens the developer menu.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

#include <string_view>

namespace encore {

class Button;
class DataRegistry;
class Image;
class UIManager;

class DebugButtonWindowHandler final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// Shows the developer menu at once.
    void OnClickDebugMenuButton();

    void OnTriggerEvent(GameEventType) override {}

    std::string_view TypeName() const override { return "DebugButtonWindowHandler"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<Button> _debugMenuButton;
    Ref<Image> _debugButtonImage;
    Ref<UIManager> _uiManager;
};

} // namespace encore
