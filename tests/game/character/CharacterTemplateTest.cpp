/*
 * Loads the two shipped character templates through TemplateLibrary and checks their node layout,
 * their popularity looks, the gauge in use and the colours of the runner's skins. Each test
 * instantiates a carrier and runs a frame before it looks at start-up state, because the skin and
 * the phase look are chosen by then. Skin changes go through the save record: a test writes rarity
 * and index, raises SkinChanged and compares the colours at once, with no frame in between.
 */
#include "engine/data/TemplateLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiData.h"
#include "game/character/CharacterCore.h"
#include "game/character/CharacterMoveLane.h"
#include "game/character/CharacterPopularity.h"
#include "game/character/PopularityGauge.h"
#include "game/character/RegisterCharacterComponents.h"
#include "game/config/SaveDataManager.h"
#include "game/core/InGameEvents.h"
#include "game/core/LayerNo.h"
#include "tests/game/character/CharacterFixture.h"

#include <cmath>
#include <optional>
#include <set>
#include <string>

namespace encore::test {
namespace {

// Every mesh renderer under `node`, depth first.
void CollectRenderers(Node& node, std::vector<MeshRenderer*>& out) {
    // The active flag is not consulted, so the looks hidden for the current phase are collected
    // too. The part count per phase depends on that, since one phase look at most is shown at a
    // time.
    if (MeshRenderer* renderer = node.GetComponent<MeshRenderer>()) out.push_back(renderer);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) CollectRenderers(*node.Child(i), out);
}

// The shipped character templates over the shipped settings and materials.
class CharacterTemplateTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        // This call also fills `folders`, which is dereferenced below for the library and the
        // materials, so it has to come first.
        LoadFinaleTypes();
        RegisterUiData(registry);
        RegisterCharacterComponents(registry);
        templates.emplace(registry, *folders);
        // Each fault becomes a failure of its own without ending the set-up, so one run lists all
        // broken materials.
        for (const std::string& line : RenderAssets::LoadMaterials(*folders).Lines()) ADD_FAILURE() << line;
    }
    void TearDown() override {
        // The library holds on to types and folders of the fixture and is dropped first; the
        // settings go last, in the base class.
        templates.reset();
        RenderAssets::Clear();
        CharacterFixture::TearDown();
    }

    // Empty until SetUp, because the folders it is built over exist only after the settings are
    // loaded.
    std::optional<TemplateLibrary> templates;
};

TEST_F(CharacterTemplateTest, BothTemplatesLoadWithTheExpectedLayout) {
    // Indexed by `variant`: 0 collects the material names of Character, 1 those of
    // CharacterCreative. They are compared after the loop, once both sets are full.
    std::set<std::string> materialsOf[2];
    int variant = 0;
    for (const char* name : {"Character", "CharacterCreative"}) {
        SCOPED_TRACE(name);
        DataErrors errors;
        templates->CheckTemplate(name, errors);
        for (const std::string& line : errors.Lines()) ADD_FAILURE() << line;
        Node* carrier = templates->Instantiate(name);
        ASSERT_NE(carrier, nullptr);
        EXPECT_NE(carrier->GetComponent<CharacterMoveLane>(), nullptr);
        Node* character = carrier->Find("Character");
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(character->Tag(), "Player");
        EXPECT_EQ(character->Layer(), LayerNo::PLAYER);
        EXPECT_NE(character->GetComponent<CharacterCore>(), nullptr);
        EXPECT_NE(character->GetComponent<CharacterPopularity>(), nullptr);
        ASSERT_NE(character->Find("Model/Common/Guitarist"), nullptr);
        // The skin, the phase look and the gauge are settled during the first frame, so the checks
        // on what is shown come after it.
        t.Frames(1);
        EXPECT_TRUE(character->Find("Model/Common/Guitarist")->ActiveSelf()) << "the default skin shows";
        // The phase look of the start-up popularity is the only one shown.
        Node* phases = character->Find("Model/Common/Guitarist/Phases");
        ASSERT_NE(phases, nullptr);
        // Child i stands for the phase with enumerator value i. The switch sits on that child's
        // first child, not on the child itself.
        for (std::size_t i = 0; i < phases->ChildCount(); ++i) {
            EXPECT_EQ(phases->Child(i)->Child(0)->ActiveSelf(),
                      static_cast<int>(i) == static_cast<int>(CharacterPopularity::CurrentPopularityPhase));
        }
        // Five phase looks, each with more parts than the one before; every part is coloured by
        // a material that exists.
        std::size_t previousParts = 0;
        // The count starts at zero and the comparison is strict, so the first phase needs at least
        // one part and two neighbouring phases with equal counts fail.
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
        // The loops above accept whatever number of children they find; this pins it to five.
        EXPECT_EQ(phases->ChildCount(), 5u);
        // Normal mode: the normal gauge is the one in use, the creative one stays hidden.
        auto* popularity = character->GetComponent<CharacterPopularity>();
        ASSERT_NE(popularity->Gauge(), nullptr);
        EXPECT_EQ(&popularity->Gauge()->GetNode(), character->Find("Gauge"));
        EXPECT_FALSE(character->Find("GaugeCreative")->ActiveSelf());
        // The carrier goes and a frame passes before the next template is instantiated, so the two
        // characters don't share the scene.
        Destroy(carrier);
        t.Frames(1);
        ++variant;
    }
    // The creative guitarist wears its own colours.
    for (const std::string& material : materialsOf[1]) EXPECT_EQ(materialsOf[0].count(material), 0u) << material;
}

