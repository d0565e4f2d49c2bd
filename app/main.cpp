// The encore executable: `encore <command> [options]`, `encore` alone plays. Commands register
// themselves in the command table (app/commands/).
#include "app/CommandTable.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using encore::app::Command;
using encore::app::CommandArgs;
using encore::app::CommandTable;

/// The order the usage text lists the main commands in; any others follow.
constexpr const char* kUsageOrder[] = {"play", "sim", "shot", "validate", "balance"};

// Works in two passes: the names in kUsageOrder first, with their option lines, then whatever else
// the table holds, in synopsis and summary only. A newly registered command therefore shows up
// here without an edit to kUsageOrder.
void PrintUsage(std::FILE* out) {
    std::fprintf(out, "usage: encore [command] [options]   (no command: play)\n\ncommands:\n");
    const CommandTable& table = CommandTable::Get();
    for (const char* name : kUsageOrder) {
        const Command* c = table.Find(name);
        // A listed name with no registered command is skipped.
        if (!c) continue;
        std::fprintf(out, "  encore %s\n", c->synopsis.c_str());
        if (!c->summary.empty()) std::fprintf(out, "      %s\n", c->summary.c_str());
        for (const auto& o : c->options) std::fprintf(out, "      --%s %s\n", o.name.c_str(), o.help.c_str());
    }
    for (const Command& c : table.All()) {
        bool listed = false;
        for (const char* name : kUsageOrder) listed = listed || c.name == name;
        if (!listed) std::fprintf(out, "  encore %s\n      %s\n", c.synopsis.c_str(), c.summary.c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "help" || args[0] == "--help" || args[0] == "-h")) {
        PrintUsage(stdout);
        return 0;
    }
    std::string name = "play";
    // A leading dash means the command name was left out: `encore --x 1` keeps both arguments and
    // passes them to play, while `encore sim --x 1` drops "sim" so that only options reach Parse.
    if (!args.empty() && !args[0].starts_with("-")) {
        name = args[0];
        args.erase(args.begin());
    }
    const Command* command = CommandTable::Get().Find(name);
    if (!command) {
        std::fprintf(stderr, "encore: unknown command '%s'\n\n", name.c_str());
        PrintUsage(stderr);
        return 2;
    }
    // Every command's own usage: "encore sim --help".
    for (const std::string& arg : args) {
        // Checked before Parse, so a help flag anywhere after the command name wins even when
        // other arguments would be rejected.
        if (arg == "--help" || arg == "-h") {
            std::printf("usage: encore %s\n", command->synopsis.c_str());
            if (!command->summary.empty()) std::printf("  %s\n", command->summary.c_str());
            for (const auto& o : command->options) std::printf("      --%s %s\n", o.name.c_str(), o.help.c_str());
            return 0;
        }
    }
    CommandArgs parsed;
    std::string error;
    // Parsed against this command's own option list. Failure exits with 2, as an unknown command
    // does.
    if (!parsed.Parse(args, command->options, error)) {
        std::fprintf(stderr, "encore %s: %s\n\n", name.c_str(), error.c_str());
        PrintUsage(stderr);
        return 2;
    }
    // The command's return value becomes the exit status of the process.
    return command->run(parsed);
}
