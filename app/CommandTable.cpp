#include "app/CommandTable.h"

namespace encore::app {

CommandTable& CommandTable::Get() {
    static CommandTable table; // built on first use, whatever the order of static initialisation
    return table;
}

void CommandTable::Add(Command command) {
    for (Command& existing : _commands) {
        if (existing.name == command.name) {
            existing = std::move(command);
            return;
        }
    }
    _commands.push_back(std::move(command));
}

const Command* CommandTable::Find(const std::string& name) const {
    for (const Command& c : _commands) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

} // namespace encore::app
