#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "game/core/InterfaceRef.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

namespace encore {
namespace {

// An interface a lower library declares and a component of a higher one implements.
class IShout {
public:
    virtual ~IShout() = default;
    virtual int Shout() const = 0;
};

class Shouter final : public Component, public IShout {
public:
    int Shout() const override { return 7; }
};

// Implements the interface without being a component: nothing to refer to safely.
class LooseShouter final : public IShout {
public:
    int Shout() const override { return 1; }
};

TEST(InterfaceRef, ReachesTheComponentThroughItsInterfaceUntilTheComponentIsGone) {
    test::TestRuntime t;
    Node& node = t.scene().CreateNode("Window");
    Shouter& shouter = node.AddComponent<Shouter>();
    const InterfaceRef<IShout> ref(node.GetComponent<IShout>());
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref.Get(), static_cast<IShout*>(&shouter));
    EXPECT_EQ(ref.Get()->Shout(), 7);

    // A copy taken before the destruction reads empty afterwards too, like the original.
    const InterfaceRef<IShout> copy = ref;
    Destroy(&node);
    t.Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(copy.Get(), nullptr);
}

TEST(InterfaceRef, IsEmptyForNoTargetAndForAnInterfaceThatIsNoComponent) {
    LooseShouter loose;
    const InterfaceRef<IShout> cases[] = {InterfaceRef<IShout>(), InterfaceRef<IShout>(nullptr),
                                          InterfaceRef<IShout>(&loose)};
    for (const InterfaceRef<IShout>& ref : cases) {
        EXPECT_FALSE(ref);
        EXPECT_EQ(ref.Get(), nullptr);
    }
}

} // namespace
} // namespace encore
