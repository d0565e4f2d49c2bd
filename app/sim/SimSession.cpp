/*
 * Plays the game without a window, one pointer state per frame. Each step takes that state from a
 * recording or from the controller, passes the change to the raw input and advances the runtime;
 * events raised meanwhile come back through the observer and set flags in the current run's state.
 * The controller reads those flags on the next frame to move from waiting for the stage, through
 * the start press and the steering, to the window button and the restart. A restart event or the
 * time limit closes a run into a result. Boot has to succeed before stepping, and the saving and
 * checking calls belong after the last step.
 */
#include "app/sim/SimSession.h"

#include "app/GameBoot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OfflineAudioOutput.h"
#include "engine/data/DataRegistry.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Log.h"
#include "engine/platform/RawInput.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
#include "game/character/CharacterCore.h"
#include "game/character/CharacterMoveGround.h"
#include "game/character/CharacterMovePopularityLoseField.h"
#include "game/character/CharacterPopularity.h"
#include "game/config/CharacterSetting.h"
#include "game/config/GameSetting.h"
#include "game/config/SaveDataManager.h"
#include "game/core/TagName.h"
#include "game/finale/CharacterMoveDiveEndGame.h"
#include "game/flow/GameManager.h"
#include "game/ui/MainSceneReload.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace encore::app {

namespace {

constexpr std::uint64_t kSettleFrames = 60;      // after StageLoaded: the loading overlay fades out
constexpr std::uint64_t kStartPressFrames = 6;   // a start press is held this long
constexpr std::uint64_t kStartRetryFrames = 90;  // then tried again if the run has not started
constexpr std::uint64_t kButtonSettleFrames = 30; // a window button must show this long first
constexpr std::uint64_t kRestartRetryFrames = 180;
constexpr std::uint64_t kRescanFrames = 30;      // the course's collider list is gathered again
constexpr float kObserveRange = 40.0f;           // units around the runner a policy sees
// Colliders kept from a rescan: far enough that nothing outside can come within the observed
// square before the next rescan, at any speed the course has.
constexpr float kRescanKeep = 1.5f * kObserveRange + 60.0f;
constexpr float kMaxDragPixels = 40.0f;          // per frame, like a quick finger
constexpr float kEdgeMargin = 10.0f;             // pixels; the drag lifts and grabs again here
// In world units, unlike the two pixel values above; it is handed to the policy with each
// observation.
constexpr float kRunnerHalfWidth = 0.35f;

// The names stand in the order of the enum's values, so a change to the enum needs the same change
// here. A value outside the list gives "Unknown"; a negative one becomes a huge index and takes
// the same way out.
std::string_view PhaseName(PopularityPhase phase) {
    static constexpr std::array<std::string_view, kPopularityPhaseCount> kNames{"Unknown", "Obscure", "Known", "Famous",
                                                                                "Rockstar"};
    const auto i = static_cast<std::size_t>(phase);
    return i < kNames.size() ? kNames[i] : "Unknown";
}

// Null while no save manager exists, so callers test it each time instead of keeping the pointer.
SaveData* Record() {
    SaveDataManager* manager = SaveDataManager::Instance();
    return manager ? &manager->Data() : nullptr;
}

// Matches by type name, so renaming a handler class without changing these strings makes its
// window invisible to the controller, which then waits until the run times out.
bool IsWindowOf(const Node& node, bool failed) {
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        const std::string_view type = node.ComponentAt(i)->TypeName();
        // A cleared run may end on the skin reward window, offered over the result window.
        if (failed ? (type == "FailedWindowHandler" || type == "TemplateFailedWindowHandler")
                   : (type == "ResultWindowHandler" || type == "TemplateResultWindowHandler" ||
                      type == "SkinRewardWindowHandler"))
            return true;
    }
    return false;
}

} // namespace

// The policy is built from the member _options, since the parameter has been moved from by then.
// This relies on _options being declared ahead of _policy in the class.
SimSession::SimSession(SimOptions options, RegisterData registerData, std::FILE* eventOut)
    : _options(std::move(options)), _registerData(std::move(registerData)), _eventLog(eventOut),
      _policy(_options.policy, _options.Seed()) {}

