// The GL side of the 2D pass: a textured and a flat-colour shader, one vertex and index buffer
// refilled every frame, a texture for each page (the atlas, the outline pictures; their used rows
// uploaded again when they changed) and one draw call per batch. Drawn with alpha blending (none
// for opaque flat colours), without depth, over whatever the framebuffer holds.
#pragma once

#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiMesh.h"

#include <array>
#include <cstdint>

namespace encore {

class UiRenderer {
public:
    /// Needs a current GL (ES 3.0 or desktop 3.3) context; Ready() says whether set-up worked.
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Ready() const { return _program != 0; }
    /// Draws the mesh into the current framebuffer over a viewport of `screen` pixels, with the
    /// pages its batches name.
    void Draw(const UiMesh& mesh, const UiAtlas& atlas, const UiAtlas& outlines, Vec2 screen);

private:
    unsigned _program = 0;     // textured
    unsigned _flatProgram = 0; // flat colours
    unsigned _vao = 0, _vbo = 0, _ibo = 0;
    struct PageTexture {
        unsigned name = 0;
        std::uint64_t version = 0; // of the pixels uploaded; 0: none yet
    };
    void Upload(PageTexture& texture, const UiAtlas& page);
    std::array<PageTexture, 2> _pages{}; // by UiPage
};

} // namespace encore
