// The power gauge: a widget the game never shows; asked to show, it reports a power of 0 at
// once. Its fader starts hidden.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/IEventSubscribable.h"
#include "game/core/InputEventType.h"

#include <functional>
#include <string_view>

namespace encore {

class DataRegistry;
class GroupFader;

class PowerGauge final : public Component, public IEventSubscribable<InputEventType> {
public:
    /// Reports a power of 0 at once and ends.
    Routine Show(std::function<void(int)> onStop);
    bool IsSimulating() const { return _isSimulating; }

    void OnTriggerEvent(InputEventType eventType) override;

    std::string_view TypeName() const override { return "PowerGauge"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<GroupFader> _canvasGroup;
    bool _isSimulating = false;
};

} // namespace encore