// The order matters: the quit message needs a living runtime, the observer captures this session
// and is taken out before the runtime is torn down, and the data folder goes last, when the
// runtime that used it is gone.
SimSession::~SimSession() {
    if (_runtime) _runtime->SendApplicationQuit();
    if (_observing) InGameEvents::SetObserver(std::move(_previousObserver));
    _runtime.reset();
    // Set only for a folder Boot created itself, so a folder named with --data-dir is left in
    // place. The error code overload keeps a failed removal from throwing out of the destructor.
    if (!_tempDataDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(_tempDataDir, ec);
    }
}

// A recording is read first because its seed and screen size replace the session's own and
// everything after depends on them. When Boot fails halfway, the destructor undoes what was
// already set up.
bool SimSession::Boot(std::string& error) {
    std::uint64_t seed = _options.Seed();
    if (!_options.inputFile.empty()) {
        _input.emplace();
        if (!_input->Load(_options.inputFile, error)) return false;
        // Only a seed given explicitly can conflict; without --seed the recording's seed is taken
        // silently.
        if (_options.common.seed && *_options.common.seed != _input->seed) {
            error = "the recording '" + _options.inputFile + "' was made with --seed " + std::to_string(_input->seed) +
                    ", not " + std::to_string(*_options.common.seed);
            return false;
        }
        seed = _input->seed;
        _screen = _input->screenSize;
        // The cursor keeps a pointer to the recording, so _input must not be replaced or reset
        // while the cursor is in use.
        _inputCursor.emplace(*_input);
    }
    _recording.seed = seed;
    _recording.screenSize = _screen;

    auto folders = _options.common.Folders(error);
    if (!folders) return false;
    GameBoot boot;
    boot.headless = true;
    boot.seed = seed;
    boot.registerData = _registerData;
    // A run never touches the player's own save: a fresh folder unless one is named.
    boot.dataDir = _options.common.dataDir;
    if (boot.dataDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "encore-sim-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so afterwards the pattern holds the
        // real folder name.
        if (!mkdtemp(pattern.data())) {
            error = "cannot create a temporary data folder under " + std::filesystem::temp_directory_path().string();
            return false;
        }
        _tempDataDir = pattern;
        boot.dataDir = pattern;
    }
    // The mix is built only when it is written: a plain run makes no sound and builds none.
    boot.sounds = !_options.audioOut.empty();
    boot.beforeLaunch = [this](Runtime& runtime, std::string& hookError) {
        if (!_options.audioOut.empty()) {
            // Streamed as it is mixed: a session of any length holds one frame of it.
            auto output = std::make_unique<OfflineAudioOutput>();
            if (!output->StreamTo(_options.audioOut, hookError)) return false;
            if (!runtime.GetService<AudioSystem>().Start(std::move(output), hookError)) return false;
        }
        runtime.GetService<RawInput>().SetScreenSize(_screen);
        UiSystem& ui = runtime.GetService<UiSystem>();
        ui.Screen().SetSize(_screen);
        ui.UsePlatformPointer();
        // Starts _pointer and the raw input at the same place. Apply sends differences from
        // _pointer only, so the two have to agree from the start.
        _pointer = {false, _screen * 0.5f};
        runtime.GetService<RawInput>().InjectMouseMove(_pointer.position);

        if (_beforeLaunch && !_beforeLaunch(runtime, hookError)) return false;

        // The previous observer is kept so the destructor can put it back; _observing records that
        // there is something to restore, also when the boot fails later.
        _previousObserver = InGameEvents::SetObserver(
            [this](std::string_view channel, std::string_view event, std::int32_t value) { OnEvent(channel, event, value); });
        _observing = true;
        // Done before the launch scene loads, so that events raised during loading land in a fresh
        // run state instead of being wiped afterwards.
        BeginRun();
        return true;
    };

    // Both are members before the boot begins because OnEvent, already observing during the
    // launch, reaches the game through _runtime.
    _registry = std::make_unique<DataRegistry>();
    _runtime = std::make_unique<Runtime>();
    if (const auto failure = boot.Boot(*_runtime, *_registry, std::move(*folders))) {
        error = failure->Text();
        return false;
    }
    // Errors logged while booting are left out of the counts that Succeeded reports.
    _errorsBeforeRuns = Log::ErrorCount();
    return true;
}

