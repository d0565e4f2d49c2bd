#include "engine/render/Renderer.h"

#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shaders.h"
#include "engine/render/TextMesh3D.h"
#include "engine/scene/Log.h"
#include "engine/scene/Node.h"

#include "engine/render/ShaderProgram.h"

#include "engine/platform/GlApi.h"
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace encore {

// Named because Renderer::Impl holds these types; inline, so the file uses them unqualified.
inline namespace renderer_parts {

// Turns a material's _SrcBlend or _DstBlend number into the GL factor. Source 5 with destination
// 10 gives SRC_ALPHA and ONE_MINUS_SRC_ALPHA, the usual alpha blend. An unknown number falls back
// to GL_ONE.
GLenum BlendFactor(int value) {
    switch (value) {
    case 0: return GL_ZERO;
    case 1: return GL_ONE;
    case 2: return GL_DST_COLOR;
    case 3: return GL_SRC_COLOR;
    case 4: return GL_ONE_MINUS_DST_COLOR;
    case 5: return GL_SRC_ALPHA;
    case 6: return GL_ONE_MINUS_SRC_COLOR;
    case 7: return GL_DST_ALPHA;
    case 8: return GL_ONE_MINUS_DST_ALPHA;
    case 9: return GL_SRC_ALPHA_SATURATE;
    case 10: return GL_ONE_MINUS_SRC_ALPHA;
    default: return GL_ONE;
    }
}

Vec3 Rgb(const Color& c) { return Vec3{c.r, c.g, c.b}; }

/// The draw state a material asks for; mesh instances with equal states and meshes batch.
struct DrawState {
    int src = 1, dst = 0;
    bool zWrite = true, alphaTest = false, premultiply = false, unlit = false, receiveShadows = true;
    /// The whole mesh lies nearer than where the fog starts: no pixel of it is fogged, and it
    /// draws without the fog's work on every pixel.
    bool beforeFog = false;
    float cutoff = 0.5f;
    const Texture* texture = nullptr;
    bool operator==(const DrawState&) const = default;
    bool Blends() const { return !(src == 1 && dst == 0); }
    /// An order of states, so a batch's items with one state stay together when sorted; the
    /// meshes before the fog first, as they are the nearer ones.
    auto Key() const { return std::tuple(!beforeFog, src, dst, zWrite, alphaTest, premultiply, unlit, receiveShadows, cutoff); }
};

/// What a lit program variant computes, one bit each; the bits are the variant's index.
enum LitFeature : unsigned {
    kLitTexture = 1u << 0,
    kLitAlphaTest = 1u << 1,
    kLitShadows = 1u << 2,
    kLitUnlit = 1u << 3,
    kLitFog = 1u << 4,
    kLitPremultiply = 1u << 5,
    kLitLight = 1u << 6,
    kLitVertexLight = 1u << 7,
};
constexpr unsigned kLitVariantCount = 1u << 8;
constexpr const char* kLitDefines[] = {"TEXTURE", "ALPHA_TEST", "SHADOWS", "UNLIT", "FOG", "PREMULTIPLY", "LIGHT", "VERTEX_LIGHT"};

/// The variant a mesh run with this state draws with in a pass: the light and its shadows only
/// where the material is lit and the scene has a light, the lighting made per corner for a mesh
/// of flat triangles (`faceted`), the fog where the scene has it and the mesh reaches it.
unsigned LitFeaturesOf(const DrawState& s, bool light, bool passShadows, bool fog, bool faceted) {
    unsigned features = 0;
    if (s.texture) features |= kLitTexture;
    if (s.alphaTest) features |= kLitAlphaTest;
    if (s.unlit) {
        features |= kLitUnlit;
    } else {
        if (faceted) features |= kLitVertexLight;
        if (light) {
            features |= kLitLight;
            if (passShadows && s.receiveShadows) features |= kLitShadows;
        }
    }
    if (fog && !s.beforeFog) features |= kLitFog;
    if (s.premultiply) features |= kLitPremultiply;
    return features;
}

/// A uniform of a program, by the name's string literal.
struct UniformKey {
    GLuint program = 0;
    std::string_view name;
    bool operator==(const UniformKey&) const = default;
};
struct UniformKeyHash {
    std::size_t operator()(const UniformKey& k) const {
        return std::hash<std::string_view>{}(k.name) ^ (std::size_t{k.program} * 0x9e3779b97f4a7c15u);
    }
};

/// Queues from here on draw back to front (after the sky); those below are grouped for batching.
constexpr int kBackToFrontQueue = render_queue::kAlphaTest + 50;

// Copies what drawing needs out of the material, so the sort and the draw loops compare plain
// values instead of looking properties up by name. The default factors 1 and 0 mean opaque.
DrawState StateOf(const Material& m, bool receiveShadows) {
    DrawState s;
    s.src = m.GetInt("_SrcBlend", 1);
    s.dst = m.GetInt("_DstBlend", 0);
    s.zWrite = m.WritesDepth();
    s.alphaTest = m.IsKeywordEnabled("_ALPHATEST_ON");
    s.premultiply = m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON");
    s.unlit = m.ShaderName() == "Unlit";
    s.cutoff = m.GetFloat("_Cutoff", 0.5f);
    s.texture = m.GetTexture().get();
    s.receiveShadows = receiveShadows;
    return s;
}

// One element of the instance buffer, copied to GL byte for byte: 16 + 4 + 4 + 9 floats, 132
// bytes. A member added here needs an attribute set up in DrawMeshRun to reach a shader.
struct Instance {
    float model[16];
    float tint[4];
    float emission[4];
    float normal[9]; ///< inverse transpose of the model's 3 x 3 part (non-uniform scale)
};

// A vertex as attributes 0 to 3 of the billboard program read it. A quad is four consecutive
// vertices, in the corner order that the index pattern in DrawBillboardRun expects.
struct BillboardVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
    float mode; ///< 0 atlas coverage, 1 soft disc, 2 solid square
};

/// One thing to draw in a camera's pass.
struct Item {
    int queue = 0;
    float distance = 0.0f;      ///< view depth, for back-to-front order
    float groupDistance = 0.0f; ///< opaque items: the nearest view depth of their batch
    std::uint32_t order = 0;    ///< place in the list before a sort: equal items keep it
    // Mesh items.
    const Mesh* mesh = nullptr;
    DrawState state;
    Instance instance;
    bool castShadows = false;
    Vec3 centre{0.0f}; ///< world bounding sphere
    float radius = 0.0f;
    /// The camera is well inside the bounding sphere (a ground, a backdrop): nearer its centre
    /// than two thirds of its radius.
    bool surrounds = false;
    // Billboard items (particles, text): a range of the billboard buffer.
    bool billboard = false;
    bool additive = false;
    const Texture* atlas = nullptr;
    // Counted in vertices, four per quad. `first` follows the gathering order until SortItems
    // rewrites it to the draw order.
    int first = 0, count = 0;
};

struct GpuMesh {
    std::weak_ptr<Mesh> owner;
    GLuint vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::uint64_t version = 0;
    /// Every triangle has one normal at its three corners (a box, a plane): lit per corner.
    bool faceted = false;
};

/// Whether every triangle of the mesh has the same normal at its three corners.
bool Faceted(const Mesh& mesh) {
    const auto& v = mesh.vertices;
    const auto& idx = mesh.indices;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const Vec3& n = v[idx[t]].normal;
        if (v[idx[t + 1]].normal != n || v[idx[t + 2]].normal != n) return false;
    }
    return true;
}

