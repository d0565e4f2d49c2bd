#include "engine/platform/Localization.h"

#include "engine/scene/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace encore {

namespace {

constexpr std::uintmax_t kMaxFileBytes = 4u * 1024u * 1024u;

// Language names become file names: letters, digits, blanks, '-', '_', '(' and ')' only.
bool IsSafeLanguageName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name.front() == ' ') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
               c == '_' || c == '(' || c == ')';
    });
}

std::string Quote(std::string_view s) {
    return nlohmann::json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Reads a JSON file; false with the fault in `problem`.
bool ReadJson(const std::filesystem::path& path, nlohmann::json& out, std::string& problem) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        problem = "file not found";
        return false;
    }
    if (std::filesystem::file_size(path, ec) > kMaxFileBytes) {
        problem = "larger than 4 MiB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        problem = "cannot be read";
        return false;
    }
    try {
        out = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        problem = std::string("not valid JSON: ") + e.what();
        return false;
    }
    return true;
}

} // namespace

Localization::Localization(Runtime& runtime) { (void)runtime; }

std::filesystem::path Localization::DefaultFolder() {
    const char* assets = std::getenv("ENCORE_ASSETS");
    if (!assets || !*assets) return {};
    return std::filesystem::path(assets) / "localization";
}

bool Localization::Load(const std::filesystem::path& folder, std::vector<std::string>* faults) {
    _loaded = true;
    _languages.clear();
    _terms.clear();
    _reportedMissing.clear();
    bool clean = true;
    auto fault = [&](const std::string& message) {
        clean = false;
        Log::Error("Localization: " + message);
        if (faults) faults->push_back(message);
    };

    const std::string manifestName = "localization/languages.json";
    nlohmann::json manifest;
    std::string problem;
    if (!ReadJson(folder / "languages.json", manifest, problem)) {
        fault(manifestName + ": " + problem);
        return false;
    }
    if (!manifest.is_object() || !manifest.contains("languages") || !manifest["languages"].is_array()) {
        fault(manifestName + ": expected an object with a \"languages\" list of names");
        return false;
    }
    const nlohmann::json& names = manifest["languages"];
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string where = manifestName + ": languages[" + std::to_string(i) + "]";
        if (!names[i].is_string() || !IsSafeLanguageName(names[i].get<std::string>())) {
            fault(where + ": expected a language name (letters, digits, blanks, '-', '_')");
            continue;
        }
        const std::string language = names[i].get<std::string>();
        if (_terms.count(language)) {
            fault(where + ": " + Quote(language) + " is listed twice");
            continue;
        }
        const std::string fileName = "localization/" + language + ".json";
        nlohmann::json file;
        if (!ReadJson(folder / (language + ".json"), file, problem)) {
            fault(fileName + ": " + problem + "; language left out");
            continue;
        }
        if (!file.is_object()) {
            fault(fileName + ": expected an object of term texts, found " + file.type_name() + "; language left out");
            continue;
        }
        Terms terms;
        for (const auto& [term, text] : file.items()) {
            if (!text.is_string()) {
                fault(fileName + ": " + Quote(term) + ": expected a text, found " + text.type_name());
                continue;
            }
            terms.emplace(term, text.get<std::string>());
        }
        _terms.emplace(language, std::move(terms));
        _languages.push_back(language);
    }
    if (std::find(_languages.begin(), _languages.end(), _current) == _languages.end() && !_languages.empty())
        _current = _languages.front();
    return clean;
}

void Localization::EnsureLoaded() {
    if (_loaded) return;
    const std::filesystem::path folder = DefaultFolder();
    if (folder.empty()) {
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
    if (_reportedMissing.insert(_current + '\n' + std::string(term)).second)
        Log::Warning("Localization: no " + Quote(_current) + " text for the term " + Quote(term));
    return std::string(term);
}

} // namespace encore
