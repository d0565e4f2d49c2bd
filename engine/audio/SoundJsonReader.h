// Reads the fields of sound files with one fault per bad field ("file: $.path: message"):
// unknown keys, wrong types and numbers outside their range are reported, and a bad number
// is replaced by the nearest value in range so building can go on.
#pragma once

#include "engine/data/DataErrors.h"

#include <nlohmann/json_fwd.hpp>

#include <initializer_list>
#include <string>
#include <string_view>

namespace encore {

class SoundJsonReader {
public:
    SoundJsonReader(DataErrors& errors, std::string file) : _errors(errors), _file(std::move(file)) {}

    /// Reports a fault at `path`.
    void Fault(const std::string& path, std::string message) const;
    /// True when `value` is an object; reports "expected an object" otherwise.
    bool ExpectObject(const nlohmann::json& value, const std::string& path) const;
    /// True when `value` is an array; reports "expected an array" otherwise.
    bool ExpectArray(const nlohmann::json& value, const std::string& path) const;
    /// Reports every key of `object` that is not in `allowed`.
    void CheckKeys(const nlohmann::json& object, const std::string& path, std::initializer_list<std::string_view> allowed) const;
    /// Reads object[key] into `out` when present (a missing required key is a fault); a number
    /// outside [min, max] is a fault and is clamped.
    void Number(const nlohmann::json& object, const std::string& path, std::string_view key, float& out,
                float min, float max, bool required = false) const;
    /// The same for a whole number.
    void Integer(const nlohmann::json& object, const std::string& path, std::string_view key, int& out,
                 int min, int max, bool required = false) const;
    /// Reads a boolean when present.
    void Boolean(const nlohmann::json& object, const std::string& path, std::string_view key, bool& out) const;
    /// Reads a string when present (a missing required key is a fault); false when absent or wrong.
    bool String(const nlohmann::json& object, const std::string& path, std::string_view key, std::string& out,
                bool required = false) const;

    DataErrors& Errors() const { return _errors; }

private:
    DataErrors& _errors;
    std::string _file;
};

/// "$.layers" + "[2]".
std::string SoundJsonIndexPath(const std::string& path, std::size_t index);
/// "$" + ".gain".
std::string SoundJsonKeyPath(const std::string& path, std::string_view key);

} // namespace encore
