#include "engine/anim/AnimData.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/physics/PhysicsData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderData.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiData.h"
#include "game/character/CharacterCore.h"
#include "game/character/CharacterMoveLane.h"
#include "game/character/CharacterPopularity.h"
#include "game/character/PopularityGauge.h"
#include "game/character/RegisterCharacterComponents.h"
#include "game/finale/RegisterFinaleComponents.h"
#include "game/core/LayerNo.h"
#include "tests/game/character/CharacterFixture.h"

#include <set>
#include <string>

namespace encore::test {
namespace {

// Every mesh renderer under `node`, depth first.
void CollectRenderers(Node& node, std::vector<MeshRenderer*>& out) {
    if (MeshRenderer* renderer = node.GetComponent<MeshRenderer>()) out.push_back(renderer);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) CollectRenderers(*node.Child(i), out);
}

class CharacterTemplateTest : public CharacterFixture {};

TEST_F(CharacterTemplateTest, BothTemplatesLoadWithTheExpectedLayout) {
    LoadSettings(nlohmann::json::object());
    RegisterPhysicsData(registry);
    RegisterRenderData(registry);
    RegisterAnimData(registry);
    RegisterUiData(registry);
    RegisterCharacterComponents(registry);
    RegisterFinaleComponents(registry);
    TemplateLibrary templates(registry, *folders);
    for (const std::string& line : RenderAssets::LoadMaterials(*folders).Lines()) ADD_FAILURE() << line;
    std::set<std::string> materialsOf[2];
    int variant = 0;
    for (const char* name : {"Character", "CharacterCreative"}) {
        SCOPED_TRACE(name);
        DataErrors errors;
        templates.CheckTemplate(name, errors);
        for (const std::string& line : errors.Lines()) ADD_FAILURE() << line;
        Node* carrier = templates.Instantiate(name);
        ASSERT_NE(carrier, nullptr);
        EXPECT_NE(carrier->GetComponent<CharacterMoveLane>(), nullptr);
        Node* character = carrier->Find("Character");
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(character->Tag(), "Player");
        EXPECT_EQ(character->Layer(), LayerNo::PLAYER);
        EXPECT_NE(character->GetComponent<CharacterCore>(), nullptr);
        EXPECT_NE(character->GetComponent<CharacterPopularity>(), nullptr);
        ASSERT_NE(character->Find("Model/Common/Guitarist"), nullptr);
        t.Frames(1);
        EXPECT_TRUE(character->Find("Model/Common/Guitarist")->ActiveSelf()) << "the default skin shows";
        // The phase look of the start-up popularity is the only one shown.
        Node* phases = character->Find("Model/Common/Guitarist/Phases");
        ASSERT_NE(phases, nullptr);
        for (std::size_t i = 0; i < phases->ChildCount(); ++i) {
            EXPECT_EQ(phases->Child(i)->Child(0)->ActiveSelf(),
                      static_cast<int>(i) == static_cast<int>(CharacterPopularity::CurrentPopularityPhase));
        }
        // Five phase looks, each with more parts than the one before; every part is coloured by
        // a material that exists.
        std::size_t previousParts = 0;
        for (std::size_t i = 0; i < phases->ChildCount(); ++i) {
            SCOPED_TRACE(phases->Child(i)->Name());
            std::vector<MeshRenderer*> parts;
            CollectRenderers(*phases->Child(i), parts);
            EXPECT_GT(parts.size(), previousParts) << "each phase adds to the look";
            previousParts = parts.size();
            for (const MeshRenderer* part : parts) {
                EXPECT_NE(part->mesh, nullptr) << part->GetNode().Name();
                EXPECT_NE(RenderAssets::FindMaterial(part->materialName.name), nullptr) << part->materialName.name;
                materialsOf[variant].insert(part->materialName.name);
            }
        }
        EXPECT_EQ(phases->ChildCount(), 5u);
        // Normal mode: the normal gauge is the one in use, the creative one stays hidden.
        auto* popularity = character->GetComponent<CharacterPopularity>();
        ASSERT_NE(popularity->Gauge(), nullptr);
        EXPECT_EQ(&popularity->Gauge()->GetNode(), character->Find("Gauge"));
        EXPECT_FALSE(character->Find("GaugeCreative")->ActiveSelf());
        Destroy(carrier);
        t.Frames(1);
        ++variant;
    }
    // The creative guitarist wears its own colours.
    for (const std::string& material : materialsOf[1]) EXPECT_EQ(materialsOf[0].count(material), 0u) << material;
    RenderAssets::Clear();
}

} // namespace
} // namespace encore::test
