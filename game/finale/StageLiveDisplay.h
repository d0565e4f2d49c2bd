// A live display panel beside the stage. Its screen is made black (on its own material copy)
// when it is created and stays black: the show changes nothing on it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

#include <string>

namespace encore {

class DataRegistry;
class MeshRenderer;
class Node;

class StageLiveDisplay final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// Does nothing: the screen shows no picture.
    void Show() {}

    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "StageLiveDisplay"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<MeshRenderer> _panelMesh;
    Ref<Node> _displaySprite;
    std::string _charIcon; ///< sprite name of the character icon (not shown)
};

} // namespace encore
