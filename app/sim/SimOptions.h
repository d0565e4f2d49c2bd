// The options of a headless run (`encore sim`, and `encore shot`, which films one): how many
// runs, which autoplay policy, a recorded input to replay or a file to record into, the time
// limit per run, and what to print. Read from the command line and checked where they enter.
#pragma once

#include "app/CommandLine.h"
#include "app/sim/AutoplayPolicy.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace encore::app {

struct SimOptions {
    CommonOptions common;             ///< --seed, --data-dir, --assets, --assets-root
    int runs = 1;                     ///< --runs N: runs played one after the other
    PolicyKind policy = PolicyKind::Greedy; ///< --policy none|straight|random|greedy
    bool policyGiven = false;         ///< --policy was on the command line
    std::string inputFile;            ///< --input F: replay this recorded pointer (no policy)
    std::string recordFile;           ///< --record F: write the pointer of every frame here
    double maxSeconds = 300.0;        ///< --max-seconds S: simulated seconds before "timeout"
    bool events = false;              ///< --events: print every event-bus delivery
    bool json = false;                ///< --json: result lines as JSON objects
    bool census = false;              ///< --census: a census line (memory, live counts) after each run
    std::string audioOut;             ///< --audio-out F.wav: write the headless mix of the runs here

    /// The seed the runs use: --seed, else 1 (headless runs always repeat).
    std::uint64_t Seed() const { return common.seed.value_or(1); }

    /// The options `encore sim` accepts (others append their own).
    static std::vector<OptionDef> Definitions();
    /// Reads and checks the options; false with `error` set when one is malformed.
    bool Read(const CommandArgs& args, std::string& error);
};

/// Prints "encore <command>: <error>" and the command's usage from the command table to stderr;
/// returns 2, the exit code of bad flags.
int BadFlags(std::string_view command, const std::string& error);

} // namespace encore::app
