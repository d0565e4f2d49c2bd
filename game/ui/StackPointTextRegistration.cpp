// Registration of the two popularity pop-ups; their fields live in the shared base.
#include "engine/data/DataRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/ui/StackGainPointText.h"
#include "game/ui/StackLosePointText.h"

namespace encore {

template <class T>
void StackPointText::RegisterFields(DataRegistry& registry, std::string name) {
    registry.Component<T>(std::move(name))
        .Field("_text", &StackPointText::_text)
        .Field("_rect", &StackPointText::_rect);
}

void StackGainPointText::Register(DataRegistry& registry) { RegisterFields<StackGainPointText>(registry, "StackGainPointText"); }

void StackLosePointText::Register(DataRegistry& registry) { RegisterFields<StackLosePointText>(registry, "StackLosePointText"); }

} // namespace encore
