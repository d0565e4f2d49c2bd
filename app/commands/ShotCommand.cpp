// `encore shot --at T[,T...] --out PREFIX [sim options]`: runs headless, renders offscreen and
// writes a PNG of the frame at each simulated time T (seconds) to PREFIX_<milliseconds>ms.png.
// With any of the sim options (--runs, --policy, --input, ...) it films the game played by the
// headless driver exactly as `encore sim` plays it; without them, the engine's showcase scene
// built below: sky, fog, a light with shadows, primitives and a merged model, particle effects
// and 3D text.
#include "app/CommandTable.h"
#include "app/DataRegistration.h"
#include "app/GameBoot.h"
#include "app/sim/SimOptions.h"
#include "app/sim/SimSession.h"
#include "engine/ui/UiSystem.h"

#include "engine/math/NumberText.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh3D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace encore::app {
namespace {

// At 1/60 s a frame this is 216000 steps. The error text in ParseTimes spells out the same limit
// and has to change with it.
constexpr double kMaxShotTime = 3600.0; // an hour of simulated time at most

/// Parses "T[,T...]" (seconds, 0..3600); false with `error` set on anything else.
bool ParseTimes(const std::string& text, std::vector<double>& out, std::string& error) {
    // The loop also runs when start equals the size, so the empty piece after a trailing comma is
    // checked too. For "2,0.5" the pieces are "2" (start 0, comma 1) and "0.5" (start 2, no comma,
    // so the size 5 stands in); start then becomes 6 and the loop ends.
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string part = text.substr(start, comma - start);
        double value = 0.0;
        // The finite test is needed for NaN, which compares false against both limits and would
        // otherwise pass the range check.
        if (!number_text::ReadWhole(part, value) || !std::isfinite(value) ||
            value < 0.0 || value > kMaxShotTime) {
            error = "option '--at' expects times in seconds from 0 to 3600 separated by commas, got '" + text + "'";
            return false;
        }
        out.push_back(value);
        start = comma + 1;
    }
    // The filming loops only step forward, so the times must ascend: "2,0.5" is filmed as 0.5,
    // then 2. A repeated time would only write the same file again.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
}

// Each call makes a new material, so a change to one object's material, such as the emission of a
// coin, does not reach the others.
MaterialPtr Lit(const Color& c) {
    auto m = std::make_shared<Material>();
    m->SetColor(c);
    return m;
}

// The mesh is shared between the nodes that use it, while position, rotation and material belong
// to the single node. The node is returned so that the caller can go on to scale it.
Node& AddModel(Scene& scene, const char* name, MeshPtr mesh, MaterialPtr material, const Vec3& at,
               const Vec3& euler = Vec3{0.0f}) {
    Node& node = scene.CreateNode(name);
    node.SetPosition(at);
    node.SetEulerAngles(euler);
    node.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return node;
}