// The GL objects of one texture. Ordinary textures are refreshed by `version`, render textures by
// width and height, as their pixels come from the GPU.
struct GpuTexture {
    std::uint64_t uid = 0;
    std::uint64_t lastUsedFrame = 0;
    GLuint name = 0;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    GLuint fbo = 0, depth = 0; ///< render textures only
};

// The six clip planes of a view-projection matrix, normals pointing inwards. GatherMeshes builds
// one for the camera and ShadowPass one for the light.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        // glm indexes by column, so after the transpose t[i] is row i of the matrix. A clip point
        // is inside while -w <= x <= w, hence w + x >= 0 and w - x >= 0; y and z work the same
        // way.
        const Mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        // Unit normals make the dot product plus w a distance in world units, which Sphere
        // compares with a radius.
        for (Vec4& p : planes) p /= glm::length(Vec3(p));
    }
    // False only if the sphere lies wholly behind one plane: with radius 2, a centre 1.5 behind
    // passes and one 2.5 behind fails. Near a corner a sphere can be outside and still pass, which
    // costs a draw but hides nothing.
    bool Sphere(const Vec3& c, float r) const {
        for (const Vec4& p : planes) {
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        }
        return true;
    }
};

/// What every camera pass of a frame shares: the settings, the light and the screen's target.
struct FrameInfo {
    const RenderSettings& settings;
    const QualityLevel& level;
    RenderStats& stats;
    const Light* light = nullptr;
    Vec3 lightDir{0.0f, -1.0f, 0.0f};
    Color lightColor = colors::kBlack;
    FontPtr particleFont;                 ///< the glyph atlas of glyph particles, while there are particles
    int screenW = 1, screenH = 1;         ///< the screen's framebuffer, pixels
    int sceneW = 1, sceneH = 1;           ///< the scene's target, pixels (scaled by the quality level)
    int samples = 0;                      ///< multisampling of the scene's target
    bool offscreenScene = false;          ///< the screen's cameras draw into the scene target, then a blit
    bool shadows = false;                 ///< the quality level and the light ask for a shadow map
};

/// Everything one camera pass needs besides the items.
struct PassInfo {
    Camera* camera = nullptr;
    RenderTexture* target = nullptr; ///< the camera's render texture; nullptr for the screen
    int width = 1, height = 1;       ///< of the pass's target, pixels
    Mat4 view, projection, viewProjection, lightViewProjection{1.0f};
    Vec3 cameraPosition{0.0f};
    Vec3 forward{0.0f, 0.0f, 1.0f}; ///< the camera's view direction, world space
    // False until ShadowPass decides, so that step has to run before DrawItems reads it.
    bool shadows = false;
};

} // namespace renderer_parts

struct Renderer::Impl {
    GLuint shadow = 0, billboard = 0;
    /// The sky's programs: any gradient's, and one for the gradients of exponent 1.
    GLuint sky = 0, skyLinear = 0;
    /// Lit program variants by LitFeature bits, each linked when first drawn with.
    std::array<GLuint, kLitVariantCount> litVariants{};
    /// The pass whose uniforms each variant holds; a variant whose link failed is marked
    /// kLitFailed (reported once, its runs left out).
    std::array<std::uint64_t, kLitVariantCount> litVariantPass{};
    static constexpr std::uint64_t kLitFailed = ~std::uint64_t{0};
    std::uint64_t passSerial = 0;
    GLuint vao = 0, instanceVbo = 0, billboardVbo = 0, billboardVao = 0;
    /// The instance buffer's store and how much of it the runs since it was made have filled.
    GLsizeiptr instanceCapacity = 0, instanceUsed = 0;
    /// The instance buffer's smallest store: the runs of a busy frame several times over.
    static constexpr GLsizeiptr kInstanceStoreBytes = 256 * 1024;
    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0, resolveFbo = 0, resolveColor = 0;
    int sceneW = 0, sceneH = 0, sceneSamples = -1;
    std::shared_ptr<Texture> white = std::make_shared<Texture>(1, 1, 0xffffffffu);
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures; ///< by Texture::Uid()
    std::vector<Item> items;
    std::vector<Instance> instances;
    std::vector<const Item*> casters;
    std::vector<BillboardVertex> billboardVertices;
    std::vector<BillboardVertex> sortedBillboards;
    std::vector<std::uint32_t> quadIndices;
    GLuint billboardIbo = 0;
    std::unordered_map<UniformKey, GLint, UniformKeyHash> uniformCache;
    std::uint64_t frame = 0;
    // Keeps meshes alive while items point at them during a frame.
    std::vector<MeshPtr> frameMeshes;
    std::vector<TexturePtr> frameTextures;

    /// The GL driver rasterizes on the CPU (Mesa's software drivers).
    bool softwareRasterizer = false;
    /// The screen refused a multisampled blit straight onto it (its format differs).
    bool directResolveRefused = false;
    /// What a renderer without a material draws with.
    const Material fallbackMaterial;
    /// The glyph atlas of glyph particles, kept once loaded: the font cache holds fonts only
    /// while someone does.
    FontPtr particleFont;

    // Each frame's component lists, their storage reused from frame to frame.
    std::vector<Camera*> cameras; ///< enabled, render-texture cameras first, then by depth
    std::vector<MeshRenderer*> renderers;
    std::vector<ParticleSystem*> effects;
    std::vector<TextMesh3D*> texts;
    std::vector<Light*> lights;

    // --- the frame's passes, in order (defined below) -------------------------------------------
    FrameInfo BeginFrame(Runtime& runtime, Vec2 screen, RenderStats& stats);
    /// The scene target the screen's cameras draw into when scaled or multisampled.
    void PrepareSceneTarget(const FrameInfo& f);
    void PrepareShadowMap(const FrameInfo& f);
    PassInfo BeginPass(const FrameInfo& f, Camera& camera) const;
    /// Gathering: the pass's meshes, particles and 3D text as items.
    void GatherMeshes(FrameInfo& f, PassInfo& pass);
    void GatherParticles(FrameInfo& f, PassInfo& pass);
    void GatherTexts(PassInfo& pass);
    /// Orders the items and lays the billboard quads out in that order.
    void SortItems();
    /// The shadow map from the light, over the shadow casters near the camera.
    void ShadowPass(FrameInfo& f, PassInfo& pass);
    /// Binds the pass's target and clears it.
    void Clear(const FrameInfo& f, const PassInfo& pass);
    /// The sky where nothing is drawn yet: after the opaque meshes, before anything that blends.
    /// Returns the program it bound.
    GLuint DrawSky(FrameInfo& f, const PassInfo& pass);
    /// Draws the sorted items: batched instanced meshes and billboard ranges.
    void DrawItems(FrameInfo& f, PassInfo& pass);
    /// One draw of consecutive billboard items from `i` sharing an atlas and a blend; returns the
    /// index after them. `program` is the bound program, switched when needed.
    std::size_t DrawBillboardRun(FrameInfo& f, const PassInfo& pass, std::size_t i, GLuint& program);
    /// One instanced draw of consecutive items from `i` with the same queue, mesh and state.
    std::size_t DrawMeshRun(FrameInfo& f, const PassInfo& pass, std::size_t i, GLuint& program);
    /// Writes `instances` into the bound instance buffer after what earlier runs wrote there and
    /// returns where they start. The store is made anew only when it is full, never for each
    /// run: a software rasteriser builds a buffer from scratch, on the heap, for every store.
    std::uintptr_t StreamInstances(const std::vector<Instance>& instances);
    /// The scaled or multisampled scene onto the screen.
    void ResolveToScreen(const FrameInfo& f);
    /// Forgets GPU copies of meshes that no longer exist and of textures unused for ten seconds.
    void ForgetUnusedGpuCopies();

