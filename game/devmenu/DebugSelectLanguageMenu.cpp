/*
 * Fills a grid with language buttons when the scene starts and turns a press into a language
 * change followed by a reload of the main scene. The buttons are created at run time from a
 * template, so their click handlers are attached here one by one, while the back button is bound
 * in OnCreate.
 */
#include "game/devmenu/DebugSelectLanguageMenu.h"

#include "engine/data/DataRegistry.h"
#include "engine/data/DataService.h"
#include "engine/platform/Localization.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/TextLabel.h"
#include "game/config/LanguageChoice.h"
#include "game/core/SceneName.h"
#include "game/ui/ButtonBinding.h"
#include "game/ui/MainSceneReload.h"

#include <vector>

namespace encore {

void DebugSelectLanguageMenu::Register(DataRegistry& registry) {
    registry.Component<DebugSelectLanguageMenu>("DebugSelectLanguageMenu")
        .Field("_languageButton", &DebugSelectLanguageMenu::_languageButton)
        .Field("_grid", &DebugSelectLanguageMenu::_grid)
        .Field("_backButton", &DebugSelectLanguageMenu::_backButton);
}

void DebugSelectLanguageMenu::OnCreate() {
    BindButton(_backButton.Get(), *this, &DebugSelectLanguageMenu::OnClickBackButton);
}

void DebugSelectLanguageMenu::OnStart() {
    GridLayout* grid = _grid.Get();
    // Without a grid or a template no buttons are built, and the back button still works.
    if (!grid || _languageButton.Empty()) return;
    const std::vector<std::string> languages = Runtime::Get().GetService<Localization>().Languages();
    TemplateLibrary& templates = Runtime::Get().GetService<DataService>().Templates();
    Ref<DebugSelectLanguageMenu> self(this);
    for (const std::string& language : languages) {
        Node* button = templates.Instantiate(_languageButton, &grid->GetNode());
        // A failed instantiation costs only that language its button.
        if (!button) continue;
        // The caption is looked for on the template's first child; a button without one keeps its
        // look and still selects its language.
        if (Node* first = button->ChildCount() > 0 ? button->Child(0) : nullptr) {
            if (TextLabel* label = first->GetComponent<TextLabel>()) label->SetText(language);
        }
        if (Button* b = button->GetComponent<Button>()) {
            // The name is captured by copy because the list it comes from ends with OnStart. The
            // menu is looked up again at each press, and nothing happens if it is gone.
            b->OnClick().Add([self, language] {
                if (DebugSelectLanguageMenu* menu = self.Get()) menu->OnClickLevelButton(language);
            });
        }
    }
}

void DebugSelectLanguageMenu::OnClickLevelButton(const std::string& langName) {
    // Kept as the player's choice, like the settings window's.
    ChooseLanguage(langName);
    // Comes after the choice so that the new run starts in the chosen language.
    ReloadMainScene();
}

void DebugSelectLanguageMenu::OnClickBackButton() { Runtime::Get().LoadScene(std::string(SceneName::DebugMenu)); }

} // namespace encore
