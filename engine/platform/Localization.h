// Translated texts: the enabled languages, the current one, and term look-up ("Generic/Level" ->
// "Level"). A folder holds `languages.json` ({"languages": ["English", ...]}, in menu order)
// and one `<Language>.json` per language mapping each term to its text; the manifest may also
// name the language each system locale's code answers ({"locales": {"de": "German"}}). A term the
// current language lacks reads as the term itself and is logged once.
#pragma once

#include "engine/data/DataErrors.h"
#include "engine/scene/Runtime.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace encore {

class Localization : public Service {
public:
    explicit Localization(Runtime& runtime);

    /// The localization folder of the shipped assets named by the ENCORE_ASSETS environment
    /// variable; empty when it is not set.
    static std::filesystem::path DefaultFolder();

    /// Replaces every language with those of `folder`. Each fault (file, place in it, what was
    /// expected) is logged and added to `errors`; bad entries are skipped and a language whose
    /// file cannot be read is left out. True when nothing was wrong.
    bool Load(const std::filesystem::path& folder, DataErrors* errors = nullptr);

    /// Enabled languages in menu order (loads DefaultFolder() first if nothing was loaded).
    const std::vector<std::string>& Languages();
    const std::string& CurrentLanguage() const { return _current; }
    /// False (and logged) when `language` is not enabled; the current language then stays.
    bool SetCurrentLanguage(std::string_view language);

    /// The current language's text for `term`, or `term` itself when it has none.
    std::string Translate(std::string_view term);
    /// True when the current language has a text for `term`.
    bool HasTerm(std::string_view term) const;
    /// Calls `visit(std::string_view text)` for every text of the current language.
    template <class Visit> void ForEachText(Visit&& visit) {
        EnsureLoaded();
        const auto language = _terms.find(_current);
        if (language == _terms.end()) return;
        for (const auto& [term, text] : language->second)
            visit(std::string_view(text));
    }
    /// The enabled language a system locale ("de_DE.UTF-8", "es-MX", "en") answers; empty when
    /// the manifest names none for its language code.
    std::string LanguageOfLocale(std::string_view locale);
    /// The lower-case language code of a locale: "de_DE.UTF-8" -> "de".
    static std::string LanguageCode(std::string_view locale);

private:
    void EnsureLoaded();

    using Terms = std::unordered_map<std::string, std::string>;
    std::vector<std::string> _languages;
    std::map<std::string, Terms, std::less<>> _terms;
    std::map<std::string, std::string, std::less<>> _locales;
    std::string _current = "English";
    std::set<std::string> _reportedMissing;
    bool _loaded = false;
};

} // namespace encore