    /// A uniform's location; `name` is a string literal (the cache keeps the pointer).
    GLint U(GLuint program, const char* name) {
        const UniformKey key{program, name};
        auto it = uniformCache.find(key);
        if (it != uniformCache.end()) return it->second;
        const GLint loc = glGetUniformLocation(program, name);
        uniformCache.emplace(key, loc);
        return loc;
    }

    /// Links the lit program variant of `features`; 0 (with `error`) when that fails.
    GLuint LinkLitVariant(unsigned features, std::string& error) {
        std::string defines = shaders::kLitVersion;
        for (unsigned bit = 0; bit < std::size(kLitDefines); ++bit) {
            if (features & (1u << bit)) defines += std::string("#define ") + kLitDefines[bit] + "\n";
        }
        const GLuint program = LinkShaderProgram((defines + shaders::kLitVertex).c_str(),
                                                 (defines + shaders::kLitFragment).c_str(), error);
        if (!program) {
            litVariantPass[features] = kLitFailed;
            return 0;
        }
        glUseProgram(program);
        glUniform1i(U(program, "uMainTex"), 0);
        glUniform1i(U(program, "uShadowMap"), 1);
        litVariants[features] = program;
        return program;
    }

    /// Binds the lit variant a run's state and mesh need (its pass uniforms set once a pass);
    /// false when it cannot be linked.
    bool UseLit(FrameInfo& f, const PassInfo& pass, const DrawState& s, bool faceted, GLuint& program);

    const GpuMesh* Upload(const MeshPtr& mesh) {
        GpuMesh& g = meshes[mesh.get()];
        const bool stale = g.owner.lock() != mesh;
        if (stale || g.version != mesh->Version()) {
            if (!g.vbo) glGenBuffers(1, &g.vbo);
            if (!g.ibo) glGenBuffers(1, &g.ibo);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)),
                         mesh->vertices.data(), GL_STATIC_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                         mesh->indices.data(), GL_STATIC_DRAW);
            g.owner = mesh;
            g.version = mesh->Version();
            g.indexCount = static_cast<GLsizei>(mesh->indices.size());
            g.faceted = Faceted(*mesh);
        }
        return &g;
    }

    // Returns the GL name of a texture and brings its storage up to date. An upload binds to the
    // active unit, so a caller that samples the texture binds the returned name itself. Each call
    // also stamps the frame, which postpones the sweep in ForgetUnusedGpuCopies.
    GLuint TextureName(const Texture& t) {
        GpuTexture& g = textures[t.Uid()];
        g.uid = t.Uid();
        g.lastUsedFrame = frame;
        if (!g.name) glGenTextures(1, &g.name);
        // A render texture gets storage without pixels, since a camera's drawing supplies the
        // contents. The recorded size starts at 0 x 0, so the first call allocates.
        if (dynamic_cast<const RenderTexture*>(&t)) {
            if (g.width != t.Width() || g.height != t.Height()) {
                glBindTexture(GL_TEXTURE_2D, g.name);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.Width(), t.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                g.width = t.Width();
                g.height = t.Height();
            }
            return g.name;
        }
        if (g.version != t.Version()) {
            glBindTexture(GL_TEXTURE_2D, g.name);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.Width(), t.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         t.Pixels().empty() ? nullptr : t.Pixels().data());
            const GLint filter = t.linearFilter ? GL_LINEAR : GL_NEAREST;
            // No mipmaps are made, so the minifying filter must not use them; GL's default would
            // leave the texture incomplete.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            g.version = t.Version();
        }
        return g.name;
    }

    /// Makes sure a render texture has its framebuffer; returns it.
    GLuint TargetOf(const RenderTexture& rt) {
        const GLuint color = TextureName(rt);
        GpuTexture& g = textures[rt.Uid()];
        if (!g.fbo) {
            glGenFramebuffers(1, &g.fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
            // Without depth bits the framebuffer has no depth attachment, and GL then lets every
            // fragment pass the depth test.
            if (rt.DepthBits() > 0) {
                glGenRenderbuffers(1, &g.depth);
                glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
                glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, rt.Width(), rt.Height());
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
            }
        }
        return g.fbo;
    }

    void ReleaseTexture(GpuTexture& g) {
        if (g.name) glDeleteTextures(1, &g.name);
        if (g.fbo) glDeleteFramebuffers(1, &g.fbo);
        if (g.depth) glDeleteRenderbuffers(1, &g.depth);
        g = GpuTexture{};
    }
};

Renderer::Renderer(Runtime& runtime) : _runtime(runtime) {}

// The hook's lambda captures this renderer, so the hook is removed first. Shutdown calls GL, so
// the context that owns the objects has to be current here.
Renderer::~Renderer() {
    if (_hook) _runtime.RemoveHook(_hook);
    Shutdown();
}

