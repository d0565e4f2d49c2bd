// The per-phase callback lists: while an update pass runs, components switched on or off before
// or after the one being called neither skip nor repeat anyone, and the pass sees exactly the
// components that are on when it reaches them, in creation order.
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <string>
#include <vector>

namespace encore {
namespace {

std::vector<std::string> g_updates;

class Actor : public Component {
public:
    explicit Actor(std::string label) : label(std::move(label)) {}
    std::string label;
    std::function<void()> onUpdate; ///< runs once, in the actor's first update

protected:
    void OnUpdate() override {
        g_updates.push_back(label);
        if (auto action = std::exchange(onUpdate, nullptr)) action();
    }
};

/// A component with no frame callbacks at all.
class Still : public Component {};

enum class Change { DisableTarget, EnableTarget, DeactivateTargetNode, DestroyTarget };

struct PassCase {
    const char* name;
    int actor;  ///< which of the five actors acts, in its first update
    int target; ///< the actor it switches
    Change change;
    bool targetStartsOff; ///< the target is switched off (after its start) before the pass
    std::vector<std::string> firstPass;
    std::vector<std::string> secondPass;
};

class FramePhaseListTest : public ::testing::TestWithParam<PassCase> {};

TEST_P(FramePhaseListTest, APassSeesExactlyWhoIsOnWhenItGetsThere) {
    const PassCase& c = GetParam();
    test::TestRuntime t;
    std::vector<Actor*> actors;
    for (int i = 0; i < 5; ++i) {
        Node& node = t.scene().CreateNode("n" + std::to_string(i));
        node.AddComponent<Still>();
        actors.push_back(&node.AddComponent<Actor>(std::string(1, static_cast<char>('a' + i))));
    }
    t.Frames(1); // every actor starts
    g_updates.clear();
    Actor& target = *actors[static_cast<std::size_t>(c.target)];
    if (c.targetStartsOff) target.SetEnabled(false);
    actors[static_cast<std::size_t>(c.actor)]->onUpdate = [&target, change = c.change] {
        switch (change) {
        case Change::DisableTarget: target.SetEnabled(false); break;
        case Change::EnableTarget: target.SetEnabled(true); break;
        case Change::DeactivateTargetNode: target.GetNode().SetActive(false); break;
        case Change::DestroyTarget: Destroy(&target.GetNode()); break;
        }
    };
    if (c.targetStartsOff) {
        // A switched-off actor does not run its own action: give it to the acting one only.
        target.onUpdate = c.target == c.actor ? target.onUpdate : nullptr;
    }
    t.Frames(1);
    EXPECT_EQ(g_updates, c.firstPass);
    g_updates.clear();
    t.Frames(1);
    EXPECT_EQ(g_updates, c.secondPass);
}

INSTANTIATE_TEST_SUITE_P(
    Passes, FramePhaseListTest,
    ::testing::Values(
        PassCase{"LaterOneSwitchedOff", 1, 3, Change::DisableTarget, false, {"a", "b", "c", "e"}, {"a", "b", "c", "e"}},
        PassCase{"EarlierOneSwitchedOff", 3, 1, Change::DisableTarget, false, {"a", "b", "c", "d", "e"},
                 {"a", "c", "d", "e"}},
        PassCase{"ItselfSwitchedOff", 2, 2, Change::DisableTarget, false, {"a", "b", "c", "d", "e"}, {"a", "b", "d", "e"}},
        PassCase{"LaterOneSwitchedOn", 1, 3, Change::EnableTarget, true, {"a", "b", "c", "d", "e"}, {"a", "b", "c", "d", "e"}},
        PassCase{"EarlierOneSwitchedOn", 3, 1, Change::EnableTarget, true, {"a", "c", "d", "e"}, {"a", "b", "c", "d", "e"}},
        PassCase{"LaterNodeDeactivated", 0, 4, Change::DeactivateTargetNode, false, {"a", "b", "c", "d"},
                 {"a", "b", "c", "d"}},
        PassCase{"EarlierOneDestroyed", 4, 0, Change::DestroyTarget, false, {"a", "b", "c", "d", "e"}, {"b", "c", "d", "e"}},
        PassCase{"LaterOneDestroyed", 0, 2, Change::DestroyTarget, false, {"a", "b", "d", "e"}, {"a", "b", "d", "e"}}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace encore