// Needs a booted runtime. The checks run from the broadest cause to the narrowest, and the first
// that applies supplies the message.
bool SimSession::Succeeded(std::string& error) const {
    const KeyValueStore& store = _runtime->GetService<KeyValueStore>();
    // One successful save is enough to pass: 3 failures out of 4 are accepted, 4 out of 4 are not.
    if (store.SavesAsked() > 0 && store.SavesFailed() == store.SavesAsked()) {
        error = "every save of the session failed (" + std::to_string(store.SavesFailed()) + " of " +
                std::to_string(store.SavesAsked()) + "): " + Log::LatestError();
        return false;
    }
    if (_finishedRuns > 0 && _runsWithCourse == 0) {
        error = "no run built its course: the main scene did not load";
        const std::uint64_t errors = Log::ErrorCount() - _errorsBeforeRuns;
        if (errors > 0) error += " (" + std::to_string(errors) + " errors logged; the latest: " + Log::LatestError() + ")";
        return false;
    }
    const std::uint64_t errors = Log::ErrorCount() - _errorsBeforeRuns;
    // Timeouts alone are no failure, since a policy may simply not finish in time; they count only
    // when every run timed out and errors were logged as well.
    if (_finishedRuns > 0 && _timedOutRuns == _finishedRuns && errors > 0) {
        error = "every run timed out and " + std::to_string(errors) + " errors were logged; the latest: " +
                Log::LatestError();
        return false;
    }
    return true;
}

// The frame counter runs on across runs, so a run is measured from startFrame. _pointer is left
// alone on purpose: it mirrors the raw input, which a new run does not change.
void SimSession::BeginRun() {
    _run = RunState{};
    _run.startFrame = _frame;
    _stage = Stage::WaitStage;
    _stageFrame = _frame;
    _regrab = false;
    _scanner.Clear();
    _policy.Reset();
}

void SimSession::OnEvent(std::string_view channel, std::string_view event, std::int32_t value) {
    // Logged ahead of the channel test, so deliveries on other channels appear in the log too. The
    // cast of the value below is meaningful only once the channel has matched.
    if (_options.events) _eventLog.Write(_frame, static_cast<double>(_frame) / 60.0, channel, event, value);
    if (channel != InGameEvents::ChannelName<GameEventType>()) return;
    switch (static_cast<GameEventType>(value)) {
    case GameEventType::StageLoaded:
        _run.stageLoaded = true;
        if (const GameManager* manager = Runtime::Get().FindComponent<GameManager>())
            _run.result.tutorial = manager->IsTutorialLevel();
        // Clear count and coins are noted before the run can change them; FinishRun and the
        // restart case compare against these figures.
        if (const SaveData* record = Record()) {
            _run.clearCountAtStart = record->ClearCount;
            _run.storedCoinAtStart = record->StoredCoin;
            _run.result.level = record->LevelNumber();
        }
        // Restarts the clock of WaitStage, so the settle time counts from the loaded stage and not
        // from the start of the run.
        _stageFrame = _frame;
        break;
    case GameEventType::LevelStart: _run.started = true; break;
    case GameEventType::CoinPicked: ++_run.result.coinsPicked; break;
    case GameEventType::PlayerReachGoal:
        _run.reachedGoal = true;
        // Copied at this moment because these are shared current values, which may have moved on
        // by the time the run is finished.
        _run.result.phaseAtGoal = std::string(PhaseName(CharacterPopularity::CurrentPopularityPhase));
        _run.result.popularityAtGoal = CharacterPopularity::CurrentPopularityValue;
        break;
    case GameEventType::ReachStage:
        // The first ending reported stands; a later event of either kind does not replace it.
        if (!_run.result.ending) _run.result.ending = RunEnding::Stage;
        break;
    case GameEventType::LandedAudienceSeatsGround:
        if (!_run.result.ending) _run.result.ending = RunEnding::Seats;
        break;
    case GameEventType::PlayerDeath: _run.died = true; break;
    case GameEventType::NeedsShowResult: {
        _run.resultShown = true;
        // The finale is over and has paid: its multiplier is the run's.
        const Node* player = _runtime->FindWithTag(TagName::Player);
        if (const auto* dive = player ? player->GetComponent<CharacterMoveDiveEndGame>() : nullptr)
            _run.finaleMultiplier = dive->TotalCoinMultiplier();
        break;
    }
    case GameEventType::RestartMainScene: {
        // A run number is given only by FinishRun, so a nonzero one here means the run already
        // timed out and was recorded. Without this test it would be recorded twice.
        const bool finished = _run.result.run != 0;
        if (!finished) {
            const SaveData* record = Record();
            // The saved clear count decides the outcome: 3 at the start and 4 now is a clear,
            // still 3 is a fail. With no record the run counts as failed.
            const bool cleared = record && record->ClearCount > _run.clearCountAtStart;
            FinishRun(cleared ? RunOutcome::Clear : RunOutcome::Fail);
        }
        // Comes after FinishRun, because it wipes the state the result is built from.
        BeginRun();
        break;
    }
    default: break;
    }
}

