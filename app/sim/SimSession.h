// A headless session of the game: boots it like `encore play` does but without a window, then
// plays runs frame by frame (exactly 1/60 s each) through the platform's raw pointer input, the
// way a player would: the first press on the home screen, a drag to steer, and a press on the
// result or failure window's button (found through the interface's own hit test) to go on to
// the next run. The pointer comes from an autoplay policy or from a recording. Each finished
// run yields a RunResult; every event-bus delivery can be logged.
#pragma once

#include "app/sim/AutoplayPolicy.h"
#include "app/sim/CourseScanner.h"
#include "app/sim/EventLog.h"
#include "app/sim/ReplayFile.h"
#include "app/sim/RunResult.h"
#include "app/sim/SimOptions.h"
#include "engine/scene/Object.h"
#include "game/core/InGameEvents.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace encore {
class DataRegistry;
class Runtime;
class Node;
} // namespace encore

namespace encore {
class Button;
class CharacterCore;
}

namespace encore::app {

class SimSession {
public:
    /// Registers every component type and settings record of the game.
    using RegisterData = std::function<void(DataRegistry&)>;

    /// `eventOut`: where --events lines go (nullptr: nowhere).
    SimSession(SimOptions options, RegisterData registerData, std::FILE* eventOut = nullptr);
    ~SimSession();
    SimSession(const SimSession&) = delete;
    SimSession& operator=(const SimSession&) = delete;

    /// Runs inside Boot once the runtime and its data exist, before the launch scene loads (a
    /// renderer for filmed runs); false with the error set stops the boot.
    using BeforeLaunch = std::function<bool(Runtime& runtime, std::string& error)>;
    void SetBeforeLaunch(BeforeLaunch hook) { _beforeLaunch = std::move(hook); }
    /// Screen size in pixels for the pointer and the interface (before Boot; a recording's own
    /// size wins).
    void SetScreenSize(Vec2 pixels) { _screen = pixels; }

    /// Boots the game up to its launch scene; false with `error` set on faulty data, a missing
    /// folder or an unreadable recording.
    bool Boot(std::string& error);
    /// Steps one frame; false once every run has finished.
    bool Step();
    /// Results finished since the last call (in run order).
    std::vector<RunResult> TakeResults();
    /// Writes the recording (--record); false with `error` set when it cannot be written.
    bool SaveRecording(std::string& error) const;
    /// Completes the WAV file the mix has been streamed into since Boot (--audio-out); false with
    /// `error` set when it cannot be written.
    bool SaveAudio(std::string& error);
    /// After the last step: false with the reason in `error` when the session failed although
    /// it ran to its end: no run ever built its course (the main scene did not load), every run
    /// timed out while errors were logged (a window or template that failed to load), or every
    /// save of the session failed.
    bool Succeeded(std::string& error) const;

    Runtime& GetRuntime() { return *_runtime; }
    /// Frames stepped since Boot.
    std::uint64_t Frame() const { return _frame; }
    int FinishedRuns() const { return _finishedRuns; }
    const SimOptions& Options() const { return _options; }

private:
    enum class Stage { WaitStage, StartPress, Running, WaitWindow, WaitRestart };
    struct RunState {
        std::uint64_t startFrame = 0;
        bool stageLoaded = false, started = false, died = false, reachedGoal = false, resultShown = false;
        RunResult result;
        int clearCountAtStart = 0, storedCoinAtStart = 0;
        std::optional<int> finaleMultiplier; ///< TotalCoinMultiplier when the finale asked for the result
    };

    void OnEvent(std::string_view channel, std::string_view event, std::int32_t value);
    PointerFrame Decide();
    PointerFrame Steer();
    void Apply(const PointerFrame& frame);
    void FinishRun(RunOutcome outcome);
    void BeginRun();
    std::optional<Vec2> FindWindowButton();
    std::optional<Vec2> FreeScreenPoint();
    Node* Runner() const;

    SimOptions _options;
    RegisterData _registerData;
    BeforeLaunch _beforeLaunch;
    EventLog _eventLog;
    std::unique_ptr<DataRegistry> _registry;
    std::unique_ptr<Runtime> _runtime;
    InGameEvents::Observer _previousObserver;
    bool _observing = false;
    std::filesystem::path _tempDataDir;

    AutoplayPolicy _policy;
    CourseScanner _scanner;
    mutable Ref<CharacterCore> _runner; // found on first use after each scene load
    std::vector<CourseThing> _things;
    std::vector<Button*> _foundButtons; ///< scratch list of the scene's buttons
    std::vector<Ref<Button>> _buttons;  ///< the scene's buttons, active or not, in scene order
    std::uint64_t _buttonsAt = ~std::uint64_t{0}; ///< the runtime's registration count when gathered
    std::optional<ReplayFile> _input;
    std::optional<ReplayFile::Cursor> _inputCursor;
    ReplayFile _recording;
    Vec2 _screen{540.0f, 960.0f};

    std::uint64_t _frame = 0;
    int _finishedRuns = 0;
    int _timedOutRuns = 0;
    int _runsWithCourse = 0;
    std::uint64_t _errorsBeforeRuns = 0; ///< Log::ErrorCount() when the boot was done
    RunState _run;
    Stage _stage = Stage::WaitStage;
    std::uint64_t _stageFrame = 0;      ///< frame the controller entered its stage
    std::uint64_t _lastRescan = 0;
    PointerFrame _pointer;              ///< what the raw input was last given
    bool _regrab = false;               ///< released at the screen edge: press again at the centre
    std::vector<RunResult> _results;
};

} // namespace encore::app
