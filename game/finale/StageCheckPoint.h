// A one-shot trigger on the stage: the first contact of a node tagged "Player" switches it off.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace encore {

class Collider;
class DataRegistry;

class StageCheckPoint final : public Component {
public:
    std::string_view TypeName() const override { return "StageCheckPoint"; }
    static void Register(DataRegistry& registry);

protected:
    void OnTriggerEnter(Collider& other) override;

private:
    Ref<Collider> _trigger;
};

} // namespace encore
