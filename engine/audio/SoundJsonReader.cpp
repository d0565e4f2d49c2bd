/*
 * Pulls typed fields out of parsed JSON objects and reports each problem under the file's name and
 * the field's path. A caller checks the shape with ExpectObject or ExpectArray, passes its known
 * keys to CheckKeys, then reads fields into variables that already hold their defaults. An absent
 * field or one of the wrong type leaves that default in place, so one pass can report several
 * faults. The DataErrors object is held by reference and must outlive the reader.
 */
#include "engine/audio/SoundJsonReader.h"

#include "engine/data/JsonText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace encore {
namespace {

// %g keeps six significant digits, so the limit 0.95f widened to double prints as 0.95, not
// 0.949999988.
std::string SoundNumberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string SoundGot(const nlohmann::json& value) { return ", got " + DescribeJson(value); }

} // namespace

std::string SoundJsonIndexPath(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }

// The key is copied to a std::string because operator+ does not join a string and a string_view.
std::string SoundJsonKeyPath(const std::string& path, std::string_view key) { return path + "." + std::string(key); }

void SoundJsonReader::Fault(const std::string& path, std::string message) const { _errors.Add(_file, path, std::move(message)); }

bool SoundJsonReader::ExpectObject(const nlohmann::json& value, const std::string& path) const {
    if (value.is_object()) return true;
    Fault(path, "expected an object" + SoundGot(value));
    return false;
}

bool SoundJsonReader::ExpectArray(const nlohmann::json& value, const std::string& path) const {
    if (value.is_array()) return true;
    Fault(path, "expected an array" + SoundGot(value));
    return false;
}

// Needs an object, since it.key() throws on iterators of other JSON types. Only surplus keys are
// found here; missing ones are up to the field readers.
void SoundJsonReader::CheckKeys(const nlohmann::json& object, const std::string& path,
                                std::initializer_list<std::string_view> allowed) const {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            Fault(SoundJsonKeyPath(path, it.key()), "unknown field");
    }
}

void SoundJsonReader::Number(const nlohmann::json& object, const std::string& path, std::string_view key, float& out,
                             float min, float max, bool required) const {
    const std::string at = SoundJsonKeyPath(path, key);
    const auto it = object.find(key);
    if (it == object.end()) {
        if (required) Fault(at, "missing (expected a number from " + SoundNumberText(min) + " to " + SoundNumberText(max) + ")");
        return;
    }
    if (!it->is_number()) {
        Fault(at, "expected a number" + SoundGot(*it));
        return;
    }
    const double value = it->get<double>();
    // Written as a negated in-range test so that NaN, which fails both comparisons, counts as a
    // fault too.
    if (!(value >= min && value <= max)) {
        Fault(at, "expected a number from " + SoundNumberText(min) + " to " + SoundNumberText(max) + SoundGot(*it));
        // With limits 0.05 to 0.95, a value of 1.5 gives 0.95. NaN has no nearest limit, so it
        // becomes min.
        out = std::isnan(value) ? min : static_cast<float>(std::clamp<double>(value, min, max));
        return;
    }
    out = static_cast<float>(value);
}

void SoundJsonReader::Integer(const nlohmann::json& object, const std::string& path, std::string_view key, int& out,
                              int min, int max, bool required) const {
    const std::string at = SoundJsonKeyPath(path, key);
    const auto it = object.find(key);
    if (it == object.end()) {
        if (required) Fault(at, "missing (expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ")");
        return;
    }
    // The JSON type decides, not the value: 3.0 is stored as a float and is refused.
    if (!it->is_number_integer()) {
        Fault(at, "expected a whole number" + SoundGot(*it));
        return;
    }
    // Compared in 64 bits before narrowing, so 5000000000 with a maximum of 1073741824 clamps to
    // that maximum instead of wrapping in an int.
    const std::int64_t value = it->get<std::int64_t>();
    if (value < min || value > max) {
        Fault(at, "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) + SoundGot(*it));
        out = static_cast<int>(std::clamp<std::int64_t>(value, min, max));
        return;
    }
    out = static_cast<int>(value);
}

// Absence is not a fault here, so the caller's default must be a sensible value.
void SoundJsonReader::Boolean(const nlohmann::json& object, const std::string& path, std::string_view key, bool& out) const {
    const auto it = object.find(key);
    if (it == object.end()) return;
    if (!it->is_boolean()) {
        Fault(SoundJsonKeyPath(path, key), "expected true or false" + SoundGot(*it));
        return;
    }
    out = it->get<bool>();
}

// Returns true only when `out` was written, so callers can chain a check of the text without
// reporting a missing field twice.
bool SoundJsonReader::String(const nlohmann::json& object, const std::string& path, std::string_view key, std::string& out,
                             bool required) const {
    const auto it = object.find(key);
    if (it == object.end()) {
        if (required) Fault(SoundJsonKeyPath(path, key), "missing (expected a string)");
        return false;
    }
    if (!it->is_string()) {
        Fault(SoundJsonKeyPath(path, key), "expected a string" + SoundGot(*it));
        return false;
    }
    out = it->get<std::string>();
    return true;
}

} // namespace encore
