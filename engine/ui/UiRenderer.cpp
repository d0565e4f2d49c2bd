/*
 * Draws a finished UiMesh with OpenGL. The constructor links both shader programs and creates the
 * buffers and page textures; if linking fails it leaves the program names at zero, which Draw and
 * the destructor take as nothing to do. Draw first brings the page textures up to date by version
 * number, then refills the buffers and walks the batches in order, changing GL state only where
 * neighbouring batches differ. All of it, destruction included, needs the GL context to be
 * current.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/render/ShaderProgram.h"
#include "engine/scene/Log.h"

#include "engine/platform/GlApi.h"

#include <cstddef>
#include <string>

namespace encore {

namespace {

const char* const kVertex = R"(
layout(location = 0) in vec4 aClip;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = aClip;
}
)";

const char* const kTexturedFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    outColor = texture(uTexture, vUv) * vColor;
}
)";

// Flat colours read no texture.
const char* const kFlatFragment = R"(
precision mediump float;
in vec4 vColor;
out vec4 outColor;
void main() {
    outColor = vColor;
}
)";

// The version line has to come first in a shader's source, so it is put in front of the shared
// text here. Returns 0 on failure, with the reason in `error`.
unsigned Link(const std::string& header, const char* fragment, std::string& error) {
    const std::string vertexSource = header + kVertex;
    const std::string fragmentSource = header + fragment;
    return LinkShaderProgram(vertexSource.c_str(), fragmentSource.c_str(), error);
}

} // namespace

UiRenderer::UiRenderer() {
    const std::string header = gl_api::IsDesktopGl() ? "#version 330 core\n" : "#version 300 es\n";
    std::string error;
    const unsigned textured = Link(header, kTexturedFragment, error);
    // The second link is tried only if the first worked, so `error` still holds the message of the
    // one that failed.
    const unsigned flat = textured ? Link(header, kFlatFragment, error) : 0;
    if (!flat) {
        if (textured) glDeleteProgram(textured);
        Log::Error("Interface shader: " + error);
        return;
    }
    // Set only once both programs exist, so a non-zero _program also vouches for _flatProgram.
    _program = textured;
    _flatProgram = flat;
    glUseProgram(textured);
    // Texture unit 0, the unit Draw makes active before it binds textures.
    glUniform1i(glGetUniformLocation(textured, "uTexture"), 0);
    glUseProgram(0);

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // The vertex array remembers this binding, so it must be made while _vao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, clip)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised: the four bytes of the packed colour reach the shader as 0..1, so 255 arrives as
    // 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, rgba)));
    glBindVertexArray(0);

    for (PageTexture& page : _pages) {
        glGenTextures(1, &page.name);
        glBindTexture(GL_TEXTURE_2D, page.name);
        // The pages have no mipmaps, and GL's default minifying filter would need them for the
        // texture to be usable.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

UiRenderer::~UiRenderer() {
    // Without a program the constructor returned before it created any buffer or texture.
    if (!_program) return;
    for (PageTexture& page : _pages) glDeleteTextures(1, &page.name);
    glDeleteBuffers(1, &_vbo);
    glDeleteBuffers(1, &_ibo);
    glDeleteVertexArrays(1, &_vao);
    glDeleteProgram(_program);
    glDeleteProgram(_flatProgram);
}

void UiRenderer::Upload(PageTexture& texture, const UiAtlas& page) {
    if (texture.version == page.Version()) return;
    glBindTexture(GL_TEXTURE_2D, texture.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The first upload sends the whole page, which also gives the texture its storage; later ones
    // overwrite rows within it. An atlas starts at version 1, so 0 never matches and the first
    // upload always happens.
    if (texture.version == 0) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, page.Size(), page.Size(), 0, GL_RGBA, GL_UNSIGNED_BYTE, page.Pixels().data());
    } else if (page.UsedRows() > 0) {
        // The rows above the used ones hold nothing and were uploaded so.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, page.Size(), page.UsedRows(), GL_RGBA, GL_UNSIGNED_BYTE, page.Pixels().data());
    }
    texture.version = page.Version();
}

void UiRenderer::Draw(const UiMesh& mesh, const UiAtlas& atlas, const UiAtlas& outlines, Vec2 screen) {
    if (!_program || mesh.indices.empty()) return;
    glActiveTexture(GL_TEXTURE0);
    Upload(_pages[static_cast<std::size_t>(UiPage::Atlas)], atlas);
    Upload(_pages[static_cast<std::size_t>(UiPage::Outlines)], outlines);
    glViewport(0, 0, static_cast<GLsizei>(screen.x), static_cast<GLsizei>(screen.y));
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Alpha has its own source factor so that coverage adds up: half-transparent over opaque gives
    // 0.5 + 1 * 0.5 = 1. With the colour's factor it would give 0.75 and leave the framebuffer
    // partly transparent.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(UiVertex)), mesh.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STREAM_DRAW);
    // Batches keep their order; the program, blending and texture change only between batches
    // that draw differently.
    unsigned program = 0, texture = 0;
    // Must agree with the glDisable below, since the loop calls GL only when the wanted state
    // differs from this one.
    bool blending = false;
    glDisable(GL_BLEND);
    for (const UiBatch& batch : mesh.batches) {
        const bool textured = batch.fill == UiFill::Textured;
        const unsigned wantProgram = textured ? _program : _flatProgram;
        if (program != wantProgram) glUseProgram(program = wantProgram);
        const bool wantBlending = batch.fill != UiFill::Opaque;
        if (blending != wantBlending) {
            if (wantBlending) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
            blending = wantBlending;
        }
        // A batch's own texture name wins over its page. Flat batches skip the bind, so the
        // texture stays bound for a later textured batch.
        const unsigned wantTexture = batch.texture ? batch.texture : _pages[static_cast<std::size_t>(batch.page)].name;
        if (textured && texture != wantTexture) glBindTexture(GL_TEXTURE_2D, texture = wantTexture);
        // The offset is in bytes: a batch that starts at index 12 begins at byte 48.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(batch.firstIndex) * sizeof(std::uint32_t)));
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Depth writes must come back on, because clearing the depth buffer obeys this mask too.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace encore
