// Keeps a crowd out of step: before its first frame, after a random delay of up to a second,
// the animation state machine on the same node plays its "Cheering" state.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace encore {

class Animator;
class DataRegistry;

class RandomFrameStageFanAnimation final : public Component {
public:
    std::string_view TypeName() const override { return "RandomFrameStageFanAnimation"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Ref<Animator> _animator;
};

} // namespace encore
