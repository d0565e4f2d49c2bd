/*
 * Copies the version string from BuildInfo into the referenced label a single time, when the
 * component is created; an unset label is skipped.
 */
#include "game/ui/AppVersionText.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/BuildInfo.h"
#include "engine/ui/TextLabel.h"

#include <string>

namespace encore {

void AppVersionText::Register(DataRegistry& registry) {
    registry.Component<AppVersionText>("AppVersionText").Field("_text", &AppVersionText::_text);
}

void AppVersionText::OnCreate() {
    if (TextLabel* text = _text.Get()) text->SetText(std::string(BuildInfo::Version()));
}

} // namespace encore
