// The encore subcommands. Each command lives in its own file under app/commands/ and adds
// itself to the table with a file-scope CommandRegistration (the files are compiled into the
// executable itself, so nothing is dropped by the linker):
//
//   static const CommandRegistration kSim({"sim", "sim --runs N [--seed N] ...", "headless runs",
//       {options::Seed(), ...}, RunSim});
#pragma once

#include "app/CommandLine.h"

#include <functional>
#include <string>
#include <vector>

namespace encore::app {

struct Command {
    std::string name;                 ///< "validate"
    std::string synopsis;             ///< "validate [--assets D]"
    std::string summary;              ///< one line for the usage text
    std::vector<OptionDef> options;  ///< accepted options
    /// Runs the command with its parsed options; returns the exit code.
    std::function<int(const CommandArgs& args)> run;
};

class CommandTable {
public:
    static CommandTable& Get();
    void Add(Command command);
    const Command* Find(const std::string& name) const;
    const std::vector<Command>& All() const { return _commands; }

private:
    std::vector<Command> _commands;
};

struct CommandRegistration {
    explicit CommandRegistration(Command command) { CommandTable::Get().Add(std::move(command)); }
};

} // namespace encore::app
