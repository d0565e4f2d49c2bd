// Command-line options of the encore subcommands: "--name value", "--name=value" and bare
// "--flag" forms, checked against the options a command accepts, plus the options every command
// shares (--seed, --data-dir, --assets, --assets-root, --window) read into typed values.
#pragma once

#include "engine/data/AssetFolders.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace encore::app {

/// One accepted option.
struct OptionDef {
    std::string name;        ///< without the dashes: "seed"
    bool takesValue = false; ///< "--seed 3" (true) or "--events" (false)
    std::string help;        ///< "N  seed of the shared random generator"
};

/// The options shared by the commands, for their option lists.
namespace options {
OptionDef Seed();
OptionDef DataDir();
OptionDef Assets();
OptionDef AssetsRoot();
OptionDef Window();
} // namespace options

/// Parsed arguments of one command.
class CommandArgs {
public:
    /// Parses `args` (after the command name); false with `error` set on an unknown option, a
    /// missing value or a stray argument.
    bool Parse(const std::vector<std::string>& args, const std::vector<OptionDef>& accepted, std::string& error);

    bool Has(const std::string& name) const { return _values.count(name) || _flags.count(name); }
    /// The option's value, or nullptr when not given.
    const std::string* Value(const std::string& name) const;
    /// An unsigned whole number option; false with `error` set when malformed.
    bool UInt(const std::string& name, std::optional<std::uint64_t>& out, std::string& error) const;

private:
    std::map<std::string, std::string> _values;
    std::set<std::string> _flags;
};

/// True when `path` can be written: an existing file that is writable, or a new name in a
/// writable folder; false with `error` set otherwise. Commands check output files before the
/// work that would fill them.
bool CanWriteFile(const std::string& path, const std::string& option, std::string& error);

/// Values of the shared options, read where given.
struct CommonOptions {
    std::optional<std::uint64_t> seed; ///< --seed N
    std::string dataDir;               ///< --data-dir D
    std::string assets;                ///< --assets D: overlay laid over the shipped assets
    std::string assetsRoot;            ///< --assets-root D: the shipped assets folder itself
    int windowWidth = 0;               ///< --window WxH, pixels; 0 = default
    int windowHeight = 0;

    /// Reads and checks the shared options; false with `error` set when one is malformed.
    bool Read(const CommandArgs& args, std::string& error);
    /// The asset folders these options select; empty with `error` set when a folder is missing.
    std::optional<AssetFolders> Folders(std::string& error) const;
};

} // namespace encore::app