void Renderer::Shutdown() {
    if (!_impl) return;
    Impl& d = *_impl;
    for (auto& [key, g] : d.meshes) {
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    for (auto& [key, g] : d.textures) d.ReleaseTexture(g);
    for (GLuint p : d.litVariants) {
        if (p) glDeleteProgram(p);
    }
    for (GLuint p : {d.shadow, d.sky, d.skyLinear, d.billboard}) glDeleteProgram(p);
    for (GLuint b : {d.instanceVbo, d.billboardVbo, d.billboardIbo}) glDeleteBuffers(1, &b);
    for (GLuint v : {d.vao, d.billboardVao}) glDeleteVertexArrays(1, &v);
    for (GLuint f : {d.shadowFbo, d.sceneFbo, d.resolveFbo}) glDeleteFramebuffers(1, &f);
    for (GLuint t : {d.shadowTex, d.resolveColor}) glDeleteTextures(1, &t);
    for (GLuint r : {d.sceneColor, d.sceneDepth}) glDeleteRenderbuffers(1, &r);
    _impl.reset();
}

bool Renderer::Ready() const { return _impl != nullptr; }

bool Renderer::Initialize(std::string* error) {
    if (_impl) return true;
    std::string message;
    auto fail = [&](std::string m) {
        if (error) *error = std::move(m);
        return false;
    };
    if (gl_api::ContextVersion() < 30) return fail("no GL ES 3.0 context is current");
    auto d = std::make_unique<Impl>();
    // The plain variant now, so a context that cannot build the lit program fails here.
    if (d->LinkLitVariant(0, message)) d->shadow = LinkShaderProgram(shaders::kShadowVertex, shaders::kShadowFragment, message);
    const std::string skyFragment = std::string(shaders::kLitVersion) + shaders::kSkyFragment;
    const std::string skyLinearFragment = std::string(shaders::kLitVersion) + "#define LINEAR\n" + shaders::kSkyFragment;
    if (d->shadow) d->sky = LinkShaderProgram(shaders::kSkyVertex, skyFragment.c_str(), message);
    if (d->sky) d->skyLinear = LinkShaderProgram(shaders::kSkyVertex, skyLinearFragment.c_str(), message);
    if (d->skyLinear) d->billboard = LinkShaderProgram(shaders::kBillboardVertex, shaders::kBillboardFragment, message);
    if (!d->billboard) return fail(message);
    glGenVertexArrays(1, &d->vao);
    glGenVertexArrays(1, &d->billboardVao);
    glGenBuffers(1, &d->instanceVbo);
    glGenBuffers(1, &d->billboardVbo);
    glGenBuffers(1, &d->billboardIbo);
    const auto* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view name = rendererName ? rendererName : "";
    d->softwareRasterizer = name.find("llvmpipe") != std::string_view::npos || name.find("softpipe") != std::string_view::npos;
    _impl = std::move(d);
    if (!_hook) _hook = _runtime.AddHook(FramePhase::Render, [this] {
        if (_autoRender) RenderFrame();
    });
    return true;
}

std::uint32_t Renderer::TextureName(const Texture& texture) { return _impl ? _impl->TextureName(texture) : 0; }

void Renderer::RenderFrame() {
    if (!_impl) return;
    Impl& d = *_impl;
    _stats = {};
    FrameInfo f = d.BeginFrame(_runtime, _screen, _stats);
    d.PrepareSceneTarget(f);
    d.PrepareShadowMap(f);
    for (Camera* camera : d.cameras) {
        PassInfo pass = d.BeginPass(f, *camera);
        d.GatherMeshes(f, pass);
        d.GatherParticles(f, pass);
        d.GatherTexts(pass);
        d.SortItems();
        d.ShadowPass(f, pass);
        d.Clear(f, pass);
        d.DrawItems(f, pass);
    }
    d.ResolveToScreen(f);
    _stats.instanceStore = static_cast<long>(d.instanceCapacity);
    d.frameMeshes.clear();
    d.frameTextures.clear();
    d.ForgetUnusedGpuCopies();
}

FrameInfo Renderer::Impl::BeginFrame(Runtime& runtime, Vec2 screen, RenderStats& stats) {
    ++frame;
    const QualitySettings& quality = runtime.GetService<QualitySettings>();
    FrameInfo f{runtime.GetService<RenderSettings>(), quality.Current(), stats};

    runtime.FindComponents(cameras);
    std::erase_if(cameras, [](const Camera* c) { return !c->Enabled(); });
    // Render-texture cameras first (the screen may show them), then by depth; equal ones keep
    // their order. An insertion sort: a few cameras, and no buffer from the heap.
    const auto before = [](const Camera* a, const Camera* b) {
        if ((a->targetTexture != nullptr) != (b->targetTexture != nullptr)) return a->targetTexture != nullptr;
        return a->depth < b->depth;
    };
    for (std::size_t i = 1; i < cameras.size(); ++i) {
        for (std::size_t j = i; j > 0 && before(cameras[j], cameras[j - 1]); --j) std::swap(cameras[j], cameras[j - 1]);
    }

    runtime.FindComponents(renderers);
    runtime.FindComponents(effects);
    runtime.FindComponents(texts);
    runtime.FindComponents(lights);
    for (const Light* l : lights) {
        if (l->Enabled()) {
            f.light = l;
            break;
        }
    }
    if (const Light* light = f.light) {
        f.lightDir = math::Normalized(light->Direction());
        f.lightColor = Color{light->color.r * light->intensity, light->color.g * light->intensity,
                             light->color.b * light->intensity};
    }
    if (!effects.empty()) {
        if (!particleFont) particleFont = Font::Default(48);
        f.particleFont = particleFont;
    }

    // Scene target for the screen: scaled and/or multisampled when the level asks for it.
    f.screenW = std::max(1, static_cast<int>(screen.x));
    f.screenH = std::max(1, static_cast<int>(screen.y));
    f.sceneW = std::max(1, static_cast<int>(f.screenW * f.level.resolutionScale));
    f.sceneH = std::max(1, static_cast<int>(f.screenH * f.level.resolutionScale));
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A software rasterizer pays for every sample on the CPU: it draws one sample a pixel.
    f.samples = softwareRasterizer ? 0 : std::min(f.level.antiAliasing, static_cast<int>(maxSamples));
    f.offscreenScene = f.sceneW != f.screenW || f.sceneH != f.screenH || f.samples > 0;
    f.shadows = f.level.shadows && f.light != nullptr && f.light->shadowStrength > 0.0f;
    return f;
}

// Allocates the scene's colour and depth storage and the single-sample texture for resolving. It
// returns at once while size and sample count match the last allocation, so the cost falls on a
// resize or a quality change.
void Renderer::Impl::PrepareSceneTarget(const FrameInfo& f) {
    if (!f.offscreenScene || (sceneW == f.sceneW && sceneH == f.sceneH && sceneSamples == f.samples)) return;
    if (!sceneFbo) {
        glGenFramebuffers(1, &sceneFbo);
        glGenRenderbuffers(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
        glGenFramebuffers(1, &resolveFbo);
        glGenTextures(1, &resolveColor);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
    // Colour and depth need the same sample count, or the framebuffer is incomplete. A count of 0
    // gives ordinary single-sample storage.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, f.samples, GL_RGBA8, f.sceneW, f.sceneH);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, f.samples, GL_DEPTH_COMPONENT24, f.sceneW, f.sceneH);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    glBindTexture(GL_TEXTURE_2D, resolveColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, f.sceneW, f.sceneH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor, 0);
    sceneW = f.sceneW;
    sceneH = f.sceneH;
    sceneSamples = f.samples;
}

// Reallocates only when the level's resolution differs from the last one; with shadows off the old
// texture stays for later use.
void Renderer::Impl::PrepareShadowMap(const FrameInfo& f) {
    if (!f.shadows || shadowSize == f.level.shadowResolution) return;
    if (!shadowTex) {
        glGenTextures(1, &shadowTex);
        glGenFramebuffers(1, &shadowFbo);
    }
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, f.level.shadowResolution, f.level.shadowResolution, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a shadow sampler returns whether the reference depth is at most the
    // stored one, and the linear filter blends those results of neighbouring texels instead of
    // their depths.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    shadowSize = f.level.shadowResolution;
}

// Sets up the target size and the camera matrices. The aspect ratio comes from the target, not the
// screen, so a square render texture gets an undistorted view.
PassInfo Renderer::Impl::BeginPass(const FrameInfo& f, Camera& camera) const {
    PassInfo pass;
    pass.camera = &camera;
    pass.target = camera.targetTexture.get();
    pass.width = pass.target ? pass.target->Width() : (f.offscreenScene ? f.sceneW : f.screenW);
    pass.height = pass.target ? pass.target->Height() : (f.offscreenScene ? f.sceneH : f.screenH);
    pass.view = camera.ViewMatrix();
    pass.projection = camera.ProjectionMatrix(static_cast<float>(pass.width) / static_cast<float>(pass.height));
    pass.viewProjection = pass.projection * pass.view;
    pass.cameraPosition = camera.GetNode().Position();
    pass.forward = camera.GetNode().Forward();
    return pass;
}

namespace {

/// Pixels on the pass's target that a sphere of `radius` at view depth `depth` spans from its
/// centre, up or down; unbounded when the centre is not in front of the camera.
float ScreenRadius(const PassInfo& pass, float radius, float depth) {
    const float pixelsPerUnit = pass.projection[1][1] * static_cast<float>(pass.height) * 0.5f;
    if (pass.projection[2][3] == 0.0f) return radius * pixelsPerUnit; // orthographic
    return depth > 0.0f ? radius * pixelsPerUnit / depth : std::numeric_limits<float>::max();
}

} // namespace

void Renderer::Impl::GatherMeshes(FrameInfo& f, PassInfo& pass) {
    const Frustum frustum(pass.viewProjection);
    items.clear();
    billboardVertices.clear();
    frameMeshes.clear();
    frameTextures.clear();
    for (MeshRenderer* r : renderers) {
        if (!r->Enabled() || !r->mesh || r->mesh->indices.empty()) continue;
        const Node& node = r->GetNode();
        if (!(pass.camera->cullingMask & (1u << node.Layer()))) continue;
        const MaterialPtr& material = r->SharedMaterial();
        const Material& m = material ? *material : fallbackMaterial;
        const Mat4 model = node.LocalToWorld();
        const Vec3 lo = r->mesh->BoundsMin(), hi = r->mesh->BoundsMax();
        const Vec3 centre = Vec3(model * Vec4((lo + hi) * 0.5f, 1.0f));
        const Vec3 s = node.LossyScale();
        const float radius = glm::length(hi - lo) * 0.5f * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
        const bool visible = frustum.Sphere(centre, radius);
        if (!visible && !(f.shadows && r->castShadows)) {
            ++f.stats.culled;
            continue;
        }
        Item it;
        it.queue = m.RenderQueue();
        it.distance = glm::dot(centre - pass.cameraPosition, pass.forward);
        // Far enough to be small on screen: the mesh's coarse copy, when it has one.
        const MeshPtr& drawn = r->mesh->coarse && ScreenRadius(pass, radius, it.distance) <= r->mesh->coarseBelowPixels
                                   ? r->mesh->coarse
                                   : r->mesh;
        it.mesh = drawn.get();
        it.state = StateOf(m, r->receiveShadows);
        it.castShadows = r->castShadows && it.queue < render_queue::kTransparent && !m.IsBlended();
        it.centre = centre;
        it.radius = radius;
        const Vec3 fromCamera = centre - pass.cameraPosition;
        const float distanceSquared = glm::dot(fromCamera, fromCamera);
        // A sphere that only just holds the camera, such as a stage floor's seen from its edge,
        // is a mesh in front of the camera like the rest, sorted by its depth.
        it.surrounds = distanceSquared * 9.0f < radius * radius * 4.0f;
        // Linear fog leaves everything before its start as it is: a mesh whose bounding sphere
        // ends there is drawn without the fog.
        const float fogStart = f.settings.fogStartDistance;
        it.state.beforeFog = f.settings.fog && fogStart < f.settings.fogEndDistance && radius < fogStart &&
                             distanceSquared <= (fogStart - radius) * (fogStart - radius);
        std::copy_n(glm::value_ptr(model), 16, it.instance.model);
        const Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(model)));
        std::copy_n(glm::value_ptr(normalMatrix), 9, it.instance.normal);
        const Color c = m.GetColor(), e = m.GetEmission();
        const float tint[4] = {c.r, c.g, c.b, c.a}, emission[4] = {e.r, e.g, e.b, e.a};
        std::copy_n(tint, 4, it.instance.tint);
        std::copy_n(emission, 4, it.instance.emission);
        frameMeshes.push_back(drawn);
        if (TexturePtr t = m.GetTexture()) frameTextures.push_back(std::move(t));
        if (!visible) it.queue = -1; // shadow caster only
        items.push_back(it);
    }
}

// Turns the particles of each effect into four vertices apiece, with one item per effect. Whole
// effects are sorted against other transparent items, while the particles within one keep their
// own order.
void Renderer::Impl::GatherParticles(FrameInfo& f, PassInfo& pass) {
    // Particles: camera-facing quads in one buffer.
    const Vec3 right = pass.camera->GetNode().Right(), up = pass.camera->GetNode().Up();
    const Texture* particleAtlas = f.particleFont ? f.particleFont->AtlasTexture().get() : white.get();
    if (f.particleFont) frameTextures.push_back(f.particleFont->AtlasTexture());
    for (ParticleSystem* ps : effects) {
        if (!ps->Enabled() || ps->Particles().empty()) continue;
        if (!(pass.camera->cullingMask & (1u << ps->GetNode().Layer()))) continue;
        const Mat4 toWorld = ps->GetNode().LocalToWorld();
        const bool local = ps->simulationSpace == ParticleSpace::Local;
        Rect glyphUv{0, 0, 1, 1};
        // A glyph effect without a font keeps mode 2 and draws solid squares.
        float mode = ps->shape == ParticleShape::Circle ? 1.0f : 2.0f;
        if (ps->shape == ParticleShape::Glyph && f.particleFont) {
            const std::u32string codepoints = Font::DecodeUtf8(ps->glyph);
            // Only the first code point is drawn; an empty string draws '*'.
            glyphUv = f.particleFont->GetGlyph(codepoints.empty() ? U'*' : codepoints.front()).uv;
            mode = 0.0f;
        }
        Item it;
        it.billboard = true;
        it.additive = ps->additive;
        it.atlas = particleAtlas;
        it.queue = render_queue::kTransparent;
        it.first = static_cast<int>(billboardVertices.size());
        Vec3 sum{0.0f};
        for (const Particle& p : ps->Particles()) {
            // World-space particles already hold world positions, so moving the node does not drag
            // them along.
            const Vec3 pos = local ? Vec3(toWorld * Vec4(p.position, 1.0f)) : p.position;
            const float half = ps->CurrentSize(p) * 0.5f;
            const float a = p.rotation * math::kDegToRad;
            // The camera's right and up axes, turned by the particle's angle and scaled to half
            // its size. At 90 degrees rx points along up and ry along -right.
            const Vec3 rx = (right * std::cos(a) + up * std::sin(a)) * half;
            const Vec3 ry = (up * std::cos(a) - right * std::sin(a)) * half;
            const Color c = ps->CurrentColor(p);
            billboardVertices.push_back({pos - rx - ry, {glyphUv.x, glyphUv.y}, c, mode});
            billboardVertices.push_back({pos + rx - ry, {glyphUv.XMax(), glyphUv.y}, c, mode});
            billboardVertices.push_back({pos + rx + ry, {glyphUv.XMax(), glyphUv.YMax()}, c, mode});
            billboardVertices.push_back({pos - rx + ry, {glyphUv.x, glyphUv.YMax()}, c, mode});
            sum += pos;
        }
        it.count = static_cast<int>(billboardVertices.size()) - it.first;
        f.stats.particles += it.count / 4;
        // Sorted by the average position. Effects without particles were skipped, so the divisor
        // count / 4 is at least 1.
        it.distance = glm::dot(sum / static_cast<float>(it.count / 4) - pass.cameraPosition, pass.forward);
        items.push_back(it);
    }
    // Glyphs first used above are in the atlas now: refresh its texture before drawing.
    if (f.particleFont) f.particleFont->AtlasTexture();
}

// Copies the text meshes into the billboard buffer in world space, so a text turns with its node
// instead of facing the camera. The mesh must hold four vertices per quad, in the order the shared
// index pattern expects.
void Renderer::Impl::GatherTexts(PassInfo& pass) {
    // 3D text: its quads in world space.
    for (TextMesh3D* t : texts) {
        if (!t->Enabled() || t->text.empty()) continue;
        if (!(pass.camera->cullingMask & (1u << t->GetNode().Layer()))) continue;
        const MeshPtr& mesh = t->GetMesh();
        FontPtr font = t->GetFont();
        if (!font || mesh->vertices.empty()) continue;
        const Mat4 toWorld = t->GetNode().LocalToWorld();
        Item it;
        it.billboard = true;
        it.atlas = font->AtlasTexture().get();
        frameTextures.push_back(font->AtlasTexture());
        it.queue = render_queue::kTransparent;
        it.first = static_cast<int>(billboardVertices.size());
        for (const Vertex& v : mesh->vertices) {
            billboardVertices.push_back({Vec3(toWorld * Vec4(v.position, 1.0f)), v.uv, v.color, 0.0f});
        }
        it.count = static_cast<int>(mesh->vertices.size());
        it.distance = glm::dot(t->GetNode().Position() - pass.cameraPosition, pass.forward);
        items.push_back(it);
    }
}

void Renderer::Impl::SortItems() {
    // Order: by queue; opaque queues grouped by mesh and state, transparent back to front. Equal
    // items keep their order (a stable sort without the heap buffer std::stable_sort takes).
    for (std::size_t k = 0; k < items.size(); ++k) items[k].order = static_cast<std::uint32_t>(k);
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.queue >= kBackToFrontQueue) {
            if (a.distance != b.distance) return a.distance > b.distance;
        } else {
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            if (a.state.texture != b.state.texture) return a.state.texture < b.state.texture;
        }
        return a.order < b.order;
    });
    // Opaque batches front to back, each by its nearest item, and a batch's items front to back
    // within each state: hidden pixels fail the depth test before they are shaded. A batch stays
    // together (one instanced draw per state). An item around the camera (a ground, a backdrop)
    // may lie behind anything on screen: it counts as the farthest, so what stands on it is drawn
    // first and its hidden pixels are never shaded.
    constexpr float kFarthest = std::numeric_limits<float>::max();
    const auto depthOf = [](const Item& it) { return it.surrounds ? kFarthest : it.distance; };
    for (std::size_t i = 0; i < items.size();) {
        std::size_t j = i + 1;
        if (items[i].queue >= kBackToFrontQueue || items[i].billboard) {
            items[i].groupDistance = items[i].distance;
            i = j;
            continue;
        }
        float nearest = depthOf(items[i]);
        while (j < items.size() && items[j].queue == items[i].queue && items[j].mesh == items[i].mesh &&
               items[j].state.texture == items[i].state.texture && !items[j].billboard) {
            nearest = std::min(nearest, depthOf(items[j++]));
        }
        for (std::size_t k = i; k < j; ++k) items[k].groupDistance = nearest;
        i = j;
    }
    for (std::size_t k = 0; k < items.size(); ++k) items[k].order = static_cast<std::uint32_t>(k);
    std::sort(items.begin(), items.end(), [&depthOf](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.queue < kBackToFrontQueue) { // back to front ones are in order already
            if (a.groupDistance != b.groupDistance) return a.groupDistance < b.groupDistance;
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            if (a.state.texture != b.state.texture) return a.state.texture < b.state.texture;
            if (!a.billboard && !b.billboard && !(a.state == b.state)) return a.state.Key() < b.state.Key();
            if (!a.billboard && !b.billboard && !a.state.Blends() && depthOf(a) != depthOf(b)) return depthOf(a) < depthOf(b);
        }
        return a.order < b.order;
    });

    // Lay the billboard quads out in draw order, so neighbours sharing an atlas and a blend
    // are one contiguous range: one draw.
    sortedBillboards.clear();
    for (Item& it : items) {
        if (!it.billboard) continue;
        const int start = static_cast<int>(sortedBillboards.size());
        sortedBillboards.insert(sortedBillboards.end(), billboardVertices.begin() + it.first,
                                billboardVertices.begin() + it.first + it.count);
        it.first = start;
    }
    billboardVertices.swap(sortedBillboards);
}

