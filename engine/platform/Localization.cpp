/*
 * Loads the translated texts of a folder and looks terms up in the current language. Load reads
 * the manifest, then one file per listed language, then the locale table, which may refer only to
 * languages already loaded; it gathers faults and carries on past bad entries. Languages,
 * SetCurrentLanguage, LanguageOfLocale and Translate first call EnsureLoaded, which loads the
 * default folder unless a load was already tried, while HasTerm and CurrentLanguage read the state
 * as it is.
 */
#include "engine/platform/Localization.h"

#include "engine/data/AssetFolders.h"
#include "engine/data/JsonText.h"
#include "engine/scene/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

namespace encore {

namespace {

constexpr std::size_t kMaxFileBytes = 4u * 1024u * 1024u;

// Language names become file names: letters, digits, blanks, '-', '_', '(' and ')' only.
bool IsSafeLanguageName(const std::string& name) {
    // With no '.' or '/' allowed, a manifest entry cannot name a file outside the localization
    // folder.
    if (name.empty() || name.size() > 64 || name.front() == ' ') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
               c == '_' || c == '(' || c == ')';
    });
}

std::string Quote(std::string_view s) {
    // Written as a JSON string, so quotes and control characters show escaped in the log; invalid
    // UTF-8 is replaced rather than throwing.
    return nlohmann::json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

constexpr std::string_view kFolderName = "localization/";

// Reads a JSON file of the localization folder (at most 4 MiB, nesting capped); nullopt after
// adding the fault to `errors`.
std::optional<nlohmann::json> ReadJson(const std::filesystem::path& path, const std::string& display, DataErrors& errors) {
    std::error_code ec;
    std::string text;
    // With the error code overload, a path that cannot be examined gives false instead of
    // throwing.
    if (!std::filesystem::is_regular_file(path, ec) || !AssetFolders::ReadText(path, text, kMaxFileBytes)) {
        errors.Add(display, "", "file not found");
        return std::nullopt;
    }
    JsonLimits limits;
    limits.maxBytes = kMaxFileBytes;
    return ParseJsonText(text, display, errors, limits);
}

} // namespace

Localization::Localization(Runtime& runtime) { (void)runtime; }

std::filesystem::path Localization::DefaultFolder() {
    const char* assets = std::getenv("ENCORE_ASSETS");
    if (!assets || !*assets) return {};
    return std::filesystem::path(assets) / "localization";
}

