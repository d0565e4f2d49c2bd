/*
 * Passes one registry through the static Register function of each window, button, text and
 * navigation component of the interface. A Register such as PowerGauge's gives the registry the
 * component's type name and ties field names to members, and it creates no component itself. The
 * calls share nothing but the registry.
 */
#include "game/ui/RegisterUiComponents.h"

#include "engine/data/DataRegistry.h"
#include "game/ui/AppVersionText.h"
#include "game/ui/DebugButtonWindowHandler.h"
#include "game/ui/EnterDoorText.h"
#include "game/ui/FailedWindowHandler.h"
#include "game/ui/FunctionalButton.h"
#include "game/ui/HomeWindowHandler.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/MoveNavigationHorizontalSwipe.h"
#include "game/ui/MoveNavigationJoystick.h"
#include "game/ui/MoveNavigationVerticalFlick.h"
#include "game/ui/NoticeWindowHandler.h"
#include "game/ui/OnboardingArrow.h"
#include "game/ui/PlayingWindowHandler.h"
#include "game/ui/PowerGauge.h"
#include "game/ui/PhaseChangeBanner.h"
#include "game/ui/PraiseText.h"
#include "game/ui/ResultWindowHandler.h"
#include "game/ui/SafeAreaPadding.h"
#include "game/ui/SettingWindowHandler.h"
#include "game/ui/StackGainPointText.h"
#include "game/ui/StackLosePointText.h"
#include "game/ui/StageProgressArea.h"
#include "game/ui/StoredCoinArea.h"
#include "game/ui/SystemMessageText.h"
#include "game/ui/TemplateFailedWindowHandler.h"
#include "game/ui/TemplateResultWindowHandler.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZimRoundedButton.h"
#include "game/ui/ZimSquaredButton.h"

namespace encore {

// A new interface component needs its header above and a call here, or this function will not
// register it. The type and field names are strings inside each Register, separate from the C++
// identifiers, so renaming a member does not rename its data field.
void RegisterUiComponents(DataRegistry& registry) {
    UIManager::Register(registry);
    HomeWindowHandler::Register(registry);
    PlayingWindowHandler::Register(registry);
    StoredCoinArea::Register(registry);
    StageProgressArea::Register(registry);
    StackGainPointText::Register(registry);
    StackLosePointText::Register(registry);
    ResultWindowHandler::Register(registry);
    FailedWindowHandler::Register(registry);
    TemplateResultWindowHandler::Register(registry);
    TemplateFailedWindowHandler::Register(registry);
    SettingWindowHandler::Register(registry);
    NoticeWindowHandler::Register(registry);
    AppVersionText::Register(registry);
    // Registers a type name with no fields, as this component takes its input from the screen at
    // start.
    SafeAreaPadding::Register(registry);
    DebugButtonWindowHandler::Register(registry);
    FunctionalButton::Register(registry);
    ZimRoundedButton::Register(registry);
    ZimSquaredButton::Register(registry);
    // Registered like the others although its Show reports 0 at once.
    PowerGauge::Register(registry);
    PraiseText::Register(registry);
    PhaseChangeBanner::Register(registry);
    SystemMessageText::Register(registry);
    EnterDoorText::Register(registry);
    MoveNavigationHorizontalSwipe::Register(registry);
    MoveNavigationJoystick::Register(registry);
    MoveNavigationVerticalFlick::Register(registry);
    OnboardingArrow::Register(registry);
    LocalizedText::Register(registry);
}

} // namespace encore
