#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "game/core/SingletonComponent.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

namespace encore {
namespace {

int g_recordLoads = 0;

// Stands in for the save manager: loads its record in its own creation step, after the base.
class FakeSaveManager final : public SingletonComponent<FakeSaveManager> {
public:
    int record = 0;

protected:
    void OnCreate() override {
        SingletonComponent::OnCreate();
        if (IsDestroyed()) return;
        record = ++g_recordLoads;
    }
};

class SingletonComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_recordLoads = 0;
        // Every load of "Main" brings its own save manager, nested below a root, like a scene
        // that was laid out in an editor.
        t.runtime.SetSceneLoader([](Scene& scene, const std::string& name) {
            Node& root = scene.CreateNode("Systems");
            if (name == "Main") root.CreateChild("SaveManager").AddComponent<FakeSaveManager>();
            return true;
        });
    }
    test::TestRuntime t;
};

TEST_F(SingletonComponentTest, DuplicateFromASecondLoadDestroysItselfAndTheFirstKeepsItsState) {
    EXPECT_EQ(FakeSaveManager::Instance(), nullptr);
    ASSERT_TRUE(t.runtime.LoadSceneNow("Main"));
    FakeSaveManager* first = FakeSaveManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetNode().GetScene(), &t.runtime.SurvivingScene());
    EXPECT_EQ(first->GetNode().Parent(), nullptr);
    first->record = 42; // state changed during the run

    // The reload brings a second save manager; it removes its whole node in its creation.
    ASSERT_TRUE(t.runtime.LoadSceneNow("Main"));
    t.Frames(1);
    EXPECT_EQ(FakeSaveManager::Instance(), first);
    EXPECT_EQ(first->record, 42);
    EXPECT_EQ(g_recordLoads, 1);
    EXPECT_EQ(t.runtime.FindComponents<FakeSaveManager>(true).size(), 1u);
    EXPECT_EQ(t.scene().Find("Systems/SaveManager"), nullptr);
    EXPECT_NE(t.scene().Find("Systems"), nullptr); // only the duplicate's node went
}

TEST_F(SingletonComponentTest, InstanceFindsAnExistingComponentAndForgetsADestroyedOne) {
    ASSERT_TRUE(t.runtime.LoadSceneNow("Main"));
    FakeSaveManager* first = FakeSaveManager::Instance();
    ASSERT_NE(first, nullptr);
    Destroy(&first->GetNode());
    EXPECT_EQ(FakeSaveManager::Instance(), nullptr);
    t.Frames(1);
    // A new one created later becomes the instance.
    ASSERT_TRUE(t.runtime.LoadSceneNow("Main"));
    FakeSaveManager* second = FakeSaveManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->record, 2);
}

} // namespace
} // namespace encore