void Renderer::Impl::ShadowPass(FrameInfo& f, PassInfo& pass) {
    pass.shadows = f.shadows && !pass.target;
    if (pass.shadows) {
        const float extent = f.level.shadowDistance;
        const Vec3 focus = pass.cameraPosition + pass.forward * (extent * 0.5f);
        const Vec3 eye = focus - f.lightDir * (extent * 2.0f);
        const Vec3 upHint = std::abs(f.lightDir.y) > 0.99f ? math::kForward : math::kUp;
        const Mat4 lightView = glm::lookAt(eye, focus, upHint);
        const Mat4 lightProj = glm::ortho(-extent, extent, -extent, extent, 0.1f, extent * 4.0f);
        pass.lightViewProjection = lightProj * lightView;
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, shadowSize, shadowSize);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f);
        glUseProgram(shadow);
        glUniformMatrix4fv(U(shadow, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(pass.lightViewProjection));
        glBindVertexArray(vao);
        // Casters grouped by mesh, whatever their queue or visibility: one draw per mesh.
        casters.clear();
        const Frustum lightFrustum(pass.lightViewProjection);
        for (const Item& it : items) {
            if (it.castShadows && !it.billboard && lightFrustum.Sphere(it.centre, it.radius)) casters.push_back(&it);
        }
        std::sort(casters.begin(), casters.end(), [](const Item* a, const Item* b) { return a->mesh < b->mesh; });
        for (std::size_t i = 0; i < casters.size();) {
            const Item& first = *casters[i];
            std::size_t j = i;
            instances.clear();
            while (j < casters.size() && casters[j]->mesh == first.mesh) instances.push_back(casters[j++]->instance);
            const MeshPtr& owner = *std::find_if(frameMeshes.begin(), frameMeshes.end(),
                                                 [&](const MeshPtr& m) { return m.get() == first.mesh; });
            const GpuMesh* g = Upload(owner);
            glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
            for (int a = 1; a < 4; ++a) glDisableVertexAttribArray(static_cast<GLuint>(a));
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            const std::uintptr_t base = StreamInstances(instances);
            for (int a = 0; a < 4; ++a) {
                glEnableVertexAttribArray(static_cast<GLuint>(4 + a));
                glVertexAttribPointer(
                    static_cast<GLuint>(4 + a), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                    reinterpret_cast<void*>(base + offsetof(Instance, model) + sizeof(float) * 4 * a));
                glVertexAttribDivisor(static_cast<GLuint>(4 + a), 1);
            }
            for (int a = 8; a < 13; ++a) glDisableVertexAttribArray(static_cast<GLuint>(a));
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);
            glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(instances.size()));
            ++f.stats.drawCalls;
            i = j;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
}