// Giving the result its nonzero run number also marks the run as closed, which stops the time
// limit in Step from firing again before the next BeginRun.
void SimSession::FinishRun(RunOutcome outcome) {
    RunResult& r = _run.result;
    r.run = ++_finishedRuns;
    r.result = outcome;
    if (const SaveData* record = Record()) {
        r.clearCount = record->ClearCount;
        r.storedCoin = record->StoredCoin;
        // The change in the balance over the run: 36 at the start and 48 now gives 12.
        r.coinsPaid = record->StoredCoin - _run.storedCoinAtStart;
        if (r.level == 0) r.level = _run.clearCountAtStart + 1;
    }
    if (outcome == RunOutcome::Clear) r.multiplier = _run.finaleMultiplier;
    // A run can reach the stage or the seats and still time out, so an ending noted on the way is
    // dropped unless the run was cleared.
    if (outcome != RunOutcome::Clear) r.ending.reset();
    r.frames = _frame - _run.startFrame;
    // Adds 1 when the comparison holds and 0 otherwise; the next line does the same with the flag.
    // Succeeded reads both totals.
    _timedOutRuns += outcome == RunOutcome::Timeout;
    _runsWithCourse += _run.stageLoaded;
    _results.push_back(r);
}

// Hands over the list and leaves an empty one, so each result is delivered once.
std::vector<RunResult> SimSession::TakeResults() { return std::exchange(_results, {}); }

bool SimSession::SaveRecording(std::string& error) const {
    if (_options.recordFile.empty()) return true;
    return _recording.Save(_options.recordFile, error);
}

bool SimSession::SaveAudio(std::string& error) {
    if (_options.audioOut.empty()) return true;
    // Boot starts the offline output only when --audio-out is given; the cast gives null if the
    // audio system holds no output or another kind.
    auto* output = dynamic_cast<OfflineAudioOutput*>(_runtime->GetService<AudioSystem>().Output());
    if (!output) {
        error = "no mix was recorded";
        return false;
    }
    return output->FinishStream(error);
}

// Recording comes before applying, so the file holds exactly what the game was given, whether it
// came from a policy or from another recording.
bool SimSession::Step() {
    if (_finishedRuns >= _options.runs) return false;
    const PointerFrame frame = _inputCursor ? _inputCursor->Next() : Decide();
    if (!_options.recordFile.empty()) _recording.Append(frame);
    Apply(frame);
    // Counted up before the step, so events of the first step carry frame 1 and frame 0 stays for
    // those raised during Boot.
    ++_frame;
    _runtime->StepHeadless();
    // The default of 300 seconds gives 18000 frames. They count from BeginRun, so loading and the
    // wait for the start press use up part of the limit.
    const auto maxFrames = static_cast<std::uint64_t>(std::llround(_options.maxSeconds * 60.0));
    if (_run.result.run == 0 && _frame - _run.startFrame >= maxFrames) {
        // No window to press: go on the way the windows' buttons do.
        FinishRun(RunOutcome::Timeout);
        // The reload is expected to bring the restart event that begins the next run. After the
        // last run there is nothing to go on to.
        if (_finishedRuns < _options.runs) ReloadMainScene();
    }
    return _finishedRuns < _options.runs;
}

// Sends changes only. The move goes ahead of the button, so a press at a new place finds the
// pointer already there.
void SimSession::Apply(const PointerFrame& frame) {
    RawInput& input = _runtime->GetService<RawInput>();
    if (frame.position != _pointer.position) input.InjectMouseMove(frame.position);
    if (frame.pressed != _pointer.pressed) input.InjectMouseButton(frame.pressed, frame.position);
    _pointer = frame;
}