// The colour of every part of the runner's shown model, in part order (empty: no model shown).
std::vector<std::string> LookOf(Node& models) {
    // Each part becomes a text such as "128,51,0": a channel is scaled by 255 and rounded, so 0.5
    // gives 127.5 and then 128. Looks can then be compared exactly, free of tiny float
    // differences.
    std::vector<std::string> look;
    std::vector<MeshRenderer*> parts;
    models.GetComponentsInChildren(parts, false);
    for (MeshRenderer* part : parts) {
        const MaterialPtr& m = part->SharedMaterial();
        // A part without a material counts with the default colour instead of being skipped, which
        // keeps the number of entries equal to the number of parts.
        const Color c = m ? m->GetColor() : Color{};
        look.push_back(std::to_string(std::lround(c.r * 255)) + "," + std::to_string(std::lround(c.g * 255)) + "," +
                       std::to_string(std::lround(c.b * 255)));
    }
    return look;
}

TEST_F(CharacterTemplateTest, EveryListedCharacterSkinDressesTheRunnerInItsOwnLook) {
    auto& save = t.scene().CreateNode("Save").AddComponent<SaveDataManager>();
    Node* carrier = templates->Instantiate("Character");
    ASSERT_NE(carrier, nullptr);
    t.Frames(1);
    Node& models = *carrier->Find("Character/Model");
    // The look under the untouched save record. It gives the expected part count for the other
    // skins and the fallback look checked at the end.
    const std::vector<std::string> first = LookOf(models);
    ASSERT_FALSE(first.empty());
    // Holds whole looks, so inserting one fails only if an earlier skin has the same colours in
    // the same part order.
    std::set<std::vector<std::string>> looks;
    for (SkinRarity rarity : {SkinRarity::Common, SkinRarity::Rare, SkinRarity::Epic}) {
        const auto count = static_cast<int>(GameSetting::Skin().Skins(SkinType::Char, rarity).size());
        for (int index = 0; index < count; ++index) {
            SCOPED_TRACE(::testing::Message() << static_cast<int>(rarity) << " " << index);
            // Rarity and index together name the skin, so both are written before the event that
            // makes the runner read them.
            save.Data().CurrentCharSkinRarity = rarity;
            save.Data().CurrentCharSkinIndex = index;
            InGameEvents::Trigger(GameEventType::SkinChanged);
            const std::vector<std::string> look = LookOf(models);
            EXPECT_EQ(look.size(), first.size()) << "one model shown, never none";
            EXPECT_TRUE(looks.insert(look).second) << "a look no other skin has";
        }
    }
    EXPECT_EQ(looks.size(), 9u);
    // A saved skin outside the lists (an older or damaged record) wears the first skin's look.
    const std::pair<SkinRarity, int> outside[] = {{SkinRarity::Common, 4}, {SkinRarity::Rare, -1}, {SkinRarity::Epic, 2},
                                                  {static_cast<SkinRarity>(9), 0}};
    // When this loop starts the runner still wears the last listed skin, whose look differs from
    // `first`, so the first case passes only if the model really switches back.
    for (const auto& [rarity, index] : outside) {
        save.Data().CurrentCharSkinRarity = rarity;
        save.Data().CurrentCharSkinIndex = index;
        InGameEvents::Trigger(GameEventType::SkinChanged);
        EXPECT_EQ(LookOf(models), first) << static_cast<int>(rarity) << " " << index;
    }
}

} // namespace
} // namespace encore::test
