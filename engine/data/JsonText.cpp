/*
 * Guards the JSON parser and words its faults. ParseJsonText checks the byte count first, then the
 * nesting depth with a plain scan, and only then parses, so oversized or very deep text never
 * reaches the parser. A refusal adds one error to the caller's list and gives nullopt; no parser
 * exception leaves the function. DescribeJson serves messages about values that did parse, and
 * stays short for large ones.
 */
#include "engine/data/JsonText.h"

#include <nlohmann/json.hpp>

namespace encore {

namespace {

constexpr std::size_t kMaxShownText = 40;

// The parser's message without its "[json.exception.parse_error.101] " prefix, cut short: the
// parser quotes the token it stopped at, which may be a whole megabyte-long string.
std::string ParserMessage(const nlohmann::json::exception& e) {
    std::string what = e.what();
    if (const auto close = what.find("] "); what.starts_with("[json.exception") && close != std::string::npos) {
        what.erase(0, close + 2);
    }
    constexpr std::size_t kMaxMessage = 160;
    if (what.size() > kMaxMessage) what = what.substr(0, kMaxMessage) + "...";
    return what;
}

// A flat array or object of a few scalars is shown whole (cut to length); anything larger or
// nested by its size alone, so describing a value never walks or copies a deep tree.
bool IsSmallFlat(const nlohmann::json& value) {
    constexpr std::size_t kMaxShownMembers = 8;
    if (value.size() > kMaxShownMembers) return false;
    for (const auto& member : value) {
        if (member.is_structured()) return false;
    }
    return true;
}

std::string Cut(std::string text) {
    if (text.size() <= kMaxShownText) return text;
    return text.substr(0, kMaxShownText) + "...";
}

// Uses the largest unit that divides evenly: 16777216 gives "16 MiB", while 1536 stays "1536
// bytes" instead of being rounded.
std::string FormatBytes(std::size_t bytes) {
    if (bytes % (1024u * 1024u) == 0) return std::to_string(bytes / (1024u * 1024u)) + " MiB";
    if (bytes % 1024u == 0) return std::to_string(bytes / 1024u) + " KiB";
    return std::to_string(bytes) + " bytes";
}

} // namespace

// Brackets inside strings do not count, so {"a":["[["]} has depth 2. Bracket kinds are not matched
// against each other, since the parser rejects such text afterwards.
int JsonNestingDepth(std::string_view text, int stopAbove) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is skipped whatever it is; otherwise an escaped
            // quote would end the string early and the brackets after it would be counted.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            if (++depth > deepest) {
                deepest = depth;
                if (deepest > stopAbove) return deepest;
            }
            break;
        case ']':
        case '}':
            // A stray closing bracket must not push the depth below zero, or later openings would
            // be undercounted.
            if (depth > 0) --depth;
            break;
        default: break;
        }
    }
    return deepest;
}

std::optional<nlohmann::json> ParseJsonText(std::string_view text, const std::string& file, DataErrors& errors,
                                            const JsonLimits& limits) {
    if (text.size() > limits.maxBytes) {
        errors.Add(file, "", "larger than " + FormatBytes(limits.maxBytes));
        return std::nullopt;
    }
    // The limit is also the stopping point, so a text that is too deep is scanned only up to the
    // bracket that exceeds it.
    if (JsonNestingDepth(text, limits.maxDepth) > limits.maxDepth) {
        errors.Add(file, "", "nested deeper than " + std::to_string(limits.maxDepth) + " levels");
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        errors.Add(file, "", "invalid JSON: " + ParserMessage(e));
        return std::nullopt;
    }
}

std::string DescribeJson(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::array:
        // The replace handler matters: by default dump throws on invalid UTF-8, and describing a
        // fault would then raise another.
        if (IsSmallFlat(value)) return Cut(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        return "a list of " + std::to_string(value.size()) + " entries";
    case nlohmann::json::value_t::object:
        if (IsSmallFlat(value)) return Cut(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        return "an object of " + std::to_string(value.size()) + " members";
    case nlohmann::json::value_t::string: {
        const std::string& s = value.get_ref<const std::string&>();
        if (s.size() <= kMaxShownText) return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        // Cutting at byte 40 can split a multi-byte character; the replace handler renders the
        // broken tail as a replacement character.
        return nlohmann::json(s.substr(0, kMaxShownText)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
               "... (" + std::to_string(s.size()) + " bytes)";
    }
    case nlohmann::json::value_t::binary: return "binary data";
    case nlohmann::json::value_t::discarded: return "nothing";
    default: return value.dump();
    }
}

} // namespace encore
