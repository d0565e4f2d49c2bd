// Offscreen frame cost of a busy scene: 2,000 mesh renderers (boxes, spheres and cylinders in
// five colours, with sky, fog, a light and shadows) and 2,000 live particles at 540 x 960.
// Reports frames per second and the draw calls per frame.
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

namespace encore {
namespace {

// Fills the active scene with a camera, a light, a grid of props and particle effects, then
// measures whole frames drawn into an offscreen window. The window is created before the renderer
// is initialized, because OpenGL calls need a context, and the quality level is set before the
// scene is built. One frame runs untimed, and after that each iteration steps the runtime and
// waits for GL to finish.
void BuildScene(Runtime& runtime) {
    Scene& scene = runtime.ActiveScene();
    RenderSettings& settings = runtime.GetService<RenderSettings>();
    settings.skybox = RenderSettings::MakeSkyMaterial();
    settings.fog = true;
    settings.fogStartDistance = 20.0f;
    settings.fogEndDistance = 80.0f;
    Node& cam = scene.CreateNode("Camera");
    cam.SetPosition({0, 8, -10});
    cam.SetEulerAngles({25, 0, 0});
    cam.AddComponent<Camera>().farClipPlane = 150.0f;
    Node& sun = scene.CreateNode("Sun");
    sun.SetEulerAngles({50, -30, 0});
    sun.AddComponent<Light>();

    const MeshPtr meshes[] = {std::make_shared<Mesh>(Mesh::Box()), std::make_shared<Mesh>(Mesh::Sphere(0.5f, 16, 12)),
                              std::make_shared<Mesh>(Mesh::Cylinder(0.4f, 1.0f, 16))};
    MaterialPtr materials[5];
    for (int i = 0; i < 5; ++i) {
        materials[i] = std::make_shared<Material>();
        // Red rises and green falls with the index: material 4 gets red 0.8 and green 0.4.
        materials[i]->SetColor(Color{0.2f * i, 1.0f - 0.15f * i, 0.5f, 1.0f});
    }
    // 2,000 renderers on a 20-wide, 100-deep grid ahead of the camera.
    for (int i = 0; i < 2000; ++i) {
        Node& n = scene.CreateNode("Prop");
        // The integer division picks the row. Prop 45 is in column 5 of row 2, at x = -7.5 and z =
        // 3; the last row is at z = 148.5.
        n.SetPosition({(i % 20 - 10) * 1.5f, 0.5f, (i / 20) * 1.5f});
        // 3 and 5 share no factor, so all 15 pairs of mesh and material occur, and neighbours in
        // creation order differ in both.
        n.AddComponent<MeshRenderer>(meshes[i % 3], materials[i % 5]);
    }
    // Ten effects of 200 long-lived particles each.
    for (int e = 0; e < 10; ++e) {
        Node& n = scene.CreateNode("Fx");
        n.SetPosition({(e - 5) * 3.0f, 3.0f, 10.0f + e * 4.0f});
        ParticleSystem& ps = n.AddComponent<ParticleSystem>();
        // Stopped while its fields are changed; Play comes last, when the burst and the limit are
        // in place.
        ps.Stop(true);
        ps.looping = true;
        ps.rateOverTime = 0.0f;
        // Far longer than the benchmark needs, so particles do not expire and the load stays level
        // from frame to frame.
        ps.startLifetime = {1000.0f, 1000.0f};
        ps.startSpeed = {0.0f, 0.5f};
        ps.spreadAngle = 180.0f;
        ps.shapeRadius = 2.0f;
        ps.maxParticles = 200;
        // With no continuous emission, this burst supplies the particles. Its size equals
        // maxParticles, and ten effects of 200 give 2,000.
        ps.bursts = {{0.0f, 200}};
        ps.shape = e % 2 ? ParticleShape::Circle : ParticleShape::Square;
        ps.Play();
    }
}

void BM_RenderBusyScene(benchmark::State& state) {
    WindowOptions options;
    options.offscreen = true;
    options.resizable = false;
    std::string error;
    // Declared before the runtime, so it is destroyed after it and the renderer never outlives its
    // window.
    auto window = Window::Create(options, &error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    Log::SetQuiet(true);
    Runtime runtime;
    runtime.SetHeadless(true);
    Renderer& renderer = runtime.GetService<Renderer>();
    if (!renderer.Initialize(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    renderer.SetScreenSize(window->DrawableSize());
    runtime.GetService<QualitySettings>().SetQualityLevel(static_cast<int>(state.range(0)));
    BuildScene(runtime);
    runtime.StepHeadless();
    // Drains the warm-up frame, or its remaining GL work would be charged to the first timed
    // iteration.
    glFinish();
    for (auto _ : state) {
        runtime.StepHeadless();
        glFinish(); // count the GPU's (software rasteriser's) work, not just the submission
    }
    // A rate counter is divided by the elapsed time: 100 iterations in 2 s report 50.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = renderer.Stats().drawCalls;
    state.counters["instances"] = renderer.Stats().instances;
    state.counters["particles"] = renderer.Stats().particles;
    state.counters["culled"] = renderer.Stats().culled;
}
// Runs once for each quality level 0, 2 and 3. Wall time is used because waiting in glFinish may
// cost this thread little CPU time.
BENCHMARK(BM_RenderBusyScene)->Arg(0)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace encore

BENCHMARK_MAIN();
