// A gate on the course: when the player walks through its trigger, its item disappears and its
// wired event runs, on every entry.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "game/course/WiredEvent.h"

#include <string_view>

namespace encore {

class DataRegistry;

class Portal final : public Component {
public:
    /// Runs after the portal item is hidden.
    WiredEvent OnEnter;

    std::string_view TypeName() const override { return "Portal"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Ref<Node> portalItem;
};

} // namespace encore
