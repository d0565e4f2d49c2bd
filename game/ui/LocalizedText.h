// Sets the text label on its node to the translation of a localization term when it is created,
// so every fixed caption of the windows comes from the localization store.
#pragma once

#include "engine/scene/Component.h"

#include <string>
#include <string_view>

namespace encore {

class DataRegistry;

class LocalizedText final : public Component {
public:
    /// The term ("UI/Settings").
    const std::string& Term() const { return _term; }

    std::string_view TypeName() const override { return "LocalizedText"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;

private:
    std::string _term;
};

} // namespace encore
