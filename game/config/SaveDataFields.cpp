/*
 * Converts single fields of a saved record to and from nlohmann JSON, with one overload per value
 * type. Readers convert into a local value first, numbers mostly through AsInt or AsFloat, and
 * assign the caller's field once the outcome is settled. Refused or adjusted values go through
 * Fail, which adds a line to the caller's fault list. Nothing is shared between calls, so fields
 * can be read in any order and their faults gather in one list.
 */
#include "game/config/SaveDataFields.h"

#include "engine/data/JsonText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace encore::savefields {

namespace {

// The constant false lets a reader report and refuse in one return statement. With a null `faults`
// the text is never built, and the result is the same.
bool Fail(std::vector<std::string>* faults, std::string_view name, std::string_view expected,
          const nlohmann::json& found) {
    if (faults) {
        faults->push_back("\"" + std::string(name) + "\": expected " + std::string(expected) + ", found " +
                          DescribeJson(found));
    }
    return false;
}

// An integer in the range of int: JSON integers, or numbers with no fraction (3.0).
bool AsInt(const nlohmann::json& v, int& out) {
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(i);
        return true;
    }
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The range is tested before the cast because converting an out-of-range double to int is
        // undefined. 3.0 passes; 3.5 and 1e10 are refused.
        if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
            d > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

bool AsFloat(const nlohmann::json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // Tested while still a double: 1e39 is finite here but too large for a float.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

// The position of each name is the enum's number, and both Write and Read index by it, so the
// order must follow SkinRarity.
constexpr const char* kRarityNames[] = {"Common", "Rare", "Epic"};

} // namespace

nlohmann::json Write(int value) { return value; }
nlohmann::json Write(bool value) { return value; }
nlohmann::json Write(float value) { return value; }
nlohmann::json Write(const std::string& value) { return value; }
nlohmann::json Write(SkinRarity value) {
    const int i = static_cast<int>(value);
    // A value outside the enum is written as its bare number instead of indexing past the names;
    // reading that number back is refused.
    return i >= 0 && i < 3 ? nlohmann::json(kRarityNames[i]) : nlohmann::json(i);
}
nlohmann::json Write(const std::vector<int>& value) { return value; }
nlohmann::json Write(const Color& value) {
    return nlohmann::json{{"r", value.r}, {"g", value.g}, {"b", value.b}, {"a", value.a}};
}

bool Read(const nlohmann::json& stored, std::string_view name, int& field, std::vector<std::string>* faults) {
    int value = 0;
    if (!AsInt(stored, value)) return Fail(faults, name, "a whole number", stored);
    field = value;
    return true;
}

// False does not mean `field` is untouched here: a whole number out of range still sets it. With
// 0..100, -5 stores 0 and 250 stores 100, both returning false, while 2.5 leaves the field alone.
bool Read(const nlohmann::json& stored, std::string_view name, int& field, std::vector<std::string>* faults, int lo,
          int hi) {
    // Whole numbers of any size are clamped; 2147483648 coins become the most an int holds.
    double whole = 0.0;
    if (stored.is_number_integer() || stored.is_number_unsigned()) {
        whole = stored.get<double>();
    } else if (stored.is_number_float() && std::isfinite(stored.get<double>()) &&
               stored.get<double>() == std::floor(stored.get<double>())) {
        whole = stored.get<double>();
    } else {
        return Fail(faults, name, "a whole number", stored);
    }
    int value = 0;
    if (AsInt(stored, value) && value >= lo && value <= hi) {
        field = value;
        return true;
    }
    // The number is known to lie outside lo..hi, so one not below `lo` is above `hi`. The
    // assignment comes before Fail because the message quotes the new field value.
    field = whole < lo ? lo : hi;
    return Fail(faults, name, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                                  " (stored as " + std::to_string(field) + ")",
                stored);
}

bool Read(const nlohmann::json& stored, std::string_view name, bool& field, std::vector<std::string>* faults) {
    if (!stored.is_boolean()) return Fail(faults, name, "true or false", stored);
    field = stored.get<bool>();
    return true;
}

bool Read(const nlohmann::json& stored, std::string_view name, float& field, std::vector<std::string>* faults) {
    float value = 0.0f;
    if (!AsFloat(stored, value)) return Fail(faults, name, "a finite number", stored);
    field = value;
    return true;
}

bool Read(const nlohmann::json& stored, std::string_view name, std::string& field, std::vector<std::string>* faults) {
    if (!stored.is_string()) return Fail(faults, name, "a text", stored);
    field = stored.get<std::string>();
    return true;
}

bool Read(const nlohmann::json& stored, std::string_view name, SkinRarity& field, std::vector<std::string>* faults) {
    int index = -1;
    if (stored.is_string()) {
        // Names must match exactly, so "rare" leaves index at -1 and is refused. Numbers are
        // accepted too: 1 gives Rare.
        for (int i = 0; i < 3; ++i)
            if (stored.get<std::string>() == kRarityNames[i]) index = i;
    } else if (!AsInt(stored, index)) {
        index = -1;
    }
    if (index < 0 || index > 2) return Fail(faults, name, "\"Common\", \"Rare\" or \"Epic\"", stored);
    field = static_cast<SkinRarity>(index);
    return true;
}

bool Read(const nlohmann::json& stored, std::string_view name, std::vector<int>& field,
          std::vector<std::string>* faults) {
    if (!stored.is_array()) return Fail(faults, name, "a list of whole numbers", stored);
    std::vector<int> values;
    values.reserve(stored.size());
    bool clean = true;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        int value = 0;
        if (AsInt(stored[i], value)) {
            values.push_back(value);
        } else {
            // The index in the fault is the position in the stored list, not in the shortened
            // result: [0, "x", 2] gives {0, 2} and a fault for entry 1.
            clean = Fail(faults, std::string(name) + "[" + std::to_string(i) + "]", "a whole number (entry dropped)",
                         stored[i]);
        }
    }
    // Replaces the old entries even when every stored one was dropped, which leaves an empty list.
    field = std::move(values);
    return clean;
}

