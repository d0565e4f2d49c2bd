// Reading and writing the value types of the saved records (SaveData, DebugSettings) as JSON,
// checked value by value: a wrong type leaves the field at its current value and describes the
// fault, so a damaged field never costs the rest of the record.
#pragma once

#include "engine/math/Color.h"
#include "game/config/SkinRarity.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace encore::savefields {

nlohmann::json Write(int value);
nlohmann::json Write(bool value);
nlohmann::json Write(float value);
nlohmann::json Write(const std::string& value);
nlohmann::json Write(SkinRarity value);
nlohmann::json Write(const std::vector<int>& value);
nlohmann::json Write(const Color& value);

/// Each reads `stored` into `field`; on a fault it leaves `field` as it was (lists: keeps the good
/// entries), appends "\"<name>\": <what was expected>" to `faults` and returns false.
bool Read(const nlohmann::json& stored, std::string_view name, int& field, std::vector<std::string>* faults);
/// A whole number clamped into lo..hi: a number outside it (also one past the range of int) is
/// stored as the nearer end and reported.
bool Read(const nlohmann::json& stored, std::string_view name, int& field, std::vector<std::string>* faults, int lo,
          int hi);
bool Read(const nlohmann::json& stored, std::string_view name, bool& field, std::vector<std::string>* faults);
bool Read(const nlohmann::json& stored, std::string_view name, float& field, std::vector<std::string>* faults);
bool Read(const nlohmann::json& stored, std::string_view name, std::string& field, std::vector<std::string>* faults);
bool Read(const nlohmann::json& stored, std::string_view name, SkinRarity& field, std::vector<std::string>* faults);
bool Read(const nlohmann::json& stored, std::string_view name, std::vector<int>& field,
          std::vector<std::string>* faults);
/// A list whose entries outside lo..hi are dropped (and reported).
bool Read(const nlohmann::json& stored, std::string_view name, std::vector<int>& field,
          std::vector<std::string>* faults, int lo, int hi);
bool Read(const nlohmann::json& stored, std::string_view name, Color& field, std::vector<std::string>* faults);

} // namespace encore::savefields
