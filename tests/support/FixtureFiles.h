// The tests' data files under tests/fixtures: small asset folders and JSON documents (course
// pieces, broken and clean data folders) kept as files rather than built in code.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace encore::test {

/// The path of a file or folder under tests/fixtures ("run_course/templates").
inline std::filesystem::path FixturePath(const std::string& relative) {
    return std::filesystem::path(ENCORE_SOURCE_DIR) / "tests" / "fixtures" / relative;
}

/// The text of a fixture file; throws, naming the file, when it cannot be read.
inline std::string ReadFixtureText(const std::string& relative) {
    const std::filesystem::path file = FixturePath(relative);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("the fixture " + file.string() + " cannot be read");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The JSON document of a fixture file; throws, naming the file, when it cannot be read or parsed.
inline nlohmann::json ReadJsonFixture(const std::string& relative) {
    nlohmann::json document = nlohmann::json::parse(ReadFixtureText(relative), nullptr, false);
    if (document.is_discarded()) throw std::runtime_error("the fixture " + FixturePath(relative).string() + " is not JSON");
    return document;
}

} // namespace encore::test
