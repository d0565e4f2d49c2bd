// The skin reward window: presents the guitar skin named by the saved record's next-gift fields
// in the 3D preview, with confetti, and lets the player use it at once or decline. Either choice
// reloads the main scene (which saves the record first).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/ui/IWindowLifecycle.h"

#include <string_view>
#include <vector>

namespace encore {

class Button;
class DataRegistry;
class ParticleSystem;
class RawImage;
class SkinDisplay;

class SkinRewardWindowHandler final : public Component, public IWindowLifecycle {
public:
    /// Makes the gift the current guitar skin, then ShowInterstitial(). The gift is not added to
    /// the unlocked lists.
    void OnClickUseButton();
    /// Leaves the selection as it is and calls ShowInterstitial().
    void OnClickNotUseButton();
    /// The common exit of both buttons: reloads the main scene (no advert is asked for).
    void ShowInterstitial();

    void WindowWillAppear() override;
    void WindowDidAppear() override;
    void WindowWillDisappear() override {}
    void WindowDidDisappear() override {}

    std::string_view TypeName() const override { return "SkinRewardWindowHandler"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;

private:
    Ref<RawImage> _skinDisplayRawImage;
    std::vector<Ref<ParticleSystem>> _confettiEffects;
    Ref<Button> _useButton;
    Ref<Button> _notUseButton;
    Ref<SkinDisplay> _skinDisplay;
};

} // namespace encore
