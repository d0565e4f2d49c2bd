// The developer scene "SelectLevel": a grid meant for one button per level. The level list is
// empty: neither the start-up nor a level button does anything; the back button returns to the
// scene "DebugMenu".
#pragma once

#include "engine/data/TemplateRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <string>
#include <string_view>

namespace encore {

class Button;
class DataRegistry;
class GridLayout;

class LevelSelectMenuController final : public Component {
public:
    void OnClickLevelButton(const std::string&, int) {}
    /// Loads the scene "DebugMenu".
    void OnClickBackButton();

    std::string_view TypeName() const override { return "LevelSelectMenuController"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;

private:
    TemplateRef _levelButton;
    Ref<GridLayout> _grid;
    Ref<Button> _backButton;
};

} // namespace encore