bool Read(const nlohmann::json& stored, std::string_view name, std::vector<int>& field,
          std::vector<std::string>* faults, int lo, int hi) {
    std::vector<int> values = field;
    bool clean = Read(stored, name, values, faults);
    // `clean` cannot stand in for this test: it is also false when only some entries were dropped,
    // and the rest must still pass the range filter.
    if (!stored.is_array()) return false;
    const auto outside = [&](int v) { return v < lo || v > hi; };
    // One fault covers all the outside entries together. With 0..4, [0, 9, 2, "x"] yields {0, 2}
    // and two faults, one for the text and one for the range.
    if (std::any_of(values.begin(), values.end(), outside)) {
        clean = Fail(faults, name, "entries from " + std::to_string(lo) + " to " + std::to_string(hi) + " (others dropped)",
                     stored);
        values.erase(std::remove_if(values.begin(), values.end(), outside), values.end());
    }
    field = std::move(values);
    return clean;
}

bool Read(const nlohmann::json& stored, std::string_view name, Color& field, std::vector<std::string>* faults) {
    // Filled apart from `field` so that a bad "b" after a good "r" cannot leave a half-changed
    // colour.
    Color value;
    // The contains tests must run first, since operator[] on a const object requires the key to
    // exist. Only "a" may be absent; if present, it must be a valid number.
    const bool ok = stored.is_object() && stored.contains("r") && stored.contains("g") && stored.contains("b") &&
                    AsFloat(stored["r"], value.r) && AsFloat(stored["g"], value.g) && AsFloat(stored["b"], value.b) &&
                    (!stored.contains("a") || AsFloat(stored["a"], value.a));
    if (!ok) return Fail(faults, name, "a colour {\"r\", \"g\", \"b\", \"a\"} of numbers", stored);
    field = value;
    return true;
}

} // namespace encore::savefields
