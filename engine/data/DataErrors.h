// Faults found while reading designer data. Every fault is one line naming the file, the JSON
// path inside it and what was expected:
//   assets/templates/Coin.json: $.children[2].components[0]._speed: expected a number, got "fast"
// Readers collect every fault of a file instead of stopping at the first one.
#pragma once

#include <string>
#include <vector>

namespace encore {

/// One fault in one data file.
struct DataError {
    std::string file;    ///< display path of the file ("assets/settings/LevelSetting.json")
    std::string path;    ///< JSON path inside the file ("$._biomes[0]._fogColor"); empty for the whole file
    std::string message; ///< what was wrong or expected

    /// "file: path: message".
    std::string Text() const;
};

/// The faults of one reading task (a file, a template instance with its nested templates, ...).
class DataErrors {
public:
    void Add(std::string file, std::string path, std::string message);
    void Append(const DataErrors& other);
    bool Empty() const { return _errors.empty(); }
    std::size_t Count() const { return _errors.size(); }
    const std::vector<DataError>& All() const { return _errors; }
    /// Every fault as one text line.
    std::vector<std::string> Lines() const;

private:
    std::vector<DataError> _errors;
};

} // namespace encore
