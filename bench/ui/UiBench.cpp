// Cost of the interface per frame: 500 widgets (125 cells, each a nine-sliced background, an
// icon, a text label and a button) laid out and turned into the 2D pass's triangles, and the
// same plus the GL submission on an offscreen context.
#include "engine/scene/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <string>

namespace encore {
namespace {

// Builds a headless runtime with a canvas and a grid of identical cells, which both benchmarks
// below share. The first calls BuildMesh alone and needs no GL context. The second calls Draw, so
// it sets up SDL and a context first and keeps them until the screen is gone. Both make one
// untimed call before the loop, which keeps first-use work out of the result.
struct Screen {
    Runtime runtime;
    // Members are initialized in declaration order, so the runtime has to stay above this
    // reference to one of its services.
    UiSystem& ui = runtime.GetService<UiSystem>();
    int widgets = 0;

    Screen() {
        runtime.SetHeadless(true);
        ui.Screen().SetSize({1080, 1920});
        ui.LoadFont();
        Node& root = runtime.ActiveScene().CreateNode("Canvas");
        root.AddComponent<RectTransform>();
        root.AddComponent<Canvas>();
        root.AddComponent<CanvasScaler>();
        RectTransform& page = CreateUiNode(root, "Grid");
        page.Stretch();
        auto& grid = page.GetNode().AddComponent<GridLayout>();
        // 125 cells in rows of 5 make 25 rows. With the sizes below that is 5 * 200 + 4 * 10 =
        // 1040 wide and 25 * 70 + 24 * 6 = 1894 high, just inside 1080 x 1920.
        grid.SetCellsPerRow(5);
        grid.SetCellSize({200, 70});
        grid.SetSpacing({10, 6});
        for (int i = 0; i < 125; ++i) {
            RectTransform& cell = CreateUiNode(page.GetNode(), "Cell");
            auto& bg = cell.GetNode().AddComponent<Image>();
            bg.SetSprite("RoundedRect");
            bg.SetType(ImageType::Sliced);
            bg.SetSliceScale(0.5f);
            cell.GetNode().AddComponent<Button>();
            RectTransform& icon = CreateUiNode(cell.GetNode(), "Icon");
            icon.SetAnchors({0, 0.5f}, {0, 0.5f});
            icon.SetAnchoredPosition({35, 0});
            icon.SetSizeDelta({50, 50});
            icon.GetNode().AddComponent<Image>().SetSprite("Coin");
            RectTransform& text = CreateUiNode(cell.GetNode(), "Text");
            text.Stretch();
            // Leaves 130 of the cell's 200 units for the text. The shift of 35 is half of the 70
            // taken off, which moves the strip right, clear of the icon.
            text.SetSizeDelta({-70, 0});
            text.SetAnchoredPosition({35, 0});
            auto& label = text.GetNode().AddComponent<TextLabel>();
            // The number makes each label's text different, so no two cells can share one text
            // layout.
            label.SetText("Item " + std::to_string(i));
            label.SetFontSize(30);
            label.SetAlignment(TextAnchor::MiddleCenter);
            // Counted by hand: background, button, icon and label. The button sits on the
            // background's node, so a cell has four widgets on three nodes.
            widgets += 4;
        }
    }
};

void BM_LayoutAndMesh500Widgets(benchmark::State& state) {
    Log::SetQuiet(true);
    Screen screen;
    UiMesh mesh;
    screen.ui.BuildMesh(mesh); // warm: glyphs rasterised, text layouts cached
    for (auto _ : state) {
        screen.ui.BuildMesh(mesh);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.counters["widgets"] = screen.widgets;
    // Three indices make one triangle.
    state.counters["triangles"] = static_cast<double>(mesh.indices.size() / 3);
    state.counters["batches"] = static_cast<double>(mesh.batches.size());
}
BENCHMARK(BM_LayoutAndMesh500Widgets)->Unit(benchmark::kMicrosecond);

void BM_LayoutMeshAndDraw500Widgets(benchmark::State& state) {
    Log::SetQuiet(true);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video");
        return;
    }
    // SDL reads these attributes when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 540, 960, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    // A null context stands for either failure; the window is destroyed only if it was created.
    if (!context) {
        state.SkipWithError("no GL context");
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return;
    }
    {
        // The inner scope destroys the screen, and the runtime in it, while the GL context still
        // exists.
        Screen screen;
        // Replaces the 1080 x 1920 from the constructor with the size of the window.
        screen.ui.Screen().SetSize({540, 960});
        screen.ui.EnableDrawing();
        screen.ui.Draw();
        glFinish();
        for (auto _ : state) {
            screen.ui.Draw(); // CPU cost of layout, meshing and submission (the GPU runs behind)
        }
        // Runs after timing has ended and completes the queued drawing before the screen is
        // destroyed.
        glFinish();
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
}
BENCHMARK(BM_LayoutMeshAndDraw500Widgets)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace encore

BENCHMARK_MAIN();
