/*
 * Checks the rule that turns a saved language and the system's locale list into the language the
 * game starts in, and the switch that applies a player's choice and stores it. Both tests first
 * load the shipped localization folder into the runtime's Localization service, because that set
 * decides which names and locales count as available. The choice lands in the record of a
 * SaveDataManager in the scene, from where it can be handed back to StartLanguage.
 */
#include "game/config/LanguageChoice.h"

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/KeyValueStoreRecording.h"
#include "engine/platform/Localization.h"
#include "engine/scene/Node.h"
#include "game/config/SaveDataManager.h"
#include "tests/support/ShippedAssets.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace encore {
namespace {


TEST(LanguageChoice, SavedChoiceThenSystemLanguageThenEnglish) {
    test::TestRuntime t;
    Localization& l = t.runtime.GetService<Localization>();
    ASSERT_TRUE(l.Load((test::ShippedAssets() / "localization")));
    struct Case {
        const char* name;
        const char* saved;
        std::vector<std::string> locales;
        const char* expected;
    };
    const Case cases[] = {
        {"nothing known", "", {}, "English"},
        {"system German", "", {"de_DE"}, "German"},
        {"first the game has", "", {"fr_FR", "ja", "es_ES", "de_DE"}, "Spanish"},
        {"none the game has", "", {"fr_FR", "C"}, "English"},
        {"the player's choice wins", "Spanish", {"de_DE"}, "Spanish"},
        {"a saved language no longer shipped", "Klingon", {"de_DE"}, "German"},
        {"a saved path-like text", "../German", {}, "English"},
    };
    // A saved name counts only if the loaded set has it: "Klingon" does not, so de_DE decides and
    // gives German.
    for (const Case& c : cases) EXPECT_EQ(StartLanguage(c.saved, c.locales, l), c.expected) << c.name;
}

TEST(LanguageChoice, ChoosingSwitchesAndKeepsTheChoiceInTheRecord) {
    test::TestRuntime t;
    t.runtime.GetService<KeyValueStore>().SetBackend(std::make_unique<KeyValueStoreRecording>());
    Localization& l = t.runtime.GetService<Localization>();
    ASSERT_TRUE(l.Load((test::ShippedAssets() / "localization")));
    SaveDataManager& save = t.scene().CreateNode("Save").AddComponent<SaveDataManager>();
    EXPECT_TRUE(ChooseLanguage("German"));
    EXPECT_EQ(l.CurrentLanguage(), "German");
    EXPECT_EQ(save.Data().Language, "German");
    // A refused choice must change neither the running language nor the record, so both still say
    // German afterwards.
    EXPECT_FALSE(ChooseLanguage("French"));
    EXPECT_EQ(l.CurrentLanguage(), "German");
    EXPECT_EQ(save.Data().Language, "German");
    // The next start reads it back.
    EXPECT_EQ(StartLanguage(save.Data().Language, {"es_ES"}, l), "German");
}

} // namespace
} // namespace encore
