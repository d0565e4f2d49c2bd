// Reading JSON text that comes from outside (asset files, saved records, presets): one entry
// point that caps the size and the nesting depth before the parser sees the text, turns every
// parser fault (syntax, a number beyond the range of a double, bad UTF-8) into one short data
// error, and never lets a fault echo the text it was given. DescribeJson is the one way a
// message shows a value: a bounded rendering however large or deep the value is.
#pragma once

#include "engine/data/DataErrors.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace encore {

/// Bounds on one JSON text.
struct JsonLimits {
    std::size_t maxBytes = 16u * 1024u * 1024u; ///< longest accepted text, bytes
    int maxDepth = 256;                          ///< deepest nesting of arrays and objects
};

/// The value of `text`, or nullopt after adding one error for `file` (the whole file: empty
/// path) saying why it was refused.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, const std::string& file, DataErrors& errors,
                                            const JsonLimits& limits = {});

/// The deepest nesting of arrays and objects in `text` (0 for a bare scalar), counted without
/// parsing; it stops counting once `stopAbove` is exceeded.
int JsonNestingDepth(std::string_view text, int stopAbove);

/// A short rendering of `value` for "got ..." parts of messages: scalars as JSON (long texts
/// cut), arrays and objects by their size alone. Never longer than about 60 characters.
std::string DescribeJson(const nlohmann::json& value);

} // namespace encore
