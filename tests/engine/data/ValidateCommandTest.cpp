// `encore validate` run as a program on the fixture folders: exit 0 and silence on clean data,
// exit 1 and one line per fault naming file and field otherwise; bad flags exit 2.
#include "tests/support/FixtureFiles.h"
#include "tests/support/ShippedAssets.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// exitCode stays -1 when the program could not be started or did not exit by itself, a value none
// of the tests expects.
struct Result {
    int exitCode = -1;
    std::string output; // standard output and standard error together
};

// Runs the program through the shell and waits for it to end. The arguments go into the command
// line as they are, so a caller has to quote any path that may hold spaces.
Result RunEncore(const std::string& arguments) {
    // 2>&1 joins the two streams, so a test for an empty output also covers standard error.
    const std::string command = std::string("'") + ENCORE_BINARY + "' " + arguments + " 2>&1";
    Result result;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    // fgets takes at most 511 characters at a time; a longer line arrives in pieces, which the
    // loop joins again by appending.
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) result.output += buffer.data();
    // pclose waits for the child and returns a wait status, not an exit code. The code can be read
    // from it only after a normal exit; a program ended by a signal gives -1.
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A data folder of tests/fixtures/data, quoted for the shell.
std::string Fixture(const char* name) { return "'" + encore::test::FixturePath(std::string("data/") + name).string() + "'"; }

