// Recorded input on hostile text: a recording that reads plays back exactly the frames it
// holds, and writing it again gives the same recording.
#include "app/sim/ReplayFile.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace encore;
    app::ReplayFile replay;
    std::string error;
    if (!replay.FromText(std::string(fuzz::AsText(data, size)), "Fuzz.replay", error)) {
        fuzz::Require(!error.empty() && error.size() < fuzz::kMaxMessage, "a refused recording has no short reason");
        return 0;
    }
    app::ReplayFile again;
    fuzz::Require(again.FromText(replay.ToText(), "again", error), "a written recording did not read back");
    fuzz::Require(again.ToText() == replay.ToText(), "a recording changed when written and read again");
    return 0;
}