Node* SimSession::Runner() const {
    // The runner lives until the scene reloads: searched once per character, not every frame.
    if (!_runner.Get()) {
        if (CharacterCore* core = _runtime->FindComponent<CharacterCore>()) _runner = Ref<CharacterCore>(core);
    }
    const CharacterCore* core = _runner.Get();
    return core ? &core->GetNode() : nullptr;
}

// Tries fixed points given as fractions of the screen, in order of preference; on 540 by 960 the
// first is (270, 336). Empty when the interface covers all five, and callers then release the
// pointer and try again on a later frame.
std::optional<Vec2> SimSession::FreeScreenPoint() {
    static constexpr Vec2 kCandidates[] = {{0.5f, 0.35f}, {0.5f, 0.5f}, {0.5f, 0.2f}, {0.3f, 0.4f}, {0.7f, 0.4f}};
    UiSystem& ui = _runtime->GetService<UiSystem>();
    for (const Vec2& c : kCandidates) {
        const Vec2 p = c * _screen;
        if (!ui.IsPointerOverUI(p)) return p;
    }
    return std::nullopt;
}

std::optional<Vec2> SimSession::FindWindowButton() {
    UiSystem& ui = _runtime->GetService<UiSystem>();
    // Laid out first, since the rectangles and the hit test below depend on the current layout.
    ui.Layout();
    // The scene's buttons are gathered again only once a component has come in; a window's
    // frames neither walk every component nor allocate.
    if (_runtime->RegisteredComponents() != _buttonsAt) {
        _runtime->FindComponents(_foundButtons, true);
        _buttons.assign(_foundButtons.begin(), _foundButtons.end());
        _buttonsAt = _runtime->RegisteredComponents();
    }
    for (const Ref<Button>& kept : _buttons) {
        Button* button = kept.Get();
        if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable()) continue;
        Node* window = nullptr;
        // Climbs from the button's own node to the nearest ancestor that is a result window, or a
        // failure window if the character died. Buttons outside such a window are passed over.
        for (Node* n = &button->GetNode(); n && !window; n = n->Parent()) {
            if (IsWindowOf(*n, _run.died)) window = n;
        }
        if (!window) continue;
        // A window still fading in counts as absent, so the settle time in Decide starts once it
        // is almost fully opaque.
        if (const GroupFader* fader = window->GetComponent<GroupFader>(); fader && fader->Alpha() < 0.99f) continue;
        const RectTransform* rect = button->GetNode().GetComponent<RectTransform>();
        if (!rect || !rect->LaidOut()) continue;
        const Vec2 centre = rect->RootRect().Center();
        // Pressed only where the interface's own hit test finds this button.
        const Graphic* hit = ui.HitTest(centre);
        if (!hit) continue;
        const Node& hitNode = hit->GetNode();
        // The hit may be a graphic inside the button, such as its label, so descendants count.
        // Anything else means the button is covered, and the next one is tried.
        if (&hitNode == &button->GetNode() || hitNode.IsChildOf(button->GetNode())) return centre;
    }
    return std::nullopt;
}

// Chooses the pointer for one frame when no recording is played. Stage changes are stamped with
// the current frame, so a new stage first sees an age of 1 on the following call.
PointerFrame SimSession::Decide() {
    const PointerFrame released{false, _pointer.position};
    if (!_policy.GivesInput()) return released;
    const std::uint64_t age = _frame - _stageFrame;
    switch (_stage) {
    case Stage::WaitStage:
        if (_run.stageLoaded && age >= kSettleFrames) {
            _stage = Stage::StartPress;
            _stageFrame = _frame;
        }
        return released;
    case Stage::StartPress: {
        if (_run.started) {
            _stage = Stage::Running;
            _stageFrame = _frame;
            return _policy.Steers() ? Steer() : released;
        }
        // Ages with a remainder below 6 press: 1 to 5 at first, then 90 to 95, and so on until
        // LevelStart arrives.
        if (age % kStartRetryFrames >= kStartPressFrames) return released;
        // Keeps the point chosen at the press, so the finger does not wander while it is held.
        if (_pointer.pressed) return _pointer;
        const auto point = FreeScreenPoint();
        return point ? PointerFrame{true, *point} : released;
    }
    case Stage::Running:
        // The run is over once the character died or the result is due; through the finale
        // after the goal line the finger stays down, as a player's does.
        if (_run.died || _run.resultShown) {
            _stage = Stage::WaitWindow;
            _stageFrame = _frame;
            return released;
        }
        return _policy.Steers() ? Steer() : released;
    case Stage::WaitWindow: {
        const auto button = FindWindowButton();
        if (!button) {
            // Every frame without a button restarts the clock, so the button has to be found on 30
            // frames in a row before it is pressed.
            _stageFrame = _frame;
            return released;
        }
        if (age < kButtonSettleFrames) return released;
        _stage = Stage::WaitRestart;
        _stageFrame = _frame;
        // Down for this single frame; WaitRestart releases on the next one, which completes the
        // click.
        return {true, *button};
    }
    case Stage::WaitRestart:
        // The click had no effect, so the button is looked for and pressed again. When it does
        // work, BeginRun moves the controller to WaitStage.
        if (age >= kRestartRetryFrames) {
            _stage = Stage::WaitWindow;
            _stageFrame = _frame;
        }
        return released;
    }
    return released;
}

