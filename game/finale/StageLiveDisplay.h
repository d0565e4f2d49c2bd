// A live display panel beside the stage. Its screen is made black (on its own material copy)
// and its picture hidden when it is created; 0.8 s after the performer reaches the finish spot
// the picture lights up on the black screen.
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
    /// Shows the picture (the `_displaySprite` node) on the screen.
    void Show();

    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "StageLiveDisplay"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<MeshRenderer> _panelMesh;
    Ref<Node> _displaySprite; ///< the picture, hidden until the show
    std::string _charIcon; ///< sprite name of the character icon (the picture is built in the template)
};

} // namespace encore
