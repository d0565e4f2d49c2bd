// The encore executable: `encore <command> [options]`, `encore` alone plays. Commands register
// themselves in the command table (app/commands/); the ones a build does not contain yet answer
// that they are not available.
#include "app/CommandTable.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using encore::app::Command;
using encore::app::CommandArgs;
using encore::app::CommandTable;

/// Every command of the game, with its synopsis for the usage text before it is built.
struct Planned {
    const char* name;
    const char* synopsis;
};
constexpr Planned kPlanned[] = {
    {"play", "play [--window WxH] [--seed N] [--data-dir D] [--assets D]"},
    {"sim", "sim --runs N [--policy P] [--seed N] [--data-dir D] [--assets D] [--input F] [--record F] [--events] [--json]"},
    {"shot", "shot --at T[,T...] --out PREFIX [sim options]"},
    {"validate", "validate [--assets D]"},
    {"balance", "balance [options]"},
};

void PrintUsage(std::FILE* out) {
    std::fprintf(out, "usage: encore [command] [options]   (no command: play)\n\ncommands:\n");
    const CommandTable& table = CommandTable::Get();
    for (const Planned& p : kPlanned) {
        const Command* c = table.Find(p.name);
        std::fprintf(out, "  encore %s\n", c ? c->synopsis.c_str() : p.synopsis);
        if (c && !c->summary.empty()) std::fprintf(out, "      %s\n", c->summary.c_str());
        if (c) {
            for (const auto& o : c->options) std::fprintf(out, "      --%s %s\n", o.name.c_str(), o.help.c_str());
        }
    }
    for (const Command& c : table.All()) {
        bool planned = false;
        for (const Planned& p : kPlanned) planned = planned || c.name == p.name;
        if (!planned) std::fprintf(out, "  encore %s\n      %s\n", c.synopsis.c_str(), c.summary.c_str());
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
    if (!args.empty() && !args[0].starts_with("-")) {
        name = args[0];
        args.erase(args.begin());
    }
    const Command* command = CommandTable::Get().Find(name);
    if (!command) {
        for (const Planned& p : kPlanned) {
            if (name == p.name) {
                std::fprintf(stderr, "encore: '%s' is not available in this build\n", name.c_str());
                return 1;
            }
        }
        std::fprintf(stderr, "encore: unknown command '%s'\n\n", name.c_str());
        PrintUsage(stderr);
        return 2;
    }
    CommandArgs parsed;
    std::string error;
    if (!parsed.Parse(args, command->options, error)) {
        std::fprintf(stderr, "encore %s: %s\n\n", name.c_str(), error.c_str());
        PrintUsage(stderr);
        return 2;
    }
    return command->run(parsed);
}
