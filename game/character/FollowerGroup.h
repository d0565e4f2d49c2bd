// A group of fans that follow the runner together: its direct child nodes each carry one
// CharacterFollower. Starting sends every fan to its follow spot, ending sends them all back;
// asking twice does nothing more.
#pragma once

#include "engine/scene/Component.h"

#include <string_view>

namespace encore {

class DataRegistry;

class FollowerGroup final : public Component {
public:
    /// Sends every fan to its follow spot, in child order, unless already following.
    void StartFollowing();
    /// Sends every fan back to its standby spot, unless not following.
    void EndFollowing();
    bool IsFollowing() const { return _isFollowing; }

    std::string_view TypeName() const override { return "FollowerGroup"; }
    static void Register(DataRegistry& registry);

private:
    bool _isFollowing = false;
};

} // namespace encore
