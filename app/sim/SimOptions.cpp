/*
 * Turns the command line of a headless run into a checked set of options. Each value is tested as
 * it is read, and the first bad one ends the reading with false and a message that names the
 * option; BadFlags prints such a message above the command's usage. Options left out keep the
 * defaults of the struct. The checks between options stand after the file names are read, because
 * they compare them.
 */
#include "app/sim/SimOptions.h"

#include "app/CommandTable.h"
#include "engine/math/NumberText.h"

#include <cmath>
#include <cstdio>

namespace encore::app {

namespace {

// The largest value fits an int, so the cast in Read loses nothing. The help text and the error
// message spell the same number out.
constexpr std::uint64_t kMaxRuns = 100000;
constexpr double kMaxSecondsLimit = 86400.0; // one simulated day per run at most

} // namespace

std::vector<OptionDef> SimOptions::Definitions() {
    return {
        {"runs", true, "N    runs to play one after the other (1 to 100000, default 1)"},
        {"policy", true, "P    autoplay: none (no input), straight, random or greedy (default greedy)"},
        options::Seed(),
        options::DataDir(),
        options::Assets(),
        options::AssetsRoot(),
        {"input", true, "F    replay the pointer recorded in F (takes the place of the policy)"},
        {"record", true, "F    record the pointer of every frame into F"},
        {"max-seconds", true, "S    simulated seconds before a run counts as a timeout (default 300)"},
        {"events", false, "     print every event-bus delivery as a JSON line"},
        {"json", false, "     result lines as JSON objects"},
        {"census", false, "     after each run, a line of resident memory and live objects, listeners, routines, tweens"},
        {"audio-out", true, "F    write the runs' sound, mixed headless at 48 kHz, as the WAV file F"},
    };
}

// Fields are written as the checks go, so after false the object may hold a mix of new values and
// defaults.
bool SimOptions::Read(const CommandArgs& args, std::string& error) {
    if (!common.Read(args, error)) return false;
    std::optional<std::uint64_t> n;
    if (!args.UInt("runs", n, error)) return false;
    if (n) {
        if (*n < 1 || *n > kMaxRuns) {
            error = "option '--runs' expects a number of runs from 1 to 100000, got '" + *args.Value("runs") + "'";
            return false;
        }
        runs = static_cast<int>(*n);
    }
    if (const std::string* p = args.Value("policy")) {
        if (!ParsePolicy(*p, policy)) {
            error = "option '--policy' expects none, straight, random or greedy, got '" + *p + "'";
            return false;
        }
        // The policy field holds greedy even when the option is left out, so only this flag tells
        // a chosen policy from the default when --input is checked below.
        policyGiven = true;
    }
    if (const std::string* f = args.Value("input")) {
        if (f->empty()) {
            error = "option '--input' expects a file name";
            return false;
        }
        inputFile = *f;
    }
    if (const std::string* f = args.Value("record")) {
        if (f->empty()) {
            error = "option '--record' expects a file name";
            return false;
        }
        recordFile = *f;
        if (!CanWriteFile(recordFile, "record", error)) return false;
    }
    if (const std::string* f = args.Value("audio-out")) {
        if (f->empty()) {
            error = "option '--audio-out' expects a file name";
            return false;
        }
        audioOut = *f;
        if (!CanWriteFile(audioOut, "audio-out", error)) return false;
    }
    if (!inputFile.empty() && policyGiven) {
        error = "options '--input' and '--policy' exclude each other: a replay has no policy";
        return false;
    }
    // The first test is needed because file options left out are equal empty strings and would
    // otherwise count as the same file.
    if (!audioOut.empty() && (audioOut == inputFile || audioOut == recordFile)) {
        error = "option '--audio-out' names the same file as '--input' or '--record'";
        return false;
    }
    if (!inputFile.empty() && inputFile == recordFile) {
        error = "options '--input' and '--record' name the same file";
        return false;
    }
    if (const std::string* s = args.Value("max-seconds")) {
        double v = 0.0;
        // NaN would slip past both range comparisons, as each is false for it, so the finite test
        // is what turns it away.
        if (!number_text::ReadWhole(*s, v) || !std::isfinite(v) || v <= 0.0 ||
            v > kMaxSecondsLimit) {
            error = "option '--max-seconds' expects seconds above 0 and up to 86400, got '" + *s + "'";
            return false;
        }
        maxSeconds = v;
    }
    events = args.Has("events");
    json = args.Has("json");
    census = args.Has("census");
    return true;
}

int BadFlags(std::string_view command, const std::string& error) {
    // The view need not end in a zero byte, which %s requires, hence the copy. A command the table
    // does not hold gets the error without a usage text.
    const std::string name(command);
    std::fprintf(stderr, "encore %s: %s\n\n", name.c_str(), error.c_str());
    if (const Command* c = CommandTable::Get().Find(name)) {
        std::fprintf(stderr, "usage: encore %s\n", c->synopsis.c_str());
        for (const OptionDef& o : c->options) std::fprintf(stderr, "      --%s %s\n", o.name.c_str(), o.help.c_str());
    }
    return 2;
}

} // namespace encore::app
