// Which language the game speaks: the one the player chose (kept in the saved record), else the
// first of the system's languages the game has, else English. Choosing a language switches the
// localization and keeps the choice in the record.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace encore {

class Localization;

/// The language to start in: `saved` when it is an enabled language; else the language of the
/// first of `preferredLocales` ("de_DE", "es") the localization answers; else "English" when it
/// is enabled; else the first enabled language.
std::string StartLanguage(std::string_view saved, const std::vector<std::string>& preferredLocales, Localization& localization);
/// Makes `language` the current language and the saved choice; false (nothing changed) when it is
/// not an enabled language.
bool ChooseLanguage(std::string_view language);

} // namespace encore
