// A label that shows the application's version string.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <string_view>

namespace encore {

class DataRegistry;
class TextLabel;

class AppVersionText final : public Component {
public:
    std::string_view TypeName() const override { return "AppVersionText"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;

private:
    Ref<TextLabel> _text;
};

} // namespace encore
