// How the commands that run the game start it (play, sim, shot): the runtime's mode, save folder
// and seed, the registries, every asset read before the first scene (settings catalogue, quality
// levels, material and model files, languages), then the launch scene, which hands over to "Main". The
// fields are what differs between the commands; the order of the steps is the same for all.
#pragma once

#include "engine/data/AssetFolders.h"
#include "engine/data/DataErrors.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace encore {
class DataRegistry;
class Runtime;
} // namespace encore

namespace encore::app {

struct GameBoot {
    /// The step a boot stopped at.
    enum class Step { Runtime, Assets, BeforeLaunch, LaunchScene };
    /// Why a boot stopped: the step and one message per fault.
    struct Failure {
        Step step = Step::Runtime;
        std::vector<std::string> messages;
        /// The messages one a line.
        std::string Text() const;
    };

    /// Fixed 1/60 s frames without a window, and a quiet log.
    bool headless = false;
    /// Builds the sounds of the assets (their faults stop the boot like any asset's); the
    /// command starts the output that plays them in beforeLaunch.
    bool sounds = false;
    /// The sounds' samples are synthesized on a worker thread while the boot goes on (a sound
    /// or track asked for waits for its own), not before the boot moves on.
    bool soundsInBackground = false;
    /// The save folder; empty: the platform's own.
    std::string dataDir;
    /// Seed of the shared random generator; none: taken from the runtime's clock.
    std::optional<std::uint64_t> seed;
    /// Registers every component type and settings record the game's assets name.
    std::function<void(DataRegistry&)> registerData;
    /// Runs once every asset is loaded, right before the launch scene (window, renderer,
    /// interface); false with the error set stops the boot.
    std::function<bool(Runtime& runtime, std::string& error)> beforeLaunch;

    /// Boots the game on `runtime` up to its launch scene, filling `registry` (which must outlive
    /// the runtime); the failure if a step did not succeed. It claims the save folder first: a
    /// second game on the same folder stops at the Runtime step, told the folder is in use.
    std::optional<Failure> Boot(Runtime& runtime, DataRegistry& registry, AssetFolders folders) const;

    /// The runtime's mode, save folder and seed alone; false with `error` set when the save
    /// folder cannot be used.
    bool PrepareRuntime(Runtime& runtime, std::string& error) const;
    /// Loads the quality levels, the material files and the model files; one message per fault.
    static DataErrors LoadRenderData(Runtime& runtime, const AssetFolders& folders);
};

} // namespace encore::app