TEST(ValidateCommand, CleanFolderPrintsNothingAndExitsZero) {
    const Result r = RunEncore("validate --assets-root " + Fixture("clean"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, "");
}

TEST(ValidateCommand, BrokenFolderPrintsOneLinePerFaultAndExitsOne) {
    const Result r = RunEncore("validate --assets-root " + Fixture("broken"));
    EXPECT_EQ(r.exitCode, 1);
    // The whole output is compared, so the order of the files and the wording are part of the
    // test. Shed.json has three lines of its own: checking goes on after the first fault in a
    // file.
    EXPECT_EQ(r.output,
              "assets/settings/WeatherSetting.json: no settings record type is registered for this asset\n"
              "assets/templates/Shed.json: $.position: expected an array of 3 numbers, got \"up\"\n"
              "assets/templates/Shed.json: $.components[0].type: unknown component type 'Windmill'\n"
              "assets/templates/Shed.json: $.children[0].template: template 'Shed' includes itself (Shed -> Shed)\n"
              "assets/scenes/Field.json: invalid JSON: parse error at line 1, column 30: syntax error while parsing "
              "object key - unexpected end of input; expected string literal\n");
}

TEST(ValidateCommand, OverlayFileIsCheckedInPlaceOfTheShippedOne) {
    const Result r = RunEncore("validate --assets-root " + Fixture("clean") + " --assets " + Fixture("broken-overlay"));
    EXPECT_EQ(r.exitCode, 1);
    // The clean folder passes by itself in the first test, so the fault must come from the
    // overlay. Layer 99 lies outside 0 to 31, and the path printed is the overlay's.
    EXPECT_NE(r.output.find("broken-overlay/templates/Yard.json: $.children[0].layer: expected a layer number 0..31, got 99"),
              std::string::npos)
        << r.output;
}

// The engine's own scenes (its test scene, and the showcase `encore shot` films with the materials
// and models it names) load with the component types the executable registers.
TEST(ValidateCommand, ShippedEngineScenesAreClean) {
    namespace fs = std::filesystem;
    const struct {
        const char* scene;
        const char* assets; // the folder of the materials and models it names, or none
    } cases[] = {{"EngineTest", nullptr}, {"Showcase", "showcase"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // The process id keeps test programs that run at the same time out of each other's folder.
        // Both cases use the same path, so it is emptied before use and removed after it.
        const fs::path root = fs::temp_directory_path() / ("encore-validate-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        const fs::path scene = fs::path("scenes") / (std::string(c.scene) + ".json");
        // The root holds just this scene and the assets it names, so a fault elsewhere in the
        // shipped data does not show up here.
        fs::copy_file(encore::test::ShippedAssets() / scene, root / scene);
        for (const char* kind : {"materials", "models"}) {
            // A scene without an asset folder of its own has nothing more to copy.
            if (!c.assets) break;
            const fs::path folder = fs::path(kind) / c.assets;
            fs::create_directories(root / folder);
            fs::copy(encore::test::ShippedAssets() / folder, root / folder, fs::copy_options::recursive);
        }
        const Result r = RunEncore("validate --assets-root '" + root.string() + "'");
        // Removed as soon as the program has run; the checks below need only the result.
        fs::remove_all(root);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output, "");
    }
}

// Materials, models and languages stop the game as surely as records do: validate reads them too.
TEST(ValidateCommand, MaterialsAndLanguagesAreChecked) {
    namespace fs = std::filesystem;
    // The overlay lies over the clean fixture, so the faults reported are those written here.
    const fs::path overlay = fs::temp_directory_path() / ("encore-validate-more-" + std::to_string(::getpid()));
    fs::create_directories(overlay / "materials");
    fs::create_directories(overlay / "localization");
    fs::create_directories(overlay / "models");
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk before the program reads it.
    const auto write = [](const fs::path& p, const std::string& text) { std::ofstream(p) << text; };
    // Ends in the middle of a string, so it fails as JSON before any field is looked at.
    write(overlay / "materials/Cut.json", R"({"shader": "Standard", "colors": {"_Color": "#ff)");
    // 1e400 is valid JSON grammar but beyond the largest double, about 1.8e308, so the parser
    // reports an overflow.
    write(overlay / "materials/Huge.json", R"({"floats": {"_Mode": 1e400}})");
    write(overlay / "models/Lumpy.json", R"({"parts": [{"mesh": "Blob"}]})");
    write(overlay / "localization/languages.json", R"({"languages": ["English"]})");
    write(overlay / "localization/English.json", R"({"UI/Loading": 5})");
    const Result r = RunEncore("validate --assets-root " + Fixture("clean") + " --assets '" + overlay.string() + "'");
    fs::remove_all(overlay);
    EXPECT_EQ(r.exitCode, 1);
    // Each fault is looked for by itself, so the order of the lines and the temporary folder's
    // path do not matter. Finding all four shows that one unreadable file does not stop the check
    // of the others.
    for (const char* line : {"materials/Cut.json: invalid JSON", "materials/Huge.json: invalid JSON: number overflow",
                             "models/Lumpy.json: $.parts[0].mesh: expected Box, Sphere",
                             "localization/English.json: $[\"UI/Loading\"]: expected a text, found number"}) {
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
    }
}

// A steering limit wider than the road lets the runner leave it: the limits are held to the
// narrowest road of the course the level records name, the run-out limit to the end area's road.
TEST(ValidateCommand, SteeringLimitsFitTheRoad) {
    namespace fs = std::filesystem;
    // The shipped assets are the root here, not a fixture, so the cases depend on the values those
    // files hold.
    const fs::path shipped = encore::test::ShippedAssets();
    // Returns the file's text with the first occurrence replaced, or an empty string when it is
    // not found. An empty was matches at position 0 and changes nothing, which is how the first
    // case gets a plain copy.
    const auto edited = [](const fs::path& from, const std::string& was, const std::string& now) {
        std::ifstream in(from);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t at = text.find(was);
        return at == std::string::npos ? std::string() : text.replace(at, was.size(), now);
    };
    // A road's half-width is what counts: 6.0 wide gives 3, so a limit of 3 still fits and 4.5
    // does not. Narrowed to 4.0 the half-width is 2, and the shipped limit of 2.6 is too wide. The
    // last two cases make the same edit and look for different lines, one for each settings
    // record.
    const struct {
        const char* file;  // under the overlay, edited from the shipped copy
        const char* was;
        const char* now;
        const char* fault; // "" = the folder is clean
    } cases[] = {
        {"settings/CharacterSetting.json", "", "", ""}, // the shipped records and course
        {"settings/CharacterSetting.json", "\"_hMoveDisLimitOnGround\": 2.6", "\"_hMoveDisLimitOnGround\": 3",  ""},
        {"settings/CharacterSetting.json", "\"_hMoveDisLimitOnGround\": 2.6", "\"_hMoveDisLimitOnGround\": 4.5",
         "settings/CharacterSetting.json: $._hMoveDisLimitOnGround: 4.5 is wider than the road (half-width 3 in template "
         "'LevelStartArea')"},
        {"settings/CharacterSetting.json", "\"_hMoveDisLimitOnDiveEndGame\": 2.2", "\"_hMoveDisLimitOnDiveEndGame\": 3.5",
         "settings/CharacterSetting.json: $._hMoveDisLimitOnDiveEndGame: 3.5 is wider than the road (half-width 3 in "
         "template 'LevelEndArea')"},
        // A segment of a narrower road: the shipped 2.6 no longer fits, in either build's record.
        {"templates/level/SegmentItems.json", "6.0,\n      0.5,", "4.0,\n      0.5,",
         "settings/CharacterSetting.json: $._hMoveDisLimitOnLoseField: 2.6 is wider than the road (half-width 2 in "
         "template 'SegmentItems')"},
        {"templates/level/SegmentItems.json", "6.0,\n      0.5,", "4.0,\n      0.5,",
         "settings/CharacterSettingCreative.json: $._hMoveDisLimitOnGround: 2.6 is wider than the road (half-width 2 in "
         "template 'SegmentItems')"},
    };
    for (const auto& c : cases) {
        const fs::path overlay = fs::temp_directory_path() / ("encore-validate-steer-" + std::to_string(::getpid()));
        // The overlay mirrors the folders of the root, so the edited copy stands in for the
        // shipped file of the same relative path.
        fs::create_directories((overlay / c.file).parent_path());
        const std::string text = edited(shipped / c.file, c.was, c.now);
        // Without this check a changed shipped value would leave an empty file in the overlay, and
        // the failure would point to the wrong place.
        ASSERT_FALSE(text.empty()) << c.file << " no longer holds " << c.was;
        std::ofstream(overlay / c.file) << text;
        const Result r = RunEncore("validate --assets-root '" + shipped.string() + "' --assets '" + overlay.string() + "'");
        fs::remove_all(overlay);
        // An empty fault means a clean run: exit 0 and no output at all. Otherwise the message has
        // to be found somewhere in the output.
        if (*c.fault == 0) {
            EXPECT_EQ(r.exitCode, 0) << c.now << "\n" << r.output;
            EXPECT_EQ(r.output, "") << c.now;
        } else {
            EXPECT_EQ(r.exitCode, 1) << c.fault << "\n" << r.output;
            EXPECT_NE(r.output.find(c.fault), std::string::npos) << c.fault << "\n" << r.output;
        }
    }
}

TEST(ValidateCommand, BadFlagsAndCommandsExitTwo) {
    // Exit 2 marks a command line that cannot be carried out, as against 1 for faults in the data.
    // help is the one row that succeeds, and it shows that usage text alone is no error.
    const struct {
        const char* arguments;
        int exitCode;
        const char* fragment;
    } cases[] = {
        {"validate --frobnicate", 2, "unknown option '--frobnicate'"},
        {"validate --assets", 2, "option '--assets' needs a value"},
        {"validate --assets-root /nonexistent-folder", 2, "does not exist"},
        {"dance", 2, "unknown command 'dance'"},
        {"help", 0, "usage: encore"},
    };
    for (const auto& c : cases) {
        const Result r = RunEncore(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments << "\n" << r.output;
        EXPECT_NE(r.output.find(c.fragment), std::string::npos) << c.arguments << "\n" << r.output;
    }
}

} // namespace