void Renderer::Impl::Clear(const FrameInfo& f, const PassInfo& pass) {
    const GLuint fbo = pass.target ? TargetOf(*pass.target) : (f.offscreenScene ? sceneFbo : 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, pass.width, pass.height);
    glDepthMask(GL_TRUE);
    const Color bg = pass.camera->backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    // The sky fills every pixel the opaque meshes leave empty, before anything blends: clearing
    // the colour under it would only write pixels twice.
    const bool skyFills = pass.camera->clearFlags == CameraClear::Skybox && f.settings.skybox != nullptr;
    glClear(pass.camera->clearFlags == CameraClear::DepthOnly || skyFills ? GL_DEPTH_BUFFER_BIT
                                                                           : (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
}

GLuint Renderer::Impl::DrawSky(FrameInfo& f, const PassInfo& pass) {
    const Material* skyMaterial = f.settings.skybox.get();
    // The far plane's screen triangle, tested against the depth of what is drawn already: the
    // sky fills only the pixels the opaque meshes left empty.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE); // the screen triangle's winding is not the meshes'
    glDepthMask(GL_FALSE);
    const float exponent = std::max(skyMaterial->GetFloat("_Exponent", 1.0f), 0.01f);
    const GLuint program = exponent == 1.0f ? skyLinear : sky;
    glUseProgram(program);
    const Mat4 inv = glm::inverse(pass.viewProjection);
    glUniformMatrix4fv(U(program, "uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(U(program, "uCameraPosition"), 1, glm::value_ptr(pass.cameraPosition));
    glUniform3fv(U(program, "uSkyColor"), 1, glm::value_ptr(Rgb(skyMaterial->GetColor("_SkyColor"))));
    glUniform3fv(U(program, "uEquatorColor"), 1, glm::value_ptr(Rgb(skyMaterial->GetColor("_EquatorColor"))));
    glUniform3fv(U(program, "uGroundColor"), 1, glm::value_ptr(Rgb(skyMaterial->GetColor("_GroundColor"))));
    const float spread = std::max(skyMaterial->GetFloat("_Spread", 30.0f), 1.0f) * math::kDegToRad;
    glUniform1f(U(program, "uInverseSpread"), 1.0f / spread);
    if (program == sky) glUniform1f(U(program, "uExponent"), exponent);
    glBindVertexArray(billboardVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++f.stats.drawCalls;
    return program;
}

void Renderer::Impl::DrawItems(FrameInfo& f, PassInfo& pass) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Mesh winding is outward by cross(b - a, c - a) in Encore's left-handed world; the view
    // flips Z, so front faces arrive clockwise on screen.
    glFrontFace(GL_CW);
    ++passSerial;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, pass.shadows ? shadowTex : 0);
    glActiveTexture(GL_TEXTURE0);

    GLuint program = 0;
    bool skyDue = pass.camera->clearFlags == CameraClear::Skybox && f.settings.skybox != nullptr;
    for (std::size_t i = 0; i < items.size();) {
        const Item& item = items[i];
        if (item.queue < 0) {
            ++i; // a shadow caster only
            continue;
        }
        if (skyDue && (item.billboard || item.queue >= kBackToFrontQueue || item.state.Blends())) {
            program = DrawSky(f, pass); // the next run binds its own program and state
            skyDue = false;
        }
        i = item.billboard ? DrawBillboardRun(f, pass, i, program) : DrawMeshRun(f, pass, i, program);
    }
    if (skyDue) DrawSky(f, pass);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// The first run after another program uploads the pass's whole billboard buffer and sets the
// attributes; the runs that follow only change blend, texture and index range.
std::size_t Renderer::Impl::DrawBillboardRun(FrameInfo& f, const PassInfo& pass, std::size_t i, GLuint& program) {
    const Item& first = items[i];
    const bool fog = f.settings.fog;
    std::size_t j = i + 1;
    // Consecutive billboard items with the same atlas and blend draw together.
    int count = first.count;
    // The last test keeps the run contiguous: first 0 with count 8 joins an item starting at 8
    // and, if that has 4 vertices, one starting at 12.
    while (j < items.size() && items[j].billboard && items[j].atlas == first.atlas &&
           items[j].additive == first.additive && items[j].first == first.first + count) {
        count += items[j].count;
        ++j;
    }
    if (program != billboard) {
        program = billboard;
        glUseProgram(program);
        glUniformMatrix4fv(U(program, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
        glUniform3fv(U(program, "uCameraPosition"), 1, glm::value_ptr(pass.cameraPosition));
        glUniform1i(U(program, "uFog"), fog ? 1 : 0);
        glUniform3fv(U(program, "uFogColor"), 1, glm::value_ptr(Rgb(f.settings.fogColor)));
        glUniform2f(U(program, "uFogRange"), f.settings.fogStartDistance, f.settings.fogEndDistance);
        glUniform1i(U(program, "uAtlas"), 0);
        glBindVertexArray(billboardVao);
        glBindBuffer(GL_ARRAY_BUFFER, billboardVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(billboardVertices.size() * sizeof(BillboardVertex)),
                     billboardVertices.data(), GL_STREAM_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(BillboardVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BillboardVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BillboardVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BillboardVertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BillboardVertex, mode)));
        const std::size_t quads = billboardVertices.size() / 4;
        // The index pattern does not depend on the content, so it is rebuilt only when too short,
        // and then to twice the need: 3000 quads build 6000, or 36000 indices. The minimum is 1024
        // quads.
        if (quadIndices.size() < quads * 6) {
            quadIndices.clear();
            const std::size_t capacity = std::max<std::size_t>(quads * 2, 1024);
            for (std::uint32_t q = 0; q < capacity; ++q) {
                // Quad 1 uses vertices 4 to 7 and gives 4 5 6, 4 6 7.
                quadIndices.insert(quadIndices.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, billboardIbo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadIndices.size() * sizeof(std::uint32_t)),
                         quadIndices.data(), GL_STATIC_DRAW);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, billboardIbo);
    }
    // A text seen from behind has the opposite winding, and culling would remove it.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Depth is tested but not written, so overlapping quads blend instead of hiding one another.
    glDepthMask(GL_FALSE);
    if (first.additive) glBlendFunc(GL_ONE, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUniform1i(U(program, "uAdditive"), first.additive ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, TextureName(first.atlas ? *first.atlas : *white));
    // Four vertices make six indices: a range of 4 vertices from vertex 8 starts at index 12, byte
    // 48, and draws 6 indices.
    glDrawElements(GL_TRIANGLES, count / 4 * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(first.first / 4 * 6) * sizeof(std::uint32_t)));
    ++f.stats.drawCalls;
    return j;
}

bool Renderer::Impl::UseLit(FrameInfo& f, const PassInfo& pass, const DrawState& s, bool faceted, GLuint& program) {
    const unsigned features = LitFeaturesOf(s, f.light != nullptr, pass.shadows, f.settings.fog, faceted);
    GLuint variant = litVariants[features];
    if (!variant) {
        if (litVariantPass[features] == kLitFailed) return false;
        std::string error;
        variant = LinkLitVariant(features, error);
        if (!variant) {
            Log::Error("lit shader variant " + std::to_string(features) + ": " + error);
            return false;
        }
    }
    if (program != variant) {
        program = variant;
        glUseProgram(program);
    }
    if (litVariantPass[features] == passSerial) return true;
    litVariantPass[features] = passSerial;
    glUniformMatrix4fv(U(program, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
    if (features & kLitShadows) {
        glUniformMatrix4fv(U(program, "uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(pass.lightViewProjection));
        glUniform1f(U(program, "uShadowStrength"), f.light ? f.light->shadowStrength : 0.0f);
    }
    if (features & kLitLight) {
        glUniform3fv(U(program, "uLightDirection"), 1, glm::value_ptr(f.lightDir));
        glUniform3fv(U(program, "uLightColor"), 1, glm::value_ptr(Rgb(f.lightColor)));
    }
    if (!(features & kLitUnlit)) {
        glUniform3fv(U(program, "uAmbientSky"), 1, glm::value_ptr(Rgb(f.settings.AmbientFor(1.0f))));
        glUniform3fv(U(program, "uAmbientEquator"), 1, glm::value_ptr(Rgb(f.settings.AmbientFor(0.0f))));
        glUniform3fv(U(program, "uAmbientGround"), 1, glm::value_ptr(Rgb(f.settings.AmbientFor(-1.0f))));
    }
    if (features & kLitFog) {
        glUniform3fv(U(program, "uCameraPosition"), 1, glm::value_ptr(pass.cameraPosition));
        glUniform3fv(U(program, "uFogColor"), 1, glm::value_ptr(Rgb(f.settings.fogColor)));
        const float length = std::max(f.settings.fogEndDistance - f.settings.fogStartDistance, 1e-4f);
        glUniform2f(U(program, "uFog"), f.settings.fogEndDistance, 1.0f / length);
    }
    return true;
}

std::uintptr_t Renderer::Impl::StreamInstances(const std::vector<Instance>& instances) {
    const auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(Instance));
    if (instanceUsed + bytes > instanceCapacity) {
        // A new store of the same size, the old one staying with the draws that read it (no run
        // waits for an earlier one). It grows only when a single run would not fit: the runs of
        // many frames fill a store one after another, so sizing it by what they asked for
        // together would double it at every fill, without end.
        instanceCapacity = std::max({instanceCapacity, 2 * bytes, kInstanceStoreBytes});
        glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);
        instanceUsed = 0;
    }
    const GLsizeiptr at = instanceUsed;
    glBufferSubData(GL_ARRAY_BUFFER, at, bytes, instances.data());
    instanceUsed += bytes;
    return static_cast<std::uintptr_t>(at);
}

std::size_t Renderer::Impl::DrawMeshRun(FrameInfo& f, const PassInfo& pass, std::size_t i, GLuint& program) {
    const Item& first = items[i];
    std::size_t j = i + 1;
    // Mesh items: same mesh, same state, same queue draw as one instanced call.
    instances.clear();
    instances.push_back(first.instance);
    while (j < items.size() && !items[j].billboard && items[j].queue == first.queue &&
           items[j].mesh == first.mesh && items[j].state == first.state) {
        instances.push_back(items[j].instance);
        ++j;
    }
    const DrawState& s = first.state;
    glBindVertexArray(vao);
    const MeshPtr& owner = *std::find_if(frameMeshes.begin(), frameMeshes.end(),
                                         [&](const MeshPtr& m) { return m.get() == first.mesh; });
    const GpuMesh* g = Upload(owner);
    if (!UseLit(f, pass, s, g->faceted, program)) return j;
    if (s.Blends()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(BlendFactor(s.src), BlendFactor(s.dst), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glDepthMask(s.zWrite ? GL_TRUE : GL_FALSE);
    glEnable(GL_CULL_FACE);
    if (s.alphaTest) glUniform1f(U(program, "uCutoff"), s.cutoff);
    glBindTexture(GL_TEXTURE_2D, s.texture ? TextureName(*s.texture) : 0);
    glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const std::uintptr_t base = StreamInstances(instances);
    const auto istride = static_cast<GLsizei>(sizeof(Instance));
    for (int a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(static_cast<GLuint>(4 + a));
        glVertexAttribPointer(
            static_cast<GLuint>(4 + a), 4, GL_FLOAT, GL_FALSE, istride,
            reinterpret_cast<void*>(base + offsetof(Instance, model) + sizeof(float) * 4 * a));
        glVertexAttribDivisor(static_cast<GLuint>(4 + a), 1);
    }
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, istride,
                          reinterpret_cast<void*>(base + offsetof(Instance, tint)));
    glVertexAttribDivisor(8, 1);
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, istride,
                          reinterpret_cast<void*>(base + offsetof(Instance, emission)));
    glVertexAttribDivisor(9, 1);
    for (int a = 0; a < 3; ++a) {
        glEnableVertexAttribArray(static_cast<GLuint>(10 + a));
        glVertexAttribPointer(
            static_cast<GLuint>(10 + a), 3, GL_FLOAT, GL_FALSE, istride,
            reinterpret_cast<void*>(base + offsetof(Instance, normal) + sizeof(float) * 3 * a));
        glVertexAttribDivisor(static_cast<GLuint>(10 + a), 1);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);
    glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(instances.size()));
    ++f.stats.drawCalls;
    f.stats.instances += static_cast<int>(instances.size());
    return j;
}

// Uses a single blit that also averages the samples, a resolve into a texture followed by a
// scaling blit, or the scaling blit alone if there are no samples. GL wants equal rectangles when
// the source is multisampled, hence the size test.
void Renderer::Impl::ResolveToScreen(const FrameInfo& f) {
    // Scaled or multisampled scene to the screen.
    if (f.offscreenScene && !cameras.empty()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
        GLuint source = sceneFbo;
        if (f.samples > 0 && f.sceneW == f.screenW && f.sceneH == f.screenH && !directResolveRefused) {
            // Multisampled at the screen's size: resolved straight onto the screen in one blit.
            while (glGetError() != GL_NO_ERROR) {
            }
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, f.sceneW, f.sceneH, 0, 0, f.screenW, f.screenH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            // The error queue was emptied before the blit, so an error found here comes from the
            // bind or the blit.
            if (glGetError() == GL_NO_ERROR) {
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
                return;
            }
            // The screen's format differs from the scene's: resolve through a texture from now on.
            directResolveRefused = true;
        }
        // Averages the samples at the scene's own size, which gives the scaling blit a
        // single-sample source.
        if (f.samples > 0) {
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
            glBlitFramebuffer(0, 0, f.sceneW, f.sceneH, 0, 0, f.sceneW, f.sceneH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            source = resolveFbo;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, f.sceneW, f.sceneH, 0, 0, f.screenW, f.screenH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

void Renderer::Impl::ForgetUnusedGpuCopies() {
    // Forget GPU copies of meshes that no longer exist and of textures unused for ten seconds.
    if (frame % 120 == 0) {
        for (auto it = textures.begin(); it != textures.end();) {
            // 600 frames make ten seconds at 60 frames a second. With a sweep every 120 frames a
            // texture goes 601 to 720 frames after its last use.
            if (frame - it->second.lastUsedFrame > 600) {
                ReleaseTexture(it->second);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (frame % 120 == 0) {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.owner.expired()) {
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// Returns width x height x 4 bytes in RGBA order, bottom row first as GL delivers them, or zeros
// before Initialize. glReadPixels waits for pending drawing, so the call stalls the pipeline.
std::vector<std::uint8_t> Renderer::ReadScreen() const {
    const int w = std::max(1, static_cast<int>(_screen.x)), h = std::max(1, static_cast<int>(_screen.y));
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    if (!_impl) return pixels;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// TargetOf creates the framebuffer if no camera has drawn into the texture yet. The result has the
// same layout as ReadScreen's, and framebuffer 0 is bound again afterwards.
std::vector<std::uint8_t> Renderer::ReadTexture(const RenderTexture& texture) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(texture.Width()) * texture.Height() * 4);
    if (!_impl) return pixels;
    glBindFramebuffer(GL_FRAMEBUFFER, _impl->TargetOf(texture));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, texture.Width(), texture.Height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return pixels;
}

} // namespace encore
