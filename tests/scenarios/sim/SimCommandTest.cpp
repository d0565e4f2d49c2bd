// The sim, balance and shot commands of the built encore binary, each run in its own process: bad
// flags, whole greedy runs through the tutorial, determinism across processes, record and
// replay, an overlay folder replacing one settings record, and the showcase picture.
#include "tests/support/ShippedAssets.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <functional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Drives the built binary as a child process and judges it only from outside: exit code, captured
// stdout and stderr, and the files it leaves. Encore() forks, sends both streams into a scratch
// folder, waits for the child and returns an Outcome, so calls in a test run one after another.
// Scratch() ties that folder to the process and the running test, and the same folder holds the
// overlays, player records and recordings a test prepares. PreparedSave() and SavedRecord() write
// and read the player record around a run, while Lines() and WithoutSummary() cut the output into
// comparable pieces.
struct Outcome {
    // A process exits with 0 to 255, so -1 cannot be mistaken for a real result.
    int exitCode = -1;
    std::string out, err;
};

// Creates the test's folder but not `name` inside it. A caller that wants a folder there makes it
// itself, and a caller that expects no file can check for its absence. It must run inside a test,
// since current_test_info() is null outside one.
fs::path Scratch(const std::string& name) {
    // The process id keeps test processes running side by side apart; the test name keeps the
    // tests of one process apart.
    const fs::path dir = fs::temp_directory_path() /
                         ("encore-simtest-" + std::to_string(getpid()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    return dir / name;
}

// Reads in binary so that sizes and offsets in PNG and WAV files are exact. A file that cannot be
// opened gives an empty string, which the callers' size or content checks then catch.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs `encore <args>` with the shipped assets; arguments are passed without a shell.
Outcome Encore(const std::vector<std::string>& args) {
    // Each call in a test reuses these two names and truncates them, which is fine because the
    // text is copied into the Outcome before the function returns.
    const fs::path out = Scratch("stdout.txt"), err = Scratch("stderr.txt");
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<std::string> all = {ENCORE_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        // Appended after the caller's arguments, so a case that ends in a bare flag such as --runs
        // is followed by --assets-root on the real command line, not by its end.
        all.push_back("--assets-root");
        all.push_back(encore::test::ShippedAssets().string());
        // These pointers lead into the strings of `all`, which therefore must not change or go
        // away before execv. The list has to end in a null pointer.
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Runs in the child alone, so the test's own streams stay as they are; the program started
        // by execv inherits the redirected descriptors.
        if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) _exit(127);
        execv(ENCORE_BINARY, argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and the buffered output
        // copied from the test process, which would otherwise be run or printed a second time.
        _exit(127);
    }
    int status = 0;
    // The output files are read only after this wait, once the child has ended and can write no
    // more.
    waitpid(pid, &status, 0);
    Outcome o;
    // A child ended by a signal gets 128 plus its number, so SIGSEGV (11) reads as 139 and cannot
    // pass for the 0, 1 or 2 the tests expect.
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    o.out = Slurp(out);
    o.err = Slurp(err);
    return o;
}

// A closing newline adds no empty line: "a\nb\n" gives two lines and an empty text gives none. The
// tests rely on this when they count one line per run plus the summary.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Result and event lines: everything but the closing summary (it carries wall-clock figures).
std::string WithoutSummary(const std::string& out) {
    // The marker is the JSON spelling of the summary, so the outputs compared this way come from
    // runs with --json.
    std::string kept;
    for (const std::string& line : Lines(out)) {
        if (line.find("\"summary\":true") == std::string::npos) kept += line + "\n";
    }
    return kept;
}

// Whole runs need the whole game to boot: a loader fault fails the test with its messages.
#define REQUIRE_GAME_BOOTS(o) ASSERT_EQ((o).exitCode, 0) << (o).err

TEST(SimCommand, BadFlagsExitWithUsage) {
    // Covers values out of range, values that are no number, a missing value, unknown names, a
    // recording combined with a policy, and one file named for two jobs at once.
    const std::vector<std::vector<std::string>> cases = {
        {"--runs", "0"},
        {"--runs", "three"},
        {"--runs"},
        {"--policy", "fast"},
        {"--max-seconds", "-1"},
        {"--max-seconds", "nan"},
        {"--seed", "-4"},
        {"--frobnicate"},
        {"--events=yes"},
        {"stray"},
        {"--input", "a.replay", "--policy", "greedy"},
        {"--input", "same.replay", "--record", "same.replay"},
        {"--record", "same.file", "--audio-out", "same.file"},
        {"--audio-out"},
    };
    for (const auto& args : cases) {
        std::vector<std::string> full = {"sim"};
        full.insert(full.end(), args.begin(), args.end());
        const Outcome o = Encore(full);
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        // Exit code 2 stands for a command line that is refused; a session that starts and then
        // fails gives 1 in the tests below.
        EXPECT_EQ(o.exitCode, 2) << joined << o.err;
        EXPECT_NE(o.err.find("usage"), std::string::npos) << joined << o.err;
        EXPECT_TRUE(o.out.empty()) << joined;
    }
    // Without a level count there is nothing to tabulate, and the message has to name the flag
    // that is missing.
    const Outcome balance = Encore({"balance"});
    EXPECT_EQ(balance.exitCode, 2);
    EXPECT_NE(balance.err.find("--levels"), std::string::npos) << balance.err;
}

TEST(SimCommand, EveryCommandPrintsItsOwnUsageForHelp) {
    for (const char* command : {"play", "sim", "shot", "validate", "balance"}) {
        SCOPED_TRACE(command);
        const Outcome o = Encore({command, "--help"});
        EXPECT_EQ(o.exitCode, 0) << o.err;
        // rfind with position 0 matches only at the very start, so this is a prefix test. Help
        // goes to stdout with exit code 0, while the usage text after a bad flag goes to stderr.
        EXPECT_EQ(o.out.rfind(std::string("usage: encore ") + command, 0), 0u) << o.out;
    }
}

TEST(SimCommand, SessionsThatCannotPlayOrKeepProgressFailAndSayWhy) {
    struct Case {
        const char* what;
        // A function rather than a ready list, so the files of a case are made just before its own
        // run and not while the table is built.
        std::function<std::vector<std::string>()> setUp; // the arguments after "sim"
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"a main scene that does not load",
         [] {
             const fs::path overlay = Scratch("broken-main");
             fs::create_directories(overlay / "scenes");
             std::ofstream(overlay / "scenes" / "Main.json") << "{\"roots\": [";
             return std::vector<std::string>{"--runs", "2", "--max-seconds", "1", "--assets", overlay.string()};
         },
         1, "no run built its course"},
        {"saves that all fail",
         [] {
             const fs::path data = Scratch("unsavable");
             fs::create_directories(data / "SaveData.json.tmp" / "blocked"); // a folder where the save is staged
             return std::vector<std::string>{"--runs", "1", "--max-seconds", "2", "--data-dir", data.string()};
         },
         1, "every save of the session failed"},
        {"a recording of endless bytes",
         [] { return std::vector<std::string>{"--input", "/dev/zero"}; }, 1, "a recording may hold at most 64 MiB"},
        {"a recording that cannot be written",
         [] { return std::vector<std::string>{"--record", "/nonexistent-folder/x.replay"}; }, 2,
         "cannot write '/nonexistent-folder/x.replay'"},
        {"a mix that cannot be written",
         [] { return std::vector<std::string>{"--audio-out", "/nonexistent-folder/x.wav"}; }, 2,
         "cannot write '/nonexistent-folder/x.wav'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"sim"};
        const std::vector<std::string> more = c.setUp();
        args.insert(args.end(), more.begin(), more.end());
        // The message is checked along with the code, because several cases share exit code 1 and
        // would otherwise pass for the wrong reason.
        const Outcome o = Encore(args);
        EXPECT_EQ(o.exitCode, c.exitCode) << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    }
}

TEST(SimCommand, AudioOutWritesTheWholeRunsMixAsAWavFile) {
    const fs::path wav = Scratch("run.wav");
    const Outcome o = Encore({"sim", "--runs", "1", "--audio-out", wav.string()});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    // "frames N" on the summary line: 800 stereo 16-bit frames were mixed for each.
    const auto at = o.out.rfind("frames ");
    ASSERT_NE(at, std::string::npos) << o.out;
    // "frames " is seven characters long, and stoull stops at the first character that is no
    // digit. The search runs from the end because the summary is printed last.
    const std::uint64_t frames = std::stoull(o.out.substr(at + 7));
    // The header takes 44 bytes and a stereo 16-bit sample frame takes 4. For 60 game frames that
    // makes 44 + 60 * 800 * 4 = 192044 bytes.
    EXPECT_EQ(fs::file_size(wav), 44 + frames * 800 * 4);
    EXPECT_EQ(Slurp(wav).substr(0, 4), "RIFF");
}

TEST(SimCommand, ASecondProcessOnTheSameDataFolderIsToldItIsInUse) {
    const fs::path data = Scratch("shared");
    fs::create_directories(data);
    // This process holds the folder's lock, as a running game would.
    const int fd = ::open((data / "encore.lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // The lock belongs to this open file description, so a child that opens the file anew and asks
    // for the lock is refused, even though it also inherits this descriptor. LOCK_NB fails at once
    // instead of waiting.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    // The descriptor has to stay open until the child has ended, as closing it gives the lock up.
    const Outcome o = Encore({"sim", "--runs", "1", "--data-dir", data.string()});
    ::close(fd);
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find("is in use by another Encore process"), std::string::npos) << o.err;
}

TEST(SimCommand, DamagedRecordingIsReportedWithItsLine) {
    const fs::path file = Scratch("bad.replay");
    std::ofstream(file) << "encore-replay 1\nseed 1\nscreen 540 960\n3 1 x 4\n";
    const Outcome o = Encore({"sim", "--input", file.string()});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find(file.string() + ": line 4"), std::string::npos) << o.err;
}

TEST(SimCommand, OverlayReplacesOneSettingsRecord) {
    // A general setting with a key the game does not know: the loader must read the overlay's
    // copy (and name it), not the shipped one.
    const fs::path overlay = Scratch("overlay");
    fs::create_directories(overlay / "settings");
    // Opened only to prove that a shipped record of this name exists; otherwise the overlay would
    // add a record instead of replacing one.
    std::ifstream shipped(encore::test::ShippedAssets() / "settings" / "GeneralSetting.json");
    ASSERT_TRUE(shipped) << "no shipped GeneralSetting";
    std::ofstream(overlay / "settings" / "GeneralSetting.json") << "{\"_noSuchSetting\": 1}";
    const Outcome o = Encore({"sim", "--runs", "1", "--assets", overlay.string()});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find((overlay / "settings" / "GeneralSetting.json").string()), std::string::npos) << o.err;
    // The shipped record alone raises no such fault.
    const Outcome plain = Encore({"sim", "--runs", "1", "--max-seconds", "1"});
    // Only stderr is judged here; the exit code of this one-second session is left open.
    EXPECT_EQ(plain.err.find("GeneralSetting"), std::string::npos) << plain.err;
}

// Without sim options `encore shot` films the showcase scene asset: one PNG of the window's size
// per time, and a scene with a fault stops it with the scene named, writing no picture.
TEST(ShotCommand, TheShowcaseSceneIsFilmedFromItsAsset) {
    const fs::path prefix = Scratch("showcase");
    const Outcome o = Encore({"shot", "--at", "0,0.5", "--out", prefix.string(), "--window", "180x320"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    // The times are given in seconds but name the files in milliseconds: 0.5 becomes "_500ms.png".
    for (const char* time : {"0", "500"}) {
        const std::string png = Slurp(prefix.string() + "_" + time + "ms.png");
        // Must stop the test on failure, because word(20) below reads up to byte 23.
        ASSERT_GT(png.size(), 24u) << time;
        // Byte 0 of a PNG signature is not a letter; the name follows it in bytes 1 to 3.
        EXPECT_EQ(png.substr(1, 3), "PNG");
        // The header's width and height, big-endian, right after the chunk name.
        const auto word = [&](std::size_t at) {
            // The cast keeps bytes above 127 positive. The width 180 is such a byte and would read
            // as -76 where char is signed.
            return static_cast<unsigned char>(png[at]) << 24 | static_cast<unsigned char>(png[at + 1]) << 16 |
                   static_cast<unsigned char>(png[at + 2]) << 8 | static_cast<unsigned char>(png[at + 3]);
        };
        // Eight signature bytes, four of chunk length and four of chunk name put the width at 16
        // and the height at 20.
        EXPECT_EQ(word(16), 180);
        EXPECT_EQ(word(20), 320);
    }

    const fs::path overlay = Scratch("overlay");
    fs::create_directories(overlay / "scenes");
    std::ofstream(overlay / "scenes" / "Showcase.json")
        << R"({"nodes": [{"name": "Coin", "components": [{"type": "MeshRenderer", "_mesh": "Donut"}]}]})";
    // A prefix of its own, so the pictures of the good call cannot be taken for output of this
    // one.
    const fs::path broken = Scratch("broken");
    const Outcome bad = Encore({"shot", "--at", "0", "--out", broken.string(), "--assets", overlay.string()});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("no mesh named 'Donut'"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("the scene 'Showcase' could not be loaded"), std::string::npos) << bad.err;
    EXPECT_FALSE(fs::exists(broken.string() + "_0ms.png"));
}

TEST(SimCommand, GreedyClearsTheFirstTutorialAndAdvancesTheClearCount) {
    const Outcome o = Encore({"sim", "--runs", "3", "--policy", "greedy", "--seed", "1", "--json"});
    REQUIRE_GAME_BOOTS(o);
    const std::vector<std::string> lines = Lines(o.out);
    // Three result lines and the summary.
    ASSERT_EQ(lines.size(), 4u) << o.out;
    EXPECT_NE(lines[0].find("\"run\":1, \"level\":1, \"tutorial\":true, \"result\":\"clear\""), std::string::npos)
        << lines[0];
    // No data folder is given, and the first clear must still count as number 1, so the session
    // has to begin from a fresh record.
    EXPECT_NE(lines[0].find("\"clearCount\":1,"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"level\":2,"), std::string::npos) << lines[1];
    EXPECT_NE(lines[3].find("\"summary\":true, \"runs\":3"), std::string::npos) << lines[3];
    // Each cleared run reports the finale's multiplier, and the payout is the picked coins (at
    // least one) times it.
    for (std::size_t i = 0; i < 3; ++i) {
        const nlohmann::json r = nlohmann::json::parse(lines[i]);
        // Stops here when the multiplier is null, since get<int>() on a null value would throw.
        ASSERT_TRUE(r["multiplier"].is_number_integer()) << lines[i];
        const int multiplier = r["multiplier"].get<int>();
        EXPECT_GE(multiplier, 1) << lines[i];
        // 12 coins picked at x4 pay 48; none picked at x3 still pay 3.
        EXPECT_EQ(r["coinsPaid"].get<int>(), std::max(r["coinsPicked"].get<int>(), 1) * multiplier) << lines[i];
    }
}

// A data folder holding a prepared player record: the defaults with `fields` changed.
fs::path PreparedSave(const std::string& name, const nlohmann::json& fields) {
    const fs::path data = Scratch(name);
    fs::create_directories(data);
    // Only the changed fields are written, so the game has to supply its default for every key
    // that is absent.
    nlohmann::json record = nlohmann::json::object();
    record.update(fields);
    std::ofstream(data / "SaveData.json") << record.dump();
    return data;
}

// Throws when the file is missing or damaged, which GoogleTest reports as a failure of the test.
nlohmann::json SavedRecord(const fs::path& data) { return nlohmann::json::parse(Slurp(data / "SaveData.json")); }

TEST(SimCommand, BoughtStartingPopularityLevelsStartTheNextRunHigher) {
    // The first tutorial run straight picks nothing up: the popularity at the goal is the start's.
    struct Case {
        int level;
        int popularityAtGoal;
    };
    // Each bought level adds 3 to a start of 10: level 6 gives 10 + 5 * 3 = 25 and level 16 gives
    // 10 + 15 * 3 = 55.
    for (const Case c : {Case{1, 10}, Case{2, 13}, Case{6, 25}, Case{16, 55}}) {
        // One folder per level, so no case starts from the record the case before it saved.
        const fs::path data = PreparedSave("level" + std::to_string(c.level), {{"CurrentLevelOfDefaultWeight", c.level}});
        const Outcome o = Encore({"sim", "--runs", "1", "--policy", "straight", "--seed", "1", "--json", "--data-dir", data.string()});
        REQUIRE_GAME_BOOTS(o);
        const nlohmann::json r = nlohmann::json::parse(Lines(o.out).front());
        EXPECT_EQ(r["popularityAtGoal"], c.popularityAtGoal) << "level " << c.level << ": " << o.out;
    }
}

TEST(SimCommand, TheFourthClearEarnsAGuitarOfferedInTheRewardWindowAndTheRunsGoOn) {
    // A clear is worth 25, so 75 stands for three clears. The first run fills the gift at 100 and
    // the second starts the next one, leaving 25.
    const fs::path data = PreparedSave("gift", {{"CurrentSkinGiftProgress", 75}});
    const Outcome o = Encore({"sim", "--runs", "2", "--policy", "greedy", "--seed", "1", "--json", "--data-dir", data.string()});
    REQUIRE_GAME_BOOTS(o);
    const std::vector<std::string> lines = Lines(o.out);
    ASSERT_EQ(lines.size(), 3u) << o.out;
    // The reward window's button was pressed like the result window's: the second run was played.
    EXPECT_NE(lines[1].find("\"level\":2,"), std::string::npos) << lines[1];
    const nlohmann::json saved = SavedRecord(data);
    EXPECT_EQ(saved["UnlockedCommonBarbellSkins"], nlohmann::json::array({0, 1})) << "the first gift of the order";
    EXPECT_EQ(saved["NextBarbellSkinIndexInGiftProgress"], 1);
    EXPECT_EQ(saved["CurrentSkinGiftProgress"], 25) << "the second clear counts towards the next gift";
}

TEST(SimCommand, ASavedSkinTheListsDoNotNameRunsOnTheFirstSkin) {
    // Both indices lie past the end of their lists. The run must still boot and finish with exit
    // code 0, with the replacement reported on stderr only.
    const fs::path data = PreparedSave("skin", {{"CurrentCharSkinRarity", "Epic"}, {"CurrentCharSkinIndex", 40},
                                                {"CurrentBarbellSkinIndex", 99}});
    const Outcome o = Encore({"sim", "--runs", "1", "--policy", "greedy", "--seed", "1", "--json", "--data-dir", data.string()});
    REQUIRE_GAME_BOOTS(o);
    EXPECT_NE(o.out.find("\"result\":\"clear\""), std::string::npos) << o.out;
    EXPECT_NE(o.err.find("showing the first skin"), std::string::npos) << o.err;
}

TEST(SimCommand, RunningStraightIntoTheLastTutorialsPitFailsAndTheRetryReplaysTheLevel) {
    // The third tutorial's pit sits in the middle lane: a runner that never steers dies there,
    // and the failure window's retry button (pressed through the UI) reloads the same level.
    const Outcome o = Encore({"sim", "--runs", "4", "--policy", "straight", "--seed", "2", "--json"});
    REQUIRE_GAME_BOOTS(o);
    const std::vector<std::string> lines = Lines(o.out);
    ASSERT_EQ(lines.size(), 5u) << o.out;
    EXPECT_NE(lines[2].find("\"level\":3, \"tutorial\":true, \"result\":\"fail\""), std::string::npos) << lines[2];
    // The two clears before the pit stay counted and the failure adds none.
    EXPECT_NE(lines[2].find("\"clearCount\":2,"), std::string::npos) << lines[2];
    // The finale was never reached, so there is no multiplier to report.
    EXPECT_NE(lines[2].find("\"multiplier\":null,"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("\"level\":3, \"tutorial\":true, \"result\":\"fail\""), std::string::npos) << lines[3];
}

TEST(SimCommand, SameSeedGivesByteIdenticalResultsAndEventsInTwoProcesses) {
    // With --events the comparison covers the order and time of the deliveries too, not just the
    // results.
    const std::vector<std::string> args = {"sim", "--runs", "2", "--policy", "random", "--seed", "5", "--events",
                                           "--json", "--max-seconds", "120"};
    const Outcome a = Encore(args);
    REQUIRE_GAME_BOOTS(a);
    const Outcome b = Encore(args);
    ASSERT_EQ(b.exitCode, 0) << b.err;
    // Makes sure events were printed at all, as two outputs without them would also compare equal.
    EXPECT_NE(a.out.find("\"event\":\"StageLoaded\""), std::string::npos);
    EXPECT_EQ(WithoutSummary(a.out), WithoutSummary(b.out));
}

TEST(SimCommand, ReplayingARecordingPlaysTheSameRuns) {
    const fs::path file = Scratch("run.replay");
    const Outcome recorded = Encore({"sim", "--runs", "2", "--policy", "greedy", "--seed", "3", "--events", "--json",
                                     "--max-seconds", "120", "--record", file.string()});
    REQUIRE_GAME_BOOTS(recorded);
    ASSERT_TRUE(fs::exists(file));
    // Neither policy nor seed is passed: the pointer input and the seed both have to come from the
    // recording.
    const Outcome replayed =
        Encore({"sim", "--runs", "2", "--input", file.string(), "--events", "--json", "--max-seconds", "120"});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(WithoutSummary(recorded.out), WithoutSummary(replayed.out));
    // A different seed than the recording's is refused.
    const Outcome wrongSeed = Encore({"sim", "--input", file.string(), "--seed", "4"});
    EXPECT_EQ(wrongSeed.exitCode, 1);
    // The message must name the seed stored in the recording, not the one that was asked for.
    EXPECT_NE(wrongSeed.err.find("--seed 3"), std::string::npos) << wrongSeed.err;
}

TEST(BalanceCommand, WritesATablePerLevelAndTheRunsAsCsv) {
    const fs::path csv = Scratch("runs.csv");
    const Outcome o = Encore({"balance", "--levels", "2", "--policy", "greedy", "--seed", "1", "--csv", csv.string(),
                              "--max-seconds", "120"});
    REQUIRE_GAME_BOOTS(o);
    // The space after the number keeps "level 10" from matching.
    EXPECT_NE(o.out.find("level 1 "), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("all "), std::string::npos) << o.out;
    const std::vector<std::string> rows = Lines(Slurp(csv));
    // The heading and at least one run for each of the two levels.
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0].rfind("run,level,tutorial,result", 0), 0u);
}

} // namespace
