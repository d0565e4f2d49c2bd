/*
 * Turns the words after a command's name into checked values. CommandArgs::Parse sorts them into
 * values and bare flags by the command's accepted list, CommonOptions::Read then converts the
 * shared ones into typed fields, and Folders resolves the asset folders from those fields, so the
 * calls go in that order. A step that fails returns false or an empty optional and puts one
 * message in the caller's error string; what was stored before the failure stays, leaving a
 * partial result.
 */
#include "app/CommandLine.h"

#include <filesystem>
#include <system_error>

#include <unistd.h> // access: is an output file writable

#include <charconv>
#include <filesystem>
#include <system_error>

namespace encore::app {

namespace options {
// These are functions, not global objects, because the command registrations call them during
// static initialisation: each call builds a fresh OptionDef, whatever file is initialised first.
OptionDef Seed() { return {"seed", true, "N    seed of the shared random generator"}; }
OptionDef DataDir() { return {"data-dir", true, "D    folder of the saved records"}; }
OptionDef Assets() { return {"assets", true, "D    folder laid over the shipped assets, file by file"}; }
OptionDef AssetsRoot() { return {"assets-root", true, "D    the shipped assets folder"}; }
OptionDef Window() { return {"window", true, "WxH  window size in pixels"}; }
} // namespace options

bool CommandArgs::Parse(const std::vector<std::string>& args, const std::vector<OptionDef>& accepted, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--") || arg.size() == 2) {
            error = "unexpected argument '" + arg + "'";
            return false;
        }
        std::string name = arg.substr(2);
        std::optional<std::string> inlineValue;
        // Only the first '=' splits: "--csv=a=b" gives the name csv and the value a=b, and
        // "--csv=" gives an empty value.
        if (const auto eq = name.find('='); eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.erase(eq);
        }
        const OptionDef* def = nullptr;
        for (const OptionDef& s : accepted) {
            if (s.name == name) def = &s;
        }
        if (!def) {
            error = "unknown option '--" + name + "'";
            return false;
        }
        if (Has(name)) {
            error = "option '--" + name + "' is given twice";
            return false;
        }
        if (!def->takesValue) {
            if (inlineValue) {
                error = "option '--" + name + "' takes no value";
                return false;
            }
            _flags.insert(name);
            continue;
        }
        if (!inlineValue) {
            // A next word starting with "--" is taken for another option, so such a value needs
            // the '=' form. "--seed -5" does store -5, which UInt then rejects.
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
                error = "option '--" + name + "' needs a value";
                return false;
            }
            inlineValue = args[++i];
        }
        _values[name] = *inlineValue;
    }
    return true;
}

const std::string* CommandArgs::Value(const std::string& name) const {
    auto it = _values.find(name);
    return it == _values.end() ? nullptr : &it->second;
}

bool CommandArgs::UInt(const std::string& name, std::optional<std::uint64_t>& out, std::string& error) const {
    const std::string* text = Value(name);
    if (!text) return true;
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
    // For an unsigned target from_chars accepts no sign, and it reports overflow through ec. The
    // end check catches trailing text: "12x" reads as 12 but stops one character early.
    if (ec != std::errc() || end != text->data() + text->size() || text->empty()) {
        error = "option '--" + name + "' expects a whole number >= 0, got '" + *text + "'";
        return false;
    }
    out = v;
    return true;
}

bool CommonOptions::Read(const CommandArgs& args, std::string& error) {
    if (!args.UInt("seed", seed, error)) return false;
    if (const auto* v = args.Value("data-dir")) dataDir = *v;
    if (const auto* v = args.Value("assets")) assets = *v;
    if (const auto* v = args.Value("assets-root")) assetsRoot = *v;
    if (const auto* v = args.Value("window")) {
        int w = 0, h = 0;
        const auto x = v->find('x');
        bool ok = x != std::string::npos;
        if (ok) {
            const char* b = v->data();
            const auto r1 = std::from_chars(b, b + x, w);
            const auto r2 = std::from_chars(b + x + 1, b + v->size(), h);
            // For "540x960" x is 3: the first number must stop at index 3 and the second, begun at
            // index 4, at the end of the text. "540x" and "540x960x2" therefore fail.
            ok = r1.ec == std::errc() && r1.ptr == b + x && r2.ec == std::errc() && r2.ptr == b + v->size();
        }
        if (!ok || w < 1 || h < 1 || w > 16384 || h > 16384) {
            error = "option '--window' expects WxH such as 540x960, got '" + *v + "'";
            return false;
        }
        // Both sizes are set together, so callers test the width alone.
        windowWidth = w;
        windowHeight = h;
    }
    return true;
}

std::optional<AssetFolders> CommonOptions::Folders(std::string& error) const {
    const std::filesystem::path shipped = AssetFolders::LocateShipped(assetsRoot, error);
    if (shipped.empty()) return std::nullopt;
    std::error_code ec;
    if (!assets.empty() && !std::filesystem::is_directory(assets, ec)) {
        error = "the overlay folder '" + assets + "' does not exist";
        return std::nullopt;
    }
    return AssetFolders(shipped, assets);
}

bool CanWriteFile(const std::string& path, const std::string& option, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path file(path);
    const fs::file_status status = fs::status(file, ec);
    bool ok = false;
    if (fs::exists(status)) {
        ok = fs::is_regular_file(status) && ::access(file.c_str(), W_OK) == 0;
    } else {
        const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
        // Creating a file needs both write and search permission on its folder.
        ok = fs::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) == 0;
    }
    if (!ok) error = "option '--" + option + "': cannot write '" + path + "'";
    return ok;
}

} // namespace encore::app