// Turns the policy's target lane into a drag of the held finger. Whenever steering is impossible
// or pointless the finger stays down where it is, so the drag can continue from there.
PointerFrame SimSession::Steer() {
    const PointerFrame held{true, _pointer.position};
    Node* runner = Runner();
    const CharacterCore* core = runner ? runner->GetComponent<CharacterCore>() : nullptr;
    if (!core || !core->AllowUserInput() || core->IsReachedGoal()) return held;
    if (_regrab || !_pointer.pressed) {
        // Grab again where the interface does not catch the press (else the drag would not steer).
        const auto grab = FreeScreenPoint();
        // _regrab stays set, so the next frame looks for a free point again.
        if (!grab) return {false, _pointer.position};
        _regrab = false;
        return {true, *grab};
    }
    // The steering variant the core switched on this frame, and its tuning.
    const CharacterSetting& setting = GameSetting::Character();
    const bool mud = core->OnLoseField();
    const CharacterSteering* steering = mud ? static_cast<const CharacterSteering*>(runner->GetComponent<CharacterMovePopularityLoseField>())
                                            : static_cast<const CharacterSteering*>(runner->GetComponent<CharacterMoveGround>());
    if (!steering) return held;
    const float speed = mud ? setting.HMoveSpeedOnLoseField() : setting.HMoveSpeedOnGround();
    const float limit = mud ? setting.HMoveDisLimitOnLoseField() : setting.HMoveDisLimitOnGround();
    // The speed is divided by below. Its sign is kept, since a negative speed reverses the drag,
    // and the negated test also turns away NaN.
    if (!(std::abs(speed) > 1e-4f)) return held;

    // The list is renewed every 30 frames, or at once while the scanner is empty, as it is after
    // BeginRun clears it. Between rescans Observe works from the kept list.
    if (_frame >= _lastRescan + kRescanFrames || !_scanner.FoundAny()) {
        _scanner.Rescan(*_runtime, runner, kRescanKeep);
        _lastRescan = _frame;
    }
    _scanner.Observe(*runner, kObserveRange, _things);
    Observation o;
    o.time = static_cast<double>(_frame - _run.startFrame) / 60.0;
    o.laneX = steering->RequiredMovePos().x;
    o.laneLimit = limit;
    o.runnerHalfWidth = kRunnerHalfWidth;
    o.things = _things;
    const float target = _policy.TargetLane(o);
    // Speed acts as lane units per screen width dragged. With a speed of 10 and a width of 540, a
    // target 0.5 units away needs 27 pixels; 1 unit would need 54 and is cut to 40, the rest
    // following on later frames.
    const float pixels = std::clamp((target - o.laneX) / speed * _screen.x, -kMaxDragPixels, kMaxDragPixels);
    // Less than half a pixel is treated as on target, which keeps the finger from trembling around
    // the lane.
    if (std::abs(pixels) < 0.5f) return held;
    const float x = _pointer.position.x + pixels;
    // On a 540 pixel screen the drag may run from 10 to 530. The release is given at the old
    // position, so lifting the finger adds no movement.
    if (x < kEdgeMargin || x > _screen.x - kEdgeMargin) {
        _regrab = true; // lift the finger and grab again in the middle
        return {false, _pointer.position};
    }
    return {true, {x, _pointer.position.y}};
}

} // namespace encore::app
