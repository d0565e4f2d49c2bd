/*
 * Works out the start language by falling through the saved choice, the system locales and
 * English, and applies a player's pick to the localization before recording it. Both paths compare
 * names with the same enabled list, by exact match.
 */
#include "game/config/LanguageChoice.h"

#include "engine/platform/Localization.h"
#include "engine/scene/Runtime.h"
#include "game/config/SaveDataManager.h"

#include <algorithm>

namespace encore {

namespace {

bool IsEnabledLanguage(Localization& localization, std::string_view language) {
    const std::vector<std::string>& languages = localization.Languages();
    return std::find(languages.begin(), languages.end(), language) != languages.end();
}

} // namespace

std::string StartLanguage(std::string_view saved, const std::vector<std::string>& preferredLocales, Localization& localization) {
    if (!saved.empty() && IsEnabledLanguage(localization, saved)) return std::string(saved);
    for (const std::string& locale : preferredLocales) {
        // An empty answer means this locale has no language to offer, so the next one in order of
        // preference is asked.
        std::string language = localization.LanguageOfLocale(locale);
        if (!language.empty()) return language;
    }
    if (IsEnabledLanguage(localization, "English")) return "English";
    const std::vector<std::string>& languages = localization.Languages();
    // front() needs a non-empty list, so with nothing enabled the plain name is returned.
    return languages.empty() ? std::string("English") : languages.front();
}

bool ChooseLanguage(std::string_view language) {
    Runtime* runtime = Runtime::Current();
    Localization* localization = runtime ? runtime->FindService<Localization>() : nullptr;
    // The switch comes before the save, so a refused language never reaches the record.
    if (!localization || !IsEnabledLanguage(*localization, language) || !localization->SetCurrentLanguage(language)) return false;
    if (SaveDataManager* save = SaveDataManager::Instance()) save->Data().Language = std::string(language);
    return true;
}

} // namespace encore
