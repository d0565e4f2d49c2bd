// An alternative failure window with its own entrance: the header drops in, then the title
// bounces down from double size while it turns opaque and the retry button fades in. The window
// manager does not route it.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/ui/IWindowLifecycle.h"

#include <string_view>

namespace encore {

class Button;
class DataRegistry;
class GroupFader;
class Image;
class RectTransform;

class TemplateFailedWindowHandler final : public Component, public IWindowLifecycle {
public:
    /// Retry button: ReloadMainScene().
    void OnClickRetryButton();

    void WindowWillAppear() override;
    void WindowDidAppear() override {}
    void WindowWillDisappear() override {}
    void WindowDidDisappear() override {}

    std::string_view TypeName() const override { return "TemplateFailedWindowHandler"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Routine Appear();

    Ref<RectTransform> _headerImageRect;
    Ref<Image> _titleImage;
    Ref<GroupFader> _retryButtonCanvasGroup;
    Ref<Button> _retryButton;
};

} // namespace encore
