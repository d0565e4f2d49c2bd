/*
 * Collects faults in the order they are added and formats each as one text line.
 */
#include "engine/data/DataErrors.h"

namespace encore {

std::string DataError::Text() const {
    std::string text = file;
    // An empty path is left out with its separator: file "a.json" and message "bad" give "a.json:
    // bad".
    if (!path.empty()) text += ": " + path;
    text += ": " + message;
    return text;
}

void DataErrors::Add(std::string file, std::string path, std::string message) {
    _errors.push_back(DataError{std::move(file), std::move(path), std::move(message)});
}

void DataErrors::Append(const DataErrors& other) {
    _errors.insert(_errors.end(), other._errors.begin(), other._errors.end());
}

std::vector<std::string> DataErrors::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(_errors.size());
    for (const DataError& e : _errors) lines.push_back(e.Text());
    return lines;
}

} // namespace encore