bool Localization::Load(const std::filesystem::path& folder, DataErrors* errors) {
    // Set before anything is read, so EnsureLoaded does not repeat a failed load. The old
    // languages are dropped here and do not come back when the new folder is faulty.
    _loaded = true;
    _languages.clear();
    _terms.clear();
    _locales.clear();
    _reportedMissing.clear();
    DataErrors found;
    // Each way out of Load ends here. The result rests on this load's own faults, so entries
    // already in the caller's list do not affect it.
    const auto finish = [&] {
        for (const std::string& line : found.Lines()) Log::Error("Localization: " + line);
        const bool clean = found.Empty();
        if (errors) errors->Append(found);
        return clean;
    };

    const std::string manifestName = std::string(kFolderName) + "languages.json";
    const std::optional<nlohmann::json> manifest = ReadJson(folder / "languages.json", manifestName, found);
    if (!manifest) return finish();
    if (!manifest->is_object() || !manifest->contains("languages") || !(*manifest)["languages"].is_array()) {
        found.Add(manifestName, "$", "expected an object with a \"languages\" list of names");
        return finish();
    }
    const nlohmann::json& names = (*manifest)["languages"];
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string where = "$.languages[" + std::to_string(i) + "]";
        if (!names[i].is_string() || !IsSafeLanguageName(names[i].get<std::string>())) {
            found.Add(manifestName, where, "expected a language name (letters, digits, blanks, '-', '_')");
            continue;
        }
        const std::string language = names[i].get<std::string>();
        // _terms holds the languages whose file loaded, so a name whose first try failed is tried
        // again, not reported as listed twice.
        if (_terms.count(language)) {
            found.Add(manifestName, where, Quote(language) + " is listed twice");
            continue;
        }
        const std::string fileName = std::string(kFolderName) + language + ".json";
        DataErrors fileErrors;
        const std::optional<nlohmann::json> file = ReadJson(folder / (language + ".json"), fileName, fileErrors);
        if (!file) {
            for (DataError e : fileErrors.All()) found.Add(e.file, e.path, e.message + "; language left out");
            continue;
        }
        if (!file->is_object()) {
            found.Add(fileName, "$", std::string("expected an object of term texts, found ") + file->type_name() +
                                         "; language left out");
            continue;
        }
        Terms terms;
        for (const auto& [term, text] : file->items()) {
            if (!text.is_string()) {
                found.Add(fileName, "$[" + Quote(term) + "]", std::string("expected a text, found ") + text.type_name());
                continue;
            }
            terms.emplace(term, text.get<std::string>());
        }
        // Both containers are filled together and hold the same languages: _languages in manifest
        // order, _terms for look-up by name.
        _terms.emplace(language, std::move(terms));
        _languages.push_back(language);
    }
    // Optional: which system locale (language code) each language answers, {"de": "German", ...}.
    if (manifest->contains("locales")) {
        const nlohmann::json& locales = (*manifest)["locales"];
        if (!locales.is_object()) {
            found.Add(manifestName, "$.locales", "expected an object of language codes and language names");
        } else {
            for (const auto& [code, language] : locales.items()) {
                const std::string where = "$.locales[" + Quote(code) + "]";
                // A language left out above fails this test too, so one broken file also makes its
                // locale entries faults.
                if (!language.is_string() || !_terms.count(language.get<std::string>())) {
                    found.Add(manifestName, where, "expected the name of a listed language");
                    continue;
                }
                // Codes are shortened first: "de" and "de_DE" both become "de", and the one
                // visited later wins.
                _locales[LanguageCode(code)] = language.get<std::string>();
            }
        }
    }
    // The chosen language survives a reload if it is still listed. With "English" current and
    // German and French loaded, in that order, German takes over; with none loaded the name stays
    // and terms read as themselves.
    if (std::find(_languages.begin(), _languages.end(), _current) == _languages.end() && !_languages.empty())
        _current = _languages.front();
    return finish();
}

std::string Localization::LanguageCode(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        // std::tolower is undefined for negative values other than EOF, and a plain char can hold
        // them, hence the cast.
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code;
}

std::string Localization::LanguageOfLocale(std::string_view locale) {
    EnsureLoaded();
    const auto found = _locales.find(LanguageCode(locale));
    return found == _locales.end() ? std::string() : found->second;
}

void Localization::EnsureLoaded() {
    if (_loaded) return;
    const std::filesystem::path folder = DefaultFolder();
    if (folder.empty()) {
        // Marks the attempt as done, so later look-ups do not repeat the warning.
        _loaded = true;
        Log::Warning("Localization: no localization folder (ENCORE_ASSETS is not set); terms read as their keys");
        return;
    }
    Load(folder);
}

const std::vector<std::string>& Localization::Languages() {
    EnsureLoaded();
    return _languages;
}

bool Localization::SetCurrentLanguage(std::string_view language) {
    EnsureLoaded();
    if (_terms.find(language) == _terms.end()) {
        Log::Warning("Localization: language " + Quote(language) + " is not enabled; staying with " + Quote(_current));
        return false;
    }
    _current = std::string(language);
    return true;
}

// Does not load anything: before the first load it is false for every term.
bool Localization::HasTerm(std::string_view term) const {
    auto language = _terms.find(_current);
    return language != _terms.end() && language->second.count(std::string(term)) != 0;
}

std::string Localization::Translate(std::string_view term) {
    EnsureLoaded();
    auto language = _terms.find(_current);
    if (language != _terms.end()) {
        auto text = language->second.find(std::string(term));
        if (text != language->second.end()) return text->second;
    }
    // insert tells whether the pair is new, so a missing text is logged once until Load clears the
    // set. Language names hold no line break, so two different pairs cannot form the same entry.
    if (_reportedMissing.insert(_current + '\n' + std::string(term)).second)
        Log::Warning("Localization: no " + Quote(_current) + " text for the term " + Quote(term));
    return std::string(term);
}

} // namespace encore
