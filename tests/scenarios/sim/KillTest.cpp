// Progress survives being killed at any moment: `encore sim` plays on one data folder and is
// killed with SIGKILL again and again, wherever it happens to be (often in the middle of a
// save, which it does at the end of every frame that changed the record). After every kill the
// record must read as JSON and its clear count must never go backwards. 50 kills here; the
// ENCORE_KILLS environment variable asks for more (scripts/kill-test runs 500).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

pid_t StartSim(const fs::path& data, int run, int runs = 100000) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<std::string> all = {ENCORE_BINARY, "sim", "--runs", std::to_string(runs), "--policy", "greedy", "--seed",
                                        std::to_string(run), "--data-dir", data.string(), "--assets-root",
                                        std::string(ENCORE_SOURCE_DIR) + "/assets"};
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) _exit(127);
        execv(ENCORE_BINARY, argv.data());
        _exit(127);
    }
    return pid;
}

// The clear count of the record, or -1 when none is stored yet; a record that does not parse
// fails the test.
int StoredClearCount(const fs::path& data) {
    for (const char* name : {"SaveData.json", "SaveData.json.bak"}) {
        std::ifstream in(data / name, std::ios::binary);
        if (!in) continue;
        std::stringstream text;
        text << in.rdbuf();
        const nlohmann::json record = nlohmann::json::parse(text.str(), nullptr, false);
        EXPECT_FALSE(record.is_discarded()) << name << " does not parse after a kill";
        if (record.is_discarded() || !record.contains("ClearCount")) return -1;
        return record["ClearCount"].get<int>();
    }
    return -1;
}

TEST(KillTest, ProgressSurvivesSigkillDuringSaves) {
    int kills = 50;
    if (const char* asked = std::getenv("ENCORE_KILLS")) kills = std::max(1, std::atoi(asked));
    const fs::path data = fs::temp_directory_path() / ("encore-kill-" + std::to_string(getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    std::mt19937 random(7);
    // Booting takes roughly a tenth of a second; kills land from early in the first run to
    // well into a later one.
    std::uniform_int_distribution<int> delayMs(60, 400);
    // One whole run first, so there is a saved clear that a kill could lose (a slow build, the
    // sanitizer one, may not finish a run between two kills).
    const pid_t first = StartSim(data, 0, 1);
    ASSERT_GT(first, 0);
    int status = 0;
    ::waitpid(first, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first run did not finish";
    int best = StoredClearCount(data);
    ASSERT_GE(best, 1) << "the first run saved no clear";
    int damaged = 0;
    for (int k = 0; k < kills; ++k) {
        const pid_t pid = StartSim(data, k);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        const int clears = StoredClearCount(data);
        EXPECT_GE(clears, best) << "the clear count went back after kill " << k;
        best = std::max(best, clears);
        for (const auto& entry : fs::directory_iterator(data))
            damaged += entry.path().filename().string().find(".damaged-") != std::string::npos;
    }
    EXPECT_EQ(damaged, 0) << "a kill left a damaged record behind";
    fs::remove_all(data);
}

} // namespace
