// The template pool: a switched-off instance is handed out again in the template's own root
// pose without being built (or created) a second time; instances still in use, and instances
// destroyed with their parent, are never handed out; releasing a node the pool did not spawn
// destroys it; warming builds switched-off instances up to a count that later spawns take;
// reclaimed instances outlive the node they were under.
#include "tests/engine/data/DataTestTypes.h"

#include "engine/data/DataService.h"
#include "engine/data/TemplatePool.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

namespace encore::test {
namespace {

// The pool is a service that belongs to the runtime, so the fixture keeps a plain pointer and does
// not delete it.
struct PoolFixture : ::testing::Test {
    TestRuntime rt;
    DataRegistry registry;
    TempFolder shipped;
    TemplatePool* pool = nullptr;
    const TemplateRef spark{"Spark"};

    PoolFixture() {
        RegisterTestData(registry);
        // The probe log is static and shared by all tests in the process. Without clearing it,
        // entries of an earlier test would spoil the counts, which serve here as the number of
        // instances created.
        Probe::Log().clear();
        // Position, rotation and scale all differ from the defaults, so a pose reset to identity
        // cannot be mistaken for the template's own pose.
        shipped.Write("templates/Spark.json", R"({"name": "Spark", "position": [0, 1, 0], "rotation": [0, 90, 0],
          "scale": 2, "components": [{"type": "Probe", "_speed": 5}]})");
        // The data service must know the registry and the folders before the first spawn, because
        // that is where the pool's templates come from.
        rt.runtime.GetService<DataService>().Configure(registry, AssetFolders(shipped.Path()));
        pool = &rt.runtime.GetService<TemplatePool>();
    }
};

TEST_F(PoolFixture, AReleasedInstanceIsReusedInTheTemplatesRootPose) {
    Node& a = rt.scene().CreateNode("A");
    Node& b = rt.scene().CreateNode("B");
    Node* first = pool->Spawn(spark, &a);
    ASSERT_NE(first, nullptr);
    // The caller changes the instance, then it finishes.
    first->SetLocalScale(Vec3{7.0f});
    first->SetLocalPosition(Vec3{4, 4, 4});
    // Release switches the node off and keeps it alive, so first stays valid and can be compared
    // with the next spawn.
    pool->Release(*first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(pool->FreeCount("Spark"), 1u);

    Node* again = pool->Spawn(spark, &b);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->ActiveInHierarchy());
    EXPECT_EQ(again->Parent(), &b);
    // The template's position is local to the new parent, so the (4, 4, 4) set by the previous
    // user has to be gone, and so has the scale of 7.
    EXPECT_EQ(again->LocalPosition(), (Vec3{0, 1, 0}));
    EXPECT_EQ(again->LocalScale(), Vec3{2.0f});
    EXPECT_LT(math::Distance(again->LocalEulerAngles(), Vec3{0, 90, 0}), 1e-3f);
    // Built and created once.
    EXPECT_EQ(Probe::Log().size(), 1u);
    EXPECT_EQ(pool->InstanceCount("Spark"), 1u);
}

TEST_F(PoolFixture, InstancesInUseAreNotHandedOutAndAPlacedSpawnTakesTheWorldPose) {
    Node* first = pool->Spawn(spark, nullptr, Vec3{1, 2, 3}, math::Euler(0, 45, 0));
    Node* second = pool->Spawn(spark, nullptr, Vec3{-1, 0, 0}, math::Euler(0, 0, 0));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(pool->InstanceCount("Spark"), 2u);
    EXPECT_EQ(pool->FreeCount("Spark"), 0u);

    second->SetActive(false); // switching off is releasing
    // The pool goes by the active state: second was switched off without a call to Release and is
    // still the one handed out. The given world pose replaces the template's position and
    // rotation, while the scale of 2 stays.
    Node* third = pool->Spawn(spark, nullptr, Vec3{5, 0, 5}, math::Euler(0, 0, 0));
    EXPECT_EQ(third, second);
    EXPECT_LT(math::Distance(third->Position(), Vec3{5, 0, 5}), 1e-5f);
    EXPECT_EQ(third->LocalScale(), Vec3{2.0f});
    EXPECT_EQ(Probe::Log().size(), 2u);
}

TEST_F(PoolFixture, InstancesDestroyedWithTheirParentLeaveThePool) {
    Node& holder = rt.scene().CreateNode("Holder");
    Node* first = pool->Spawn(spark, &holder);
    ASSERT_NE(first, nullptr);
    pool->Release(*first);
    Destroy(&holder);
    // The destruction is carried through during a frame, so the count is read after one has run.
    // From here on first points to a node that is gone and must not be used.
    rt.Frames(1);
    EXPECT_EQ(pool->InstanceCount("Spark"), 0u);

    Node* fresh = pool->Spawn(spark, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->ActiveInHierarchy());
    EXPECT_EQ(Probe::Log().size(), 2u); // built anew
}

TEST_F(PoolFixture, WarmingBuildsSwitchedOffInstancesThatSpawnsTakeWithoutBuilding) {
    pool->Warm(spark, 3);
    EXPECT_EQ(pool->InstanceCount("Spark"), 3u);
    EXPECT_EQ(pool->FreeCount("Spark"), 3u);
    // Warming runs the creation callbacks too. A node that is merely built inactive would not have
    // logged anything yet, so the three entries show that the cost is paid here and not at the
    // first spawn.
    EXPECT_EQ(Probe::Log().size(), 3u);
    // The number is a target and not an addition: asking for 2 when 3 are present builds nothing.
    pool->Warm(spark, 2); // already enough
    EXPECT_EQ(pool->InstanceCount("Spark"), 3u);

    Node& holder = rt.scene().CreateNode("Holder");
    std::vector<Node*> taken;
    // The instances are placed at x = 0, 1 and 2, which lets the checks below tell them apart by
    // position.
    for (int i = 0; i < 3; ++i) taken.push_back(pool->Spawn(spark, &holder, Vec3{float(i), 0, 0}, math::Euler(0, 0, 0)));
    EXPECT_EQ(Probe::Log().size(), 3u); // none built
    for (Node* n : taken) {
        ASSERT_NE(n, nullptr);
        EXPECT_TRUE(n->ActiveInHierarchy());
        EXPECT_EQ(n->Parent(), &holder);
        EXPECT_EQ(n->LocalScale(), Vec3{2.0f});
    }
    EXPECT_NE(taken[0], taken[1]);
    EXPECT_LT(math::Distance(taken[2]->Position(), Vec3{2, 0, 0}), 1e-5f);
    EXPECT_NE(pool->Spawn(spark, nullptr), nullptr); // the fourth is built
    EXPECT_EQ(Probe::Log().size(), 4u);

    pool->Warm(TemplateRef{"Nowhere"}, 2);
    // A template that cannot be found leaves no instances behind in the count.
    EXPECT_EQ(pool->InstanceCount("Nowhere"), 0u);
}

TEST_F(PoolFixture, ReclaimedInstancesOutliveTheNodeTheyWereUnder) {
    Node& holder = rt.scene().CreateNode("Holder");
    Node& deep = holder.CreateChild("Deep");
    Node& stranger = holder.CreateChild("Stranger");
    // References are used instead of plain pointers because they can be tested after the holder is
    // destroyed, when a plain pointer would not reveal whether its node still exists.
    Ref<Node> a(pool->Spawn(spark, &holder));
    Ref<Node> b(pool->Spawn(spark, &deep));
    pool->Release(*a);
    // Reclaim covers both kinds of instance at any depth used here: a is already released directly
    // under the holder, and b is still in use one level further down. The stranger, which the pool
    // did not spawn, keeps its parent.
    pool->Reclaim(holder);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf()); // in use until reclaimed
    EXPECT_EQ(stranger.Parent(), &holder);

    Destroy(&holder);
    rt.Frames(1);
    EXPECT_TRUE(a && b);
    EXPECT_EQ(pool->FreeCount("Spark"), 2u);
    // Both are free, and a, which was spawned first, is handed out first.
    EXPECT_EQ(pool->Spawn(spark, nullptr), a.Get());
    EXPECT_EQ(Probe::Log().size(), 2u);
}

TEST_F(PoolFixture, ReleasingANodeThePoolDidNotSpawnDestroysIt) {
    Node& other = rt.scene().CreateNode("Other");
    EXPECT_FALSE(pool->Owns(other));
    pool->Release(other);
    // The node counts as destroyed straight after Release, before any frame has run.
    EXPECT_TRUE(other.IsDestroyed());
}

TEST_F(PoolFixture, AMissingTemplateSpawnsNothing) {
    EXPECT_EQ(pool->Spawn(TemplateRef{"Nowhere"}, nullptr), nullptr);
    // The failure is a log line and a null result, so callers have to check what Spawn returns.
    EXPECT_FALSE(rt.logs.empty());
    EXPECT_EQ(pool->InstanceCount("Nowhere"), 0u);
}

} // namespace
} // namespace encore::test
