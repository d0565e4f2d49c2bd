/*
 * Fills a label once, at creation, from the term given in the scene data.
 */
#include "game/ui/LocalizedText.h"

#include "engine/data/DataRegistry.h"
#include "engine/platform/Localization.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/TextLabel.h"

namespace encore {

void LocalizedText::Register(DataRegistry& registry) {
    registry.Component<LocalizedText>("LocalizedText").Field("_term", &LocalizedText::_term);
}

void LocalizedText::OnCreate() {
    TextLabel* label = GetNode().GetComponent<TextLabel>();
    // An empty term, or a node without a label, leaves the caption as it was.
    if (label && !_term.empty()) label->SetText(Runtime::Get().GetService<Localization>().Translate(_term));
}

} // namespace encore
