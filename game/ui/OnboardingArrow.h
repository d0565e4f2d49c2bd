// The onboarding arrow over the course: bobs up and down half a unit for as long as it lives.
#pragma once

#include "engine/scene/Component.h"

#include <string_view>

namespace encore {

class DataRegistry;

class OnboardingArrow final : public Component {
public:
    std::string_view TypeName() const override { return "OnboardingArrow"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
};

} // namespace encore
