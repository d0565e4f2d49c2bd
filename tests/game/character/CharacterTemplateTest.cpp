#include "engine/data/TemplateLibrary.h"
#include "engine/physics/PhysicsData.h"
#include "engine/render/RenderData.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiData.h"
#include "game/character/CharacterCore.h"
#include "game/character/CharacterMoveLane.h"
#include "game/character/CharacterPopularity.h"
#include "game/character/RegisterCharacterComponents.h"
#include "game/core/LayerNo.h"
#include "tests/game/character/CharacterFixture.h"

namespace encore::test {
namespace {

class CharacterTemplateTest : public CharacterFixture {};

TEST_F(CharacterTemplateTest, BothTemplatesLoadWithTheExpectedLayout) {
    LoadSettings(nlohmann::json::object());
    RegisterPhysicsData(registry);
    RegisterRenderData(registry);
    RegisterUiData(registry);
    RegisterCharacterComponents(registry);
    TemplateLibrary templates(registry, *folders);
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
        Destroy(carrier);
        t.Frames(1);
    }
}

} // namespace
} // namespace encore::test