/// The showcase: a stretch of road seen from behind and above, as the game frames its runner.
void BuildShowcase(Runtime& runtime) {
    Scene& scene = runtime.ActiveScene();
    RenderSettings& settings = runtime.GetService<RenderSettings>();
    settings.skybox = RenderSettings::MakeSkyMaterial();
    settings.skybox->SetColor("_SkyColor", Color::Hex(0x3d7fe0));
    settings.skybox->SetColor("_EquatorColor", Color::Hex(0xf4d9c6));
    settings.skybox->SetColor("_GroundColor", Color::Hex(0x6a5a7a));
    settings.ambientIntensity = 0.55f;
    settings.fog = true;
    settings.fogColor = Color::Hex(0xf0d2c8);
    settings.fogStartDistance = 25.0f;
    settings.fogEndDistance = 90.0f;

    Node& camNode = scene.CreateNode("Camera");
    camNode.SetPosition({0.0f, 6.0f, -9.0f});
    camNode.SetEulerAngles({22.0f, 0.0f, 0.0f});
    Camera& camera = camNode.AddComponent<Camera>();
    camera.fieldOfView = 60.0f;
    // The road ends at z 115, about 124 in front of the camera at z -9, so it stays well inside
    // this distance.
    camera.farClipPlane = 200.0f;

    Node& sun = scene.CreateNode("Sun");
    sun.SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun.AddComponent<Light>().intensity = 1.05f;

    // Centred at y -0.2, the 0.4 high box has its top at y 0, the level the runner and crates
    // stand on; along z it reaches from -5 to 115. The ground plane at -0.45 stays just below the
    // road's underside at -0.4, so the two surfaces never coincide.
    auto road = std::make_shared<Mesh>(Mesh::Box({6.0f, 0.4f, 120.0f}, Color::Hex(0x8a8fa0)));
    AddModel(scene, "Road", road, Lit(colors::kWhite), {0.0f, -0.2f, 55.0f});
    auto ground = std::make_shared<Mesh>(Mesh::Plane({300.0f, 300.0f}, 1, Color::Hex(0x7fc46a)));
    AddModel(scene, "Ground", ground, Lit(colors::kWhite), {0.0f, -0.45f, 100.0f});

    // A runner made of primitives merged into one mesh with vertex colours.
    Mesh runner;
    // The rotation is applied first and the translation second, so a part turns about its own
    // origin and is then moved into place. With the factors swapped it would swing around the
    // runner's origin.
    const auto at = [](Vec3 p, Vec3 euler = Vec3{0.0f}) {
        return glm::translate(Mat4{1.0f}, p) * glm::mat4_cast(math::Euler(euler));
    };
    // The parts are placed relative to the runner's feet at y 0: the 0.8 high legs are centred at
    // 0.4 and so start at the ground. Each part brings its own colour into the merged mesh, which
    // is why a single white material is enough.
    runner.Append(Mesh::Capsule(0.35f, 1.3f, 16, Color::Hex(0xe84a5f)), at({0, 1.15f, 0}));
    runner.Append(Mesh::Sphere(0.28f, 16, 12, Color::Hex(0xffd7b5)), at({0, 2.05f, 0}));
    runner.Append(Mesh::Cylinder(0.12f, 0.8f, 12, Color::Hex(0x2a363b)), at({-0.17f, 0.4f, 0}));
    runner.Append(Mesh::Cylinder(0.12f, 0.8f, 12, Color::Hex(0x2a363b)), at({0.17f, 0.4f, 0}));
    runner.Append(Mesh::Box({0.15f, 0.9f, 0.08f}, Color::Hex(0x99b898)), at({0.3f, 1.2f, -0.3f}, {0, 0, 30}));
    runner.Append(Mesh::Cone(0.3f, 0.4f, 16, Color::Hex(0xfecea8)), at({0, 2.45f, 0}));
    AddModel(scene, "Runner", std::make_shared<Mesh>(std::move(runner)), Lit(colors::kWhite), {0.0f, 0.0f, 0.0f});

    // Obstacles and pickups along the road.
    auto box = std::make_shared<Mesh>(Mesh::Box());
    auto sphere = std::make_shared<Mesh>(Mesh::Sphere(0.5f));
    auto torus = std::make_shared<Mesh>(Mesh::Torus(0.45f, 0.12f));
    auto cylinder = std::make_shared<Mesh>(Mesh::Cylinder(0.5f, 1.0f));
    const Color palette[] = {Color::Hex(0xff6b6b), Color::Hex(0xfeca57), Color::Hex(0x48dbfb), Color::Hex(0x1dd1a1),
                             Color::Hex(0x5f27cd)};
    // The crates cycle through three lanes at x -1.8, 0 and 1.8, one every 6 units from z 6 to z
    // 84. Each coin lies 3 units further on in the mirrored lane: for i = 0 the crate is at x
    // -1.8, z 6 and the coin at x 1.8, z 9. In the middle lane both share x 0.
    for (int i = 0; i < 14; ++i) {
        const float z = 6.0f + i * 6.0f;
        const float x = (i % 3 - 1) * 1.8f;
        AddModel(scene, "Crate", box, Lit(palette[i % 5]), {x, 0.5f, z}, {0.0f, i * 17.0f, 0.0f});
        auto coin = Lit(Color::Hex(0xffd32a));
        coin->SetEmission(Color{0.25f, 0.18f, 0.0f});
        AddModel(scene, "Coin", torus, coin, {-x, 1.2f, z + 3.0f}, {90.0f, 0.0f, 0.0f});
    }
    // Even indices go left and odd ones right, at x 5.5, outside the road's edge at 3. Scaled to a
    // height of 3 around y 1.5, a pillar ends at y 3, where the ball of radius 0.5 centred at 3.5
    // rests on it. The colour index is shifted by 2, so the balls start at the third palette
    // entry.
    for (int i = 0; i < 10; ++i) {
        const float side = i % 2 ? 1.0f : -1.0f;
        AddModel(scene, "Pillar", cylinder, Lit(Color::Hex(0xc8d6e5)), {side * 5.5f, 1.5f, 8.0f + i * 10.0f})
            .SetLocalScale({1.0f, 3.0f, 1.0f});
        AddModel(scene, "Ball", sphere, Lit(palette[(i + 2) % 5]), {side * 5.5f, 3.5f, 8.0f + i * 10.0f});
    }
    // A glass door: faded, so the road shows through.
    auto glass = Lit(Color{0.4f, 0.8f, 1.0f, 0.35f});
    // These settings belong together. With the alpha of 0.35, the blend factors mix 0.35 of the
    // glass colour with 0.65 of what is already drawn, so the pane has to come after the opaque
    // objects, hence the queue. It writes no depth, so it does not hide what is drawn behind it
    // later.
    glass->SetFloat("_Mode", 2);
    glass->SetFloat("_SrcBlend", blend_factor::kSrcAlpha);
    glass->SetFloat("_DstBlend", blend_factor::kOneMinusSrcAlpha);
    glass->SetFloat("_ZWrite", 0);
    glass->EnableKeyword("_ALPHABLEND_ON");
    glass->renderQueue = render_queue::kTransparent;
    Node& door = scene.CreateNode("Door");
    door.SetPosition({1.5f, 1.5f, 14.0f});
    door.SetLocalScale({2.6f, 3.0f, 0.15f});
    door.AddComponent<MeshRenderer>(box, glass);

    // Effects: confetti above the road, hearts over the runner, a spark fountain.
    Node& confettiNode = scene.CreateNode("Confetti");
    confettiNode.SetPosition({0.0f, 5.0f, 12.0f});
    ParticleSystem& confetti = confettiNode.AddComponent<ParticleSystem>();
    confetti.looping = true;
    // At 60 a second and 2 to 3 seconds of life, between 120 and 180 pieces are in the air once
    // the effect has run for 3 seconds. A shot at time 0 is taken before a single step, so effects
    // need a later time to show.
    confetti.rateOverTime = 60.0f;
    confetti.startLifetime = {2.0f, 3.0f};
    confetti.startSpeed = {3.0f, 6.0f};
    confetti.spreadAngle = 40.0f;
    confetti.gravityModifier = 0.4f;
    confetti.startSize = {0.15f, 0.3f};
    confetti.angularVelocity = {-360.0f, 360.0f};
    confetti.startColorA = Color::Hex(0xff4d6d);
    confetti.startColorB = Color::Hex(0x4dd2ff);
    confetti.shape = ParticleShape::Square;

    Node& heartsNode = scene.CreateNode("Hearts");
    heartsNode.SetPosition({0.0f, 2.6f, 0.0f});
    ParticleSystem& hearts = heartsNode.AddComponent<ParticleSystem>();
    hearts.looping = true;
    hearts.rateOverTime = 4.0f;
    hearts.startSpeed = {0.6f, 1.2f};
    hearts.startSize = {0.4f, 0.6f};
    // Both ends of the colour range are equal, so the hearts do not vary in colour; they fade out
    // through the zero alpha of the end colour below.
    hearts.startColorA = hearts.startColorB = Color::Hex(0xff3864);
    hearts.colorOverLifetimeEnd = Color{1, 1, 1, 0};
    hearts.shape = ParticleShape::Glyph;
    hearts.glyph = "\u2665";
    hearts.simulationSpace = ParticleSpace::Local;

    Node& sparksNode = scene.CreateNode("Sparks");
    sparksNode.SetPosition({-2.5f, 0.2f, 20.0f});
    ParticleSystem& sparks = sparksNode.AddComponent<ParticleSystem>();
    sparks.looping = true;
    sparks.rateOverTime = 80.0f;
    sparks.startLifetime = {0.4f, 0.9f};
    sparks.startSpeed = {4.0f, 8.0f};
    sparks.spreadAngle = 15.0f;
    sparks.gravityModifier = 1.0f;
    sparks.startSize = {0.08f, 0.16f};
    sparks.startColorA = Color::Hex(0xfff3b0);
    sparks.startColorB = Color::Hex(0xff9f1c);
    // A spark shrinks to a fifth of its starting size over its life, the largest from 0.16 to
    // 0.032.
    sparks.sizeOverLifetime = {1.0f, 0.2f};
    sparks.additive = true;

    Node& title = scene.CreateNode("Title");
    title.SetPosition({0.0f, 4.5f, 24.0f});
    TextMesh3D& text = title.AddComponent<TextMesh3D>();
    text.text = "ENCORE";
    text.characterSize = 2.5f;
    text.fontName = "DejaVuSans-Bold";
    text.color = Color::Hex(0xfff8e7);
}

