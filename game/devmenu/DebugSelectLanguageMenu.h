// The developer scene "SelectLanguage": one button per enabled language, in list order, built
// from a button template under a grid; choosing one sets the language and starts a new run.
// The back button returns to the scene "DebugMenu".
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

class DebugSelectLanguageMenu final : public Component {
public:
    /// Makes `langName` the current language and starts a new run.
    void OnClickLevelButton(const std::string& langName);
    /// Loads the scene "DebugMenu".
    void OnClickBackButton();

    std::string_view TypeName() const override { return "DebugSelectLanguageMenu"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    TemplateRef _languageButton;
    Ref<GridLayout> _grid;
    Ref<Button> _backButton;
};

} // namespace encore
