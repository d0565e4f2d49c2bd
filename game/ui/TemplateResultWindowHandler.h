// An alternative result window with its own entrance: the header drops in, then the title pops,
// confetti plays and the next-level button fades in and starts its idle motion. The window
// manager does not route it.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/ui/IWindowLifecycle.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace encore {

class Button;
class DataRegistry;
class GroupFader;
class Image;
class ParticleSystem;
class RectTransform;
class TextLabel;
class ZimRoundedButton;

class TemplateResultWindowHandler final : public Component,
                                          public IEventSubscribable<GameEventType>,
                                          public IWindowLifecycle {
public:
    /// Adds the coins counted in this run to the saved balance (saturating at the 32-bit limits).
    void LevelClear();
    /// Next-level button: ReloadMainScene().
    void OnClickNextLevelButton();

    int TotalRewardCoin() const { return _totalRewardCoin; }

    void WindowWillAppear() override;
    void WindowDidAppear() override {}
    void WindowWillDisappear() override {}
    void WindowDidDisappear() override {}

    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "TemplateResultWindowHandler"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Routine Appear();

    Ref<RectTransform> _headerImageRect;
    Ref<Image> _titleImage;
    Ref<TextLabel> _clearLevelText;
    Ref<ZimRoundedButton> _nextLevelButton;
    Ref<GroupFader> _titleImageCanvasGroup;
    Ref<GroupFader> _nextLevelButtonCanvasGroup;
    std::vector<Ref<ParticleSystem>> _confettiEffects;
    std::int32_t _totalRewardCoin = 0;
};

} // namespace encore