/// Reads the screen and writes PREFIX_<ms>ms.png; false (reported) when the file cannot be written.
bool WriteFrame(Renderer& renderer, Vec2 size, double t, const std::string& out) {
    // The size must be the one given to the renderer's SetScreenSize, since the PNG writer reads w
    // * h pixels of 4 bytes from the buffer, each row w * 4 bytes long.
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    const std::vector<std::uint8_t> pixels = renderer.ReadScreen();
    // Rounding matters because the product can fall just short of a whole number: 1.005 * 1000
    // comes out slightly under 1005, and cutting it off would name the file 1004ms.
    const std::string file = out + "_" + std::to_string(static_cast<long long>(std::llround(t * 1000.0))) + "ms.png";
    stbi_flip_vertically_on_write(1); // GL rows run bottom to top
    if (!stbi_write_png(file.c_str(), w, h, 4, pixels.data(), w * 4)) {
        std::fprintf(stderr, "encore shot: cannot write %s\n", file.c_str());
        return false;
    }
    std::printf("%s\n", file.c_str());
    return true;
}

/// Films the game as the headless driver plays it, with the renderer and the interface drawing.
int FilmGame(const SimOptions& sim, Window& window, int quality, const std::vector<double>& times, const std::string& out) {
    // The session is local while the window belongs to the caller, so the session and its renderer
    // are gone before the GL context is. With --events the event lines go to stdout, the same
    // stream that carries the names of the written files.
    SimSession session(sim, app::RegisterAllData, sim.events ? stdout : nullptr);
    const Vec2 size = window.DrawableSize();
    session.SetScreenSize(size);
    // The hook has to be set before Boot, which runs it. It captures size and quality by
    // reference; both live until this function returns, longer than the session needs them.
    session.SetBeforeLaunch([&](Runtime& runtime, std::string& error) {
        Renderer& renderer = runtime.GetService<Renderer>();
        if (!renderer.Initialize(&error)) return false;
        // Drawing is left to the loop below, which asks for a frame only at the requested times.
        renderer.SetAutoRender(false);
        renderer.SetScreenSize(size);
        runtime.GetService<QualitySettings>().SetQualityLevel(quality);
        UiSystem& ui = runtime.GetService<UiSystem>();
        ui.LoadFont();
        ui.EnableDrawing();
        return true;
    });
    std::string error;
    if (!session.Boot(error)) {
        std::fprintf(stderr, "encore shot: %s\n", error.c_str());
        return 1;
    }
    Runtime& runtime = session.GetRuntime();
    int failures = 0;
    for (double t : times) {
        // Steps to the first frame at or after t. If Step returns false sooner, the loop ends and
        // the picture shows the state reached so far; later times still get their own file.
        while (runtime.gameTime + 1e-9 < t && session.Step()) {
        }
        runtime.GetService<Renderer>().RenderFrame();
        // The interface goes over the scene, as in a frame of the game.
        runtime.GetService<UiSystem>().Draw();
        // A failed write adds 1 and filming goes on, so one bad file costs only that picture and
        // shows in the exit code at the end.
        failures += !WriteFrame(runtime.GetService<Renderer>(), size, t, out);
    }
    // Saved only after the last picture, when the session has been stepped as far as it will go.
    // If the recording fails, the audio is not attempted.
    if (!session.SaveRecording(error) || !session.SaveAudio(error)) {
        std::fprintf(stderr, "encore shot: %s\n", error.c_str());
        return 1;
    }
    return failures ? 1 : 0;
}

