// Draws the scene with GL ES 3.0: every enabled camera (render-texture cameras first, then the
// screen ones by depth), each with the opaque and alpha-tested meshes batched into instanced
// draws, the sky where they left the screen empty, then transparent meshes, particles and 3D
// text back to front, with one
// directional light, sky ambient, linear fog and a shadow map by quality level. Needs a
// current GL context (a Window); everything it reads (materials, meshes, particles, fonts)
// stays CPU data usable without it.
#pragma once

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Runtime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace encore {

class Camera;

struct RenderStats {
    int drawCalls = 0;      ///< GL draw calls in the last frame
    int instances = 0;      ///< mesh instances drawn
    int particles = 0;      ///< particles drawn
    int culled = 0;         ///< mesh renderers outside every view
    long instanceStore = 0; ///< bytes of the instance buffer's current store
};

class Renderer final : public Service {
public:
    explicit Renderer(Runtime& runtime);
    ~Renderer() override;

    /// Prepares shaders and buffers in the current GL context and hooks rendering into
    /// FramePhase::Render. False (with `error`) when no usable GL ES 3.0 context is current.
    bool Initialize(std::string* error = nullptr);
    bool Ready() const;
    /// Frees every GL object while the context is still current. Lifetime rule: the GL context
    /// (the Window) must outlive the renderer, or Shutdown() must run before it goes; the
    /// destructor shuts down if that has not happened yet.
    void Shutdown();
    /// Size of the screen's framebuffer, pixels.
    void SetScreenSize(Vec2 pixels) { _screen = pixels; }

    /// Renders every camera now (the Render hook calls this every frame while auto-render is on).
    void RenderFrame();
    /// On (default): every frame renders in FramePhase::Render. Off: only RenderFrame() renders
    /// (headless screenshots render just the frames they keep).
    void SetAutoRender(bool on) { _autoRender = on; }
    /// The screen's pixels (RGBA8, rows bottom to top) of the last frame.
    std::vector<std::uint8_t> ReadScreen() const;
    /// A render texture's pixels (RGBA8, rows bottom to top).
    std::vector<std::uint8_t> ReadTexture(const RenderTexture& texture);
    /// The GL texture name of a texture (uploading it when needed); 0 when GL is not ready.
    std::uint32_t TextureName(const Texture& texture);
    const RenderStats& Stats() const { return _stats; }

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    Runtime& _runtime;
    Vec2 _screen{540.0f, 960.0f};
    RenderStats _stats;
    int _hook = 0;
    bool _autoRender = true;
};

} // namespace encore
