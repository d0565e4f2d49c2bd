/*
 * Loads language data through the runtime's Localization service and checks translation, locale
 * lookup and fault reports. Loading starts from languages.json, which lists the languages and may
 * map locale codes to them; each listed language then has its own JSON file from term to text.
 * Tests use either the shipped assets or small folders with planted faults. Load returns false on
 * a fault yet keeps the parts that were good, so the fault tests check both the reported lines and
 * what can still be translated.
 */
#include "engine/platform/Localization.h"
#include "tests/support/ShippedAssets.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace encore {
namespace {


// Counts lines, not occurrences: a line holding the text twice adds one.
int CountContaining(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

TEST(Localization, ShippedLanguagesLoadCleanlyAndTranslateTheGameTerms) {
    test::TestRuntime t;
    Localization& l = t.runtime.GetService<Localization>();
    DataErrors errors;
    // The message guards against an empty list, since Load could fail without an entry and front()
    // on an empty vector is undefined.
    ASSERT_TRUE(l.Load(test::ShippedAssets() / "localization", &errors)) << (errors.Empty() ? "" : errors.All().front().Text());
    EXPECT_EQ(l.Languages(), (std::vector<std::string>{"English", "German", "Spanish"}));
    // English is current straight after loading, before a language has been chosen.
    EXPECT_EQ(l.CurrentLanguage(), "English");

    struct Case {
        const char* language;
        const char* term;
        const char* text;
    };
    const Case cases[] = {
        {"English", "Generic/Level", "Level"},      {"English", "InGame/Rockstar", "Rockstar"},
        {"English", "UI/TapToStart", "Tap to start"}, {"German", "InGame/Famous", "Berühmt"},
        {"German", "UI/Retry", "Nochmal"},           {"Spanish", "Generic/Level", "Nivel"},
        {"Spanish", "InGame/Praise/Awesome", "¡Genial!"},
    };
    for (const Case& c : cases) {
        // Translate answers in the current language, so each row has to select its own first.
        ASSERT_TRUE(l.SetCurrentLanguage(c.language));
        EXPECT_EQ(l.Translate(c.term), c.text) << c.language << " " << c.term;
    }
}

TEST(Localization, EveryShippedLanguageHasEveryEnglishTerm) {
    test::TestRuntime t;
    Localization& l = t.runtime.GetService<Localization>();
    ASSERT_TRUE(l.Load(test::ShippedAssets() / "localization"));
    std::ifstream in(test::ShippedAssets() / "localization" / "English.json");
    // The reference list is parsed straight from the file, so a term dropped by Load shows up as
    // missing instead of vanishing from both sides.
    const nlohmann::json english = nlohmann::json::parse(in);
    // These terms are pinned by name: one missing from English would otherwise pass the loop below
    // unnoticed.
    for (const char* term : {"Generic/Level", "InGame/Unknown", "InGame/Obscure", "InGame/Known", "InGame/Famous",
                             "InGame/Rockstar", "InGame/Praise/Nice", "InGame/Praise/Wow", "InGame/Praise/Awesome"})
        EXPECT_TRUE(english.contains(term)) << term;
    // Loops over a copy, so switching languages in the body cannot disturb the iteration.
    for (const std::string& language : std::vector<std::string>(l.Languages())) {
        ASSERT_TRUE(l.SetCurrentLanguage(language));
        // The check runs one way: a term that exists only in another language is not noticed.
        for (const auto& [term, text] : english.items()) EXPECT_TRUE(l.HasTerm(term)) << language << " lacks " << term;
    }
}

TEST(Localization, MissingTermReadsAsItsKeyAndIsLoggedOnce) {
    test::TestRuntime t;
    Localization& l = t.runtime.GetService<Localization>();
    ASSERT_TRUE(l.Load(test::ShippedAssets() / "localization"));
    EXPECT_EQ(l.Translate("InGame/NoSuchTerm"), "InGame/NoSuchTerm");
    EXPECT_EQ(l.Translate("InGame/NoSuchTerm"), "InGame/NoSuchTerm");
    // Two lookups give one line, so text drawn again and again does not flood the log.
    EXPECT_EQ(CountContaining(t.logs, "InGame/NoSuchTerm"), 1);
    // Another language reports its own miss once.
    ASSERT_TRUE(l.SetCurrentLanguage("German"));
    EXPECT_EQ(l.Translate("InGame/NoSuchTerm"), "InGame/NoSuchTerm");
    // The log still holds the English line, so the German miss brings the total to two.
    EXPECT_EQ(CountContaining(t.logs, "InGame/NoSuchTerm"), 2);
}

TEST(Localization, UnknownLanguageIsRefusedAndTheCurrentOneStays) {
    test::TestRuntime t;
    Localization& l = t.runtime.GetService<Localization>();
    ASSERT_TRUE(l.Load(test::ShippedAssets() / "localization"));
    ASSERT_TRUE(l.SetCurrentLanguage("Spanish"));
    EXPECT_FALSE(l.SetCurrentLanguage("Klingon"));
    EXPECT_FALSE(l.SetCurrentLanguage("../English"));
    EXPECT_EQ(l.CurrentLanguage(), "Spanish");
    // The Spanish text shows that the refused switches left the loaded terms in place, not just
    // the language's name.
    EXPECT_EQ(l.Translate("Generic/Level"), "Nivel");
}

TEST(Localization, BadFilesAreReportedWithFileAndPlaceAndTheGoodPartsStay) {
    test::TempFolder folder;
    // Entry 0 is good, 1 is not a plain name, 2 has a file that is cut off, 3 is a number and 4
    // repeats entry 0. Only English survives.
    folder.Write("languages.json", R"({"languages": ["English", "../secret", "French", 3, "English"]})");
    folder.Write("English.json", R"({"Generic/Level": "Level", "InGame/Known": 5})");
    folder.Write("French.json", R"({"Generic/Level": "Niv)");
    test::TestRuntime t;
    Localization& l = t.runtime.GetService<Localization>();
    DataErrors errors;
    EXPECT_FALSE(l.Load(folder.path, &errors));
    const std::vector<std::string> faults = errors.Lines();
    EXPECT_EQ(l.Languages(), (std::vector<std::string>{"English"}));
    EXPECT_EQ(l.Translate("Generic/Level"), "Level");
    // A value that is not text drops just that term, which then reads as its key; the rest of the
    // file stays.
    EXPECT_EQ(l.Translate("InGame/Known"), "InGame/Known");

    const char* expected[] = {
        "languages.json: $.languages[1]: expected a language name",
        "French.json: invalid JSON",
        "languages.json: $.languages[3]: expected a language name",
        "languages.json: $.languages[4]: \"English\" is listed twice",
        "English.json: $[\"InGame/Known\"]: expected a text, found number",
    };
    // Each fault must appear exactly once, in whatever order. Together with the size check below,
    // this rules out unexpected ones.
    for (const char* e : expected) EXPECT_EQ(CountContaining(faults, e), 1) << e;
    EXPECT_EQ(faults.size(), std::size(expected));
}

TEST(Localization, SystemLocalesAnswerTheirLanguage) {
    test::TestRuntime t;
    Localization& l = t.runtime.GetService<Localization>();
    ASSERT_TRUE(l.Load(test::ShippedAssets() / "localization"));
    // Only the part before the underscore or hyphen decides, in either case: "de-AT" and "DE" both
    // give German. A full language name such as "german" is not a locale code, and a language that
    // is not shipped gives an empty answer.
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE", "German"}, {"de-AT", "German"}, {"DE", "German"},   {"es_MX.UTF-8", "Spanish"}, {"es", "Spanish"},
        {"en_GB", "English"}, {"fr_FR", ""},     {"C", ""},           {"", ""},                  {"german", ""},
    };
    for (const auto& [locale, language] : cases) EXPECT_EQ(l.LanguageOfLocale(locale), language) << locale;
}

TEST(Localization, BadLocaleTableIsReportedAndTheLanguagesStay) {
    test::TempFolder folder;
    // One usable entry, one naming a language that is not listed, and one that is not text.
    folder.Write("languages.json", R"({"languages": ["English"], "locales": {"en": "English", "fr": "French", "xx": 4}})");
    folder.Write("English.json", R"({"Generic/Level": "Level"})");
    test::TestRuntime t;
    Localization& l = t.runtime.GetService<Localization>();
    DataErrors errors;
    EXPECT_FALSE(l.Load(folder.path, &errors));
    EXPECT_EQ(l.Languages(), (std::vector<std::string>{"English"}));
    // The good entry still works although Load returned false.
    EXPECT_EQ(l.LanguageOfLocale("en_US"), "English");
    EXPECT_EQ(l.LanguageOfLocale("fr_FR"), "");
    const std::vector<std::string> faults = errors.Lines();
    EXPECT_EQ(CountContaining(faults, "$.locales[\"fr\"]: expected the name of a listed language"), 1);
    EXPECT_EQ(CountContaining(faults, "$.locales[\"xx\"]"), 1);
    EXPECT_EQ(faults.size(), 2u);
}

TEST(Localization, MissingFolderLeavesTermsAsKeys) {
    test::TempFolder folder;
    test::TestRuntime t;
    Localization& l = t.runtime.GetService<Localization>();
    DataErrors errors;
    EXPECT_FALSE(l.Load(folder.path / "absent", &errors));
    const std::vector<std::string> faults = errors.Lines();
    // A missing list is one fault: with no languages named, there are no further files to report.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("languages.json: file not found"), std::string::npos);
    EXPECT_TRUE(l.Languages().empty());
    EXPECT_EQ(l.Translate("Generic/Level"), "Generic/Level");
}

} // namespace
} // namespace encore