// Checks the options before opening the window, then films either the game or the showcase. It
// returns 2 for a bad option or a missing asset folder, and 1 when the output folder is missing or
// when the setup, the material data or a file write fails.
int RunShot(const CommandArgs& args) {
    CommonOptions common;
    std::string error;
    if (!common.Read(args, error)) {
        std::fprintf(stderr, "encore shot: %s\n", error.c_str());
        return 2;
    }
    const std::string* at = args.Value("at");
    const std::string* out = args.Value("out");
    std::vector<double> times;
    if (!at || !out) {
        std::fprintf(stderr, "encore shot: --at T[,T...] and --out PREFIX are required\n");
        return 2;
    }
    if (!ParseTimes(*at, times, error)) {
        std::fprintf(stderr, "encore shot: %s\n", error.c_str());
        return 2;
    }
    // The time is appended straight to the prefix, so "shots/" would give names like
    // shots/_500ms.png; a name after the slash is required.
    if (out->empty() || out->back() == '/') {
        std::fprintf(stderr, "encore shot: option '--out' expects a file name prefix, got '%s'\n", out->c_str());
        return 2;
    }
    int quality = 3;
    if (const std::string* q = args.Value("quality")) {
        // The length is tested first, so an empty value is rejected before its first character is
        // read. What passes is a single digit, which the subtraction below turns into a number:
        // '2' - '0' is 2.
        if (q->size() != 1 || (*q)[0] < '0' || (*q)[0] > '3') {
            std::fprintf(stderr, "encore shot: option '--quality' expects 0, 1, 2 or 3, got '%s'\n", q->c_str());
            return 2;
        }
        quality = (*q)[0] - '0';
    }
    SimOptions sim;
    if (!sim.Read(args, error)) return BadFlags("shot", error);
    // The seed and the two asset options serve the showcase as well, so they do not select the
    // game. "--seed 4" alone still films the showcase, while adding "--runs 1" switches to the
    // game. The names come from the sim's own list, so an option added there selects the game too.
    bool filmsGame = false;
    for (const OptionDef& d : SimOptions::Definitions()) {
        filmsGame = filmsGame || (args.Has(d.name) && d.name != "seed" && d.name != "assets" && d.name != "assets-root");
    }
    const std::filesystem::path parent = std::filesystem::path(*out).parent_path();
    std::error_code ec;
    // A prefix without a folder has an empty parent and means the current folder. Checking here
    // reports a mistyped folder before anything is rendered.
    if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
        std::fprintf(stderr, "encore shot: the folder '%s' of --out does not exist\n", parent.string().c_str());
        return 1;
    }

    WindowOptions windowOptions;
    windowOptions.offscreen = true;
    windowOptions.resizable = false;
    if (common.windowWidth > 0) {
        windowOptions.width = common.windowWidth;
        windowOptions.height = common.windowHeight;
    }
    std::unique_ptr<Window> window = Window::Create(windowOptions, &error);
    if (!window) {
        std::fprintf(stderr, "encore shot: %s\n", error.c_str());
        return 1;
    }
    if (filmsGame) return FilmGame(sim, *window, quality, times, *out);
    // Declared after the window, so it is destroyed before it, on the early returns too; the
    // renderer lives in the runtime and needs the window's GL context.
    Runtime runtime;
    GameBoot boot;
    boot.headless = true;
    // A fixed default seed keeps the random effects from depending on the clock, which
    // PrepareRuntime would use if no seed were set.
    boot.seed = common.seed.value_or(1);
    // Only the runtime's mode and seed are needed here: the showcase does not go through Boot, so
    // it claims no save folder and loads no launch scene.
    if (!boot.PrepareRuntime(runtime, error)) {
        std::fprintf(stderr, "encore shot: %s\n", error.c_str());
        return 1;
    }
    Renderer& renderer = runtime.GetService<Renderer>();
    if (!renderer.Initialize(&error)) {
        std::fprintf(stderr, "encore shot: %s\n", error.c_str());
        return 1;
    }
    renderer.SetAutoRender(false);
    renderer.SetScreenSize(window->DrawableSize());
    // Designer data: the quality levels and the material files.
    const auto folders = common.Folders(error);
    if (!folders) {
        std::fprintf(stderr, "encore shot: %s\n", error.c_str());
        return 2;
    }
    // The quality levels have to be loaded before one is selected below. The faults are all
    // printed before the command gives up, so they can be corrected in one go.
    const std::vector<std::string> faults = GameBoot::LoadRenderData(runtime, *folders).Lines();
    for (const std::string& fault : faults) std::fprintf(stderr, "encore shot: %s\n", fault.c_str());
    if (!faults.empty()) return 1;
    runtime.GetService<QualitySettings>().SetQualityLevel(quality);
    BuildShowcase(runtime);

    const Vec2 size = window->DrawableSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    stbi_flip_vertically_on_write(1); // GL rows run bottom to top
    int failures = 0;
    // The small tolerance absorbs rounding in the summed frame times: for t = 0.5 the loop stops
    // after 30 frames even if the sum is a hair below 0.5. A time between frames gets the next
    // one, so 0.51 shows frame 31, at about 0.517 s.
    for (double t : times) {
        // Frames of exactly 1/60 s until the simulated time reaches t.
        while (runtime.gameTime + 1e-9 < t) runtime.StepHeadless();
        renderer.RenderFrame();
        const std::vector<std::uint8_t> pixels = renderer.ReadScreen();
        const std::string file = *out + "_" + std::to_string(static_cast<long long>(std::llround(t * 1000.0))) + "ms.png";
        if (!stbi_write_png(file.c_str(), w, h, 4, pixels.data(), w * 4)) {
            std::fprintf(stderr, "encore shot: cannot write %s\n", file.c_str());
            ++failures;
            continue;
        }
        std::printf("%s\n", file.c_str());
    }
    // The quit message goes out first, while the renderer is still up for components that react to
    // it.
    runtime.SendApplicationQuit();
    renderer.Shutdown(); // while the window's GL context is alive
    return failures ? 1 : 0;
}

// Appends the sim options to the command's own, so Parse accepts both sets and RunShot can pass
// the same arguments to CommonOptions and SimOptions.
std::vector<OptionDef> ShotOptions(std::vector<OptionDef> own) {
    for (OptionDef& d : SimOptions::Definitions()) own.push_back(std::move(d));
    return own;
}

// Built during static initialisation, before main, and so is its option list: what ShotOptions
// calls must not depend on globals of other files that may not be initialised yet.
const CommandRegistration kShot({
    "shot",
    "shot --at T[,T...] --out PREFIX [--quality 0-3] [--window WxH] [sim options: --runs N --policy P --seed N "
    "--data-dir D --assets D --input F --record F --max-seconds S --events --audio-out F.wav]",
    "renders a headless run offscreen and writes PNG frames at the given simulated times",
    ShotOptions({{"at", true, "T[,T...]  simulated times in seconds"},
     {"out", true, "PREFIX  files are written as PREFIX_<ms>ms.png"},
     {"quality", true, "Q  quality level 0-3 (default 3)"},
     options::Window()}),
    RunShot,
});

} // namespace
} // namespace encore::app
