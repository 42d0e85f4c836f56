/*
 * Draws a FrameDrawList with OpenGL and reads the result back. Init checks the version, then Impl
 * compiles the programs and builds the meshes, buffers and shadow map. Render works out the views,
 * sorts and uploads the visible instances into one buffer, then runs the shadow, mesh, billboard
 * and UI passes in that order; each pass counts on GL state the earlier ones left. Impl caches the
 * bound program, VAO and texture, and whether blending is on. The context must be current and the
 * target framebuffer bound before Render, which takes its target from that binding.
 */
#include "platform/render/gl/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/assets/sprites.h"
#include "platform/core/log.h"
#include "platform/render/culling.h"
#include "platform/render/gl/font.h"
#include "platform/render/gl/meshes.h"
#include "platform/render/gl/shaders.h"

namespace platform::render {

namespace {

// Copied to the GPU as it stands, so the layout must agree with PointInstances: 96 bytes, with the
// matrix at 0, the colour at 64 and params at 80.
struct MeshInstance {
    float model[16];
    float color[4];
    float params[4];  // emission, capsule stretch, textured, unused
};

// The VAO remembers the index buffer and the attribute layout, so a draw needs just the VAO and
// indexCount.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

// Cuts a driver's log down to one line for the error message. Without a newline, find gives npos
// and substr keeps the whole text.
std::string FirstLine(const std::string& s) {
    auto end = s.find('\n');
    std::string line = s.substr(0, end);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

// On failure the shader is deleted and set to 0, and log gets the first line of the driver's
// message, so the caller has nothing to release for this stage.
bool Compile(GLenum type, const char* source, GLuint& shader, std::string& log) {
    shader = glCreateShader(type);
#ifdef __EMSCRIPTEN__
    // WebGL 2 reads the same shaders as GLSL ES 3.00: its own first line, and precisions.
    constexpr std::string_view kDesktop = "#version 330 core\n";
    // This copy has to outlive glShaderSource, which is handed a pointer into it. A source that
    // does not start with the desktop version line goes through unchanged.
    std::string es(source);
    if (es.compare(0, kDesktop.size(), kDesktop) == 0)
        es.replace(0, kDesktop.size(),
                   "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                   "precision highp sampler2DShadow;\n");
    const char* text = es.c_str();
    glShaderSource(shader, 1, &text, nullptr);
#else
    glShaderSource(shader, 1, &source, nullptr);
#endif
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled, so a driver that writes no log gives an empty string.
        char buf[1024] = {};
        glGetShaderInfoLog(shader, sizeof buf, nullptr, buf);
        log = FirstLine(buf);
        glDeleteShader(shader);
        shader = 0;
    }
    return ok != 0;
}

}  // namespace

// Compiles both stages and links them. The program argument is written on success alone; a failure
// releases what was made and names the shader and stage in error.
bool CompileProgram(const char* name, const char* vertex, const char* fragment, unsigned& program,
                    std::string& error) {
    GLuint vs = 0, fs = 0;
    std::string log;
    if (!Compile(GL_VERTEX_SHADER, vertex, vs, log)) {
        error = std::string("the ") + name + " vertex shader does not compile: " + log;
        return false;
    }
    if (!Compile(GL_FRAGMENT_SHADER, fragment, fs, log)) {
        // The vertex shader did compile, so it has to be released on this path.
        glDeleteShader(vs);
        error = std::string("the ") + name + " fragment shader does not compile: " + log;
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Both are still attached, so GL just marks them for deletion and frees them together with the
    // program. This holds whether or not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[1024] = {};
        glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
        glDeleteProgram(p);
        error = std::string("the ") + name + " shaders do not link: " + FirstLine(buf);
        return false;
    }
    program = p;
    return true;
}

namespace {

/// The views of one frame: the camera's and the light's.
struct Views {
    Mat4 viewProj;
    Mat4 lightViewProj;
    Vec3 lightDir;
};

// A run of instances that share all the state a draw call needs. It covers first up to first +
// count in the shared instance buffer, so shadow batches start after the camera's instances.
struct Batch {
    MeshKind mesh;
    int detail;
    std::string sprite;
    bool transparent;
    size_t first, count;
};

/// A frame's batches: the camera's, and the light's (in the same instance buffer, after them).
struct Passes {
    std::vector<Batch> colour, shadow;
};

// An lvalue for the shadow batches' sprite, so the choice in UploadInstances binds a reference and
// copies no string.
const std::string kNoSprite;

// GL_FALSE means no transposing: the array goes up as stored, and GL reads it column by column.
void SetMat4(GLint loc, const Mat4& m) {
    glUniformMatrix4fv(loc, 1, GL_FALSE, m.m.data());
}
void SetVec3(GLint loc, Vec3 v) {
    glUniform3f(loc, v.x, v.y, v.z);
}
void SetRgb(GLint loc, Color c) {
    glUniform3f(loc, c.r, c.g, c.b);
}

}  // namespace

// Owns the GL objects and the cache of bound state. The stats pointer must be set before a pass
// runs, because the bind helpers count through it without a check.
struct GlRenderer::Impl {
    RenderStats* stats = nullptr;
    GLuint meshProgram = 0, shadowProgram = 0, skyProgram = 0, billboardProgram = 0, uiProgram = 0;
    GpuMesh meshes[kMeshKinds * kMeshDetails];  // by kind, then level of detail
    GLuint instanceVbo = 0;
    GLuint skyVao = 0;
    GLuint quadVbo = 0, billboardVao = 0, billboardVbo = 0, uiVao = 0, uiVbo = 0;
    GLuint shadowFbo = 0, shadowTexture = 0;
    int shadowSize = 1024;
    GLuint whiteTexture = 0, fontTexture = 0;
    // Differs from a new font's version, which starts at 0.
    int fontVersion = -1;
    const Font* fontOwner = nullptr;
    std::unordered_map<std::string, GLuint> sprites;  // 0: could not load (logged once)
    // State already set, so repeated calls cost nothing and the count shows real changes.
    GLuint boundProgram = ~0u, boundVao = ~0u, boundTexture0 = ~0u;

    // Needs the context current. Names that are still 0 are ignored by the delete calls, so this
    // also cleans up after an Init that stopped half-way.
    ~Impl() {
        GLuint programs[] = {meshProgram, shadowProgram, skyProgram, billboardProgram, uiProgram};
        for (GLuint p : programs)
            if (p)
                glDeleteProgram(p);
        for (auto& m : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
        GLuint buffers[] = {instanceVbo, quadVbo, billboardVbo, uiVbo};
        glDeleteBuffers(4, buffers);
        GLuint vaos[] = {skyVao, billboardVao, uiVao};
        glDeleteVertexArrays(3, vaos);
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteTextures(1, &shadowTexture);
        glDeleteTextures(1, &whiteTexture);
        glDeleteTextures(1, &fontTexture);
        for (auto& [name, t] : sprites)
            if (t)
                glDeleteTextures(1, &t);
    }

    // Bind through these helpers during a frame: a direct GL call leaves the cache stale, and a
    // later bind may then be skipped wrongly. Code that does bind directly resets the cached value
    // to ~0u, since 0 is itself a valid binding.
    void UseProgram(GLuint p) {
        if (p != boundProgram) {
            glUseProgram(p);
            boundProgram = p;
            stats->stateChanges++;
        }
    }
    void BindVao(GLuint v) {
        if (v != boundVao) {
            glBindVertexArray(v);
            boundVao = v;
            stats->stateChanges++;
        }
    }
    void BindTexture0(GLuint t) {
        if (t != boundTexture0) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, t);
            boundTexture0 = t;
            stats->stateChanges++;
        }
    }
    // Not cached: a call counts as a change even when the capability already has that value.
    void State(GLenum cap, bool on) {
        on ? glEnable(cap) : glDisable(cap);
        stats->stateChanges++;
    }

    // Init fills the array by the inverse rule. With three levels, kind 2 at level 1 would sit at
    // 2 * 3 + 1 = 7, and 7 / 3 and 7 % 3 give 2 and 1 back.
    const GpuMesh& MeshOf(const Batch& b) const {
        return meshes[static_cast<int>(b.mesh) * kMeshDetails + b.detail];
    }

    // A uniform the linker dropped as unused gives -1, which the glUniform calls ignore silently.
    GLint U(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

    // On failure this may return with some objects made and others still 0; the caller then
    // destroys the Impl, which frees them.
    bool Init(std::string& error) {
        using namespace shaders;
        // The tests stop at the first program that fails, so error describes that one.
        if (!CompileProgram("mesh", kMeshVertex, kMeshFragment, meshProgram, error) ||
            !CompileProgram("shadow", kShadowVertex, kShadowFragment, shadowProgram, error) ||
            !CompileProgram("sky", kSkyVertex, kSkyFragment, skyProgram, error) ||
            !CompileProgram("billboard", kBillboardVertex, kBillboardFragment, billboardProgram,
                            error) ||
            !CompileProgram("UI", kUiVertex, kUiFragment, uiProgram, error))
            return false;

        // Made before the loop because every mesh VAO records this buffer as the source of its
        // instance attributes.
        glGenBuffers(1, &instanceVbo);
        for (int k = 0; k < kMeshKinds * kMeshDetails; ++k) {
            MeshData data = BuildMesh(static_cast<MeshKind>(k / kMeshDetails), k % kMeshDetails);
            GpuMesh& m = meshes[k];
            glGenVertexArrays(1, &m.vao);
            glBindVertexArray(m.vao);
            glGenBuffers(1, &m.vbo);
            glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                         data.vertices.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  reinterpret_cast<void*>(offsetof(MeshVertex, nx)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  reinterpret_cast<void*>(offsetof(MeshVertex, u)));
            glGenBuffers(1, &m.ibo);
            // The element buffer binding is part of the VAO, so this must happen while m.vao is
            // bound.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                         data.indices.data(), GL_STATIC_DRAW);
            m.indexCount = static_cast<GLsizei>(data.indices.size());
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            // Locations 3 to 8: four matrix columns, the colour and params. A divisor of 1 moves
            // them on once per instance instead of once per vertex.
            for (int i = 0; i < 6; ++i) {
                glEnableVertexAttribArray(static_cast<GLuint>(3 + i));
                glVertexAttribDivisor(static_cast<GLuint>(3 + i), 1);
            }
            // The pointers take their buffer from GL_ARRAY_BUFFER at the time of the call, hence
            // the bind of instanceVbo just above.
            PointInstances(0);
        }
        // Stays without attributes: the core profile refuses to draw without a VAO bound, even
        // when the vertex shader reads no buffer.
        glGenVertexArrays(1, &skyVao);

        // Two versions of one quad share a buffer, each 8 floats or 32 bytes: centred on the
        // origin for billboards at offset 0, and from 0 to 1 for the UI at offset 32. The corners
        // run round the edge, as a triangle fan needs.
        const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
        const float unit[] = {0, 0, 1, 0, 1, 1, 0, 1};
        glGenBuffers(1, &quadVbo);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners + sizeof unit, nullptr, GL_STATIC_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof corners, corners);
        glBufferSubData(GL_ARRAY_BUFFER, sizeof corners, sizeof unit, unit);

        glGenVertexArrays(1, &billboardVao);
        glBindVertexArray(billboardVao);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glGenBuffers(1, &billboardVbo);
        glBindBuffer(GL_ARRAY_BUFFER, billboardVbo);
        // Two vec4s per billboard, 32 bytes: position with size, then colour. BillboardPass must
        // write its floats in this order.
        for (int i = 0; i < 2; ++i) {
            glEnableVertexAttribArray(static_cast<GLuint>(1 + i));
            glVertexAttribPointer(static_cast<GLuint>(1 + i), 4, GL_FLOAT, GL_FALSE, 32,
                                  reinterpret_cast<void*>(static_cast<uintptr_t>(i * 16)));
            glVertexAttribDivisor(static_cast<GLuint>(1 + i), 1);
        }

        glGenVertexArrays(1, &uiVao);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<void*>(sizeof corners));
        glGenBuffers(1, &uiVbo);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        // Three vec4s per UI quad, 48 bytes: rectangle, atlas coordinates and colour, in the order
        // UiPass writes them.
        for (int i = 0; i < 3; ++i) {
            glEnableVertexAttribArray(static_cast<GLuint>(1 + i));
            glVertexAttribPointer(static_cast<GLuint>(1 + i), 4, GL_FLOAT, GL_FALSE, 48,
                                  reinterpret_cast<void*>(static_cast<uintptr_t>(i * 16)));
            glVertexAttribDivisor(static_cast<GLuint>(1 + i), 1);
        }
        // Unbound so that later set-up cannot change uiVao by accident.
        glBindVertexArray(0);

        glGenTextures(1, &shadowTexture);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Makes a lookup return the result of comparing a reference depth with the stored one, as
        // sampler2DShadow needs. With linear filtering, GL can then blend neighbouring results
        // into a softer edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        // The caller's framebuffer is remembered and put back, since it may be an offscreen object
        // rather than 0.
        GLint fbo = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture,
                               0);
        const GLenum none = GL_NONE;
        // A new framebuffer object draws to colour attachment 0 by default. This one has depth
        // alone, and OpenGL 3.3 would call it incomplete if the draw and read buffers were left
        // so.
        glDrawBuffers(1, &none);  // OpenGL ES has only the plural form
        glReadBuffer(GL_NONE);
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // Restored before the result is looked at, so a failure leaves the caller's binding intact
        // too.
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(fbo));
        if (!complete) {
            error = "the shadow map framebuffer is not complete";
            return false;
        }

        // One opaque white pixel, bound for meshes without a sprite, for plain UI quads and for
        // sprites that could not be loaded.
        const uint8_t white[4] = {255, 255, 255, 255};
        whiteTexture = MakeTexture(1, 1, GL_RGBA, white);
        // Just a name for now; FontTexture gives it storage when the first font arrives.
        glGenTextures(1, &fontTexture);
        glBindTexture(GL_TEXTURE_2D, 0);
        // On an error the message is assigned and then tested: it is not empty, so the expression
        // is false and Init fails with error filled in.
        return glGetError() == GL_NO_ERROR ||
               (error = "OpenGL reported an error at start-up").empty();
    }

    /// Points the bound VAO's instance attributes at `first` instance of the instance buffer.
    void PointInstances(size_t first) {
        // OpenGL 3.3 has no base instance for draws, so the pointers move instead. For first = 10
        // the base is 960: the matrix columns start at 960, 976, 992 and 1008, the colour at 1024
        // and params at 1040. Both the mesh's VAO and instanceVbo must be bound.
        auto base = static_cast<uintptr_t>(first * sizeof(MeshInstance));
        for (int i = 0; i < 4; ++i)
            glVertexAttribPointer(static_cast<GLuint>(3 + i), 4, GL_FLOAT, GL_FALSE,
                                  sizeof(MeshInstance),
                                  reinterpret_cast<void*>(base + static_cast<uintptr_t>(i * 16)));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(base + offsetof(MeshInstance, params)));
    }

    GLuint MakeTexture(int w, int h, GLenum format, const void* pixels) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        // Rows are tightly packed. The default alignment of 4 would misread single-channel images
        // whose width is not a multiple of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RED ? GL_R8 : GL_RGBA8, w, h, 0, format,
                     GL_UNSIGNED_BYTE, pixels);
        // There are no mipmaps, and the default minifying filter expects them: the texture would
        // count as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The bind above went round the cache, so BindTexture0 must not trust its old value.
        boundTexture0 = ~0u;
        return t;
    }

    /// The sprite's texture, loaded on first use; the white texture when it cannot be read.
    GLuint Sprite(const std::string& path) {
        auto it = sprites.find(path);
        if (it == sprites.end()) {
            GLuint t = 0;
            Texture2D image;
            std::string error;
            // The scene checked it when it loaded; a sprite set later is read the same way.
            if (!LoadSpriteImage(path, image, error))
                Log::Error("render: " + error);
            else
                t = MakeTexture(image.width, image.height, GL_RGBA, image.pixels.data());
            // A failure is stored as 0, so the file is not read again, nor the error logged again,
            // on later frames.
            it = sprites.emplace(path, t).first;
        }
        return it->second ? it->second : whiteTexture;
    }

    GLuint FontTexture(const Font* font) {
        if (!font)
            return whiteTexture;
        // Uploads when the font is a different one or its atlas has changed since the last upload.
        // UiPass lays out all its labels before it asks for this texture, so glyphs rasterised for
        // this frame are included.
        if (font != fontOwner || font->atlasVersion() != fontVersion) {
            glBindTexture(GL_TEXTURE_2D, fontTexture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // A different font gets new storage and filters; a changed atlas of the same font
            // overwrites the existing storage.
            if (font != fontOwner) {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED,
                             GL_UNSIGNED_BYTE, font->atlas().data());
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            } else {
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Font::kAtlasSize, Font::kAtlasSize, GL_RED,
                                GL_UNSIGNED_BYTE, font->atlas().data());
            }
            boundTexture0 = ~0u;
            fontOwner = font;
            fontVersion = font->atlasVersion();
        }
        return fontTexture;
    }

    // Whether blending is on in this frame's passes so far.
    bool blending = false;

    Views ViewsOf(const FrameDrawList& frame) const {
        const Environment& env = frame.environment;
        const CameraView& cam = frame.camera;
        // Render has already turned away frames whose height is not positive.
        float aspect = static_cast<float>(frame.width) / static_cast<float>(frame.height);
        Mat4 view = Mat4::View(cam.position, cam.rotation);
        Mat4 proj = Mat4::Perspective(cam.fieldOfView, aspect, cam.nearPlane, cam.farPlane);
        Views v;
        v.viewProj = proj * view;

        // The shadow map covers a square around a point ahead of the camera.
        v.lightDir = env.lightDirection.Normalized();
        // With a shadowExtent of 40 the focus lies 28 units ahead of the camera and the map covers
        // 80 by 80 units around it, so less of it is spent behind the viewer.
        Vec3 forward = cam.rotation * Vec3::Forward();
        Vec3 focus = cam.position + forward * (env.shadowExtent * 0.7f);
        // A light pointing almost straight up or down is nearly parallel to Up, which leaves
        // LookRotation no usable reference; Forward takes its place.
        Vec3 up = std::abs(v.lightDir.y) > 0.99f ? Vec3::Forward() : Vec3::Up();
        Quat lightRot = Quat::LookRotation(v.lightDir, up);
        float ext = env.shadowExtent;
        // Whole texels of light space, so the shadow's edges do not crawl as the camera moves.
        float texel = 2 * ext / static_cast<float>(shadowSize);
        // Rounded in the light's own axes, x and y alone, as moving along the light does not shift
        // texels. With an extent of 40 and 1024 texels, a texel is 0.078125; x = 1.0 is 12.8
        // texels, becomes 13 and gives 1.015625.
        Vec3 f = lightRot.Conjugate() * focus;
        f = {std::round(f.x / texel) * texel, std::round(f.y / texel) * texel, f.z};
        focus = lightRot * f;
        // The light's eye stands 80 units before the focus with planes at 1 and 160, so casters
        // count from 79 units in front of the focus to 80 beyond it.
        v.lightViewProj = Mat4::Ortho(-ext, ext, -ext, ext, 1.0f, 160.0f) *
                          Mat4::View(focus - v.lightDir * 80.0f, lightRot);
        return v;
    }

    /// Fills the instance buffer with two runs, each grouped into batches: what the camera can
    /// see (opaque first, then see-through ones), and the opaque shadow casters the light's
    /// square can hold. Items wholly outside a pass's volume are left out of it; round meshes
    /// are drawn at the level of detail their size in the pass's pixels asks for.
    Passes UploadInstances(const FrameDrawList& frame, const Views& views) {
        const CameraView& cam = frame.camera;
        const Frustum camera(views.viewProj), light(views.lightViewProj);
        // Pixels per world unit at a distance of one from the eye, and in the shadow map.
        const float eyePixels =
            0.5f * static_cast<float>(frame.height) / std::tan(cam.fieldOfView * kDeg2Rad * 0.5f);
        // The light's view is orthographic, so the scale is the same at all distances: 1024 texels
        // over 80 units give 12.8 per unit.
        const float lightPixels =
            static_cast<float>(shadowSize) / (2 * frame.environment.shadowExtent);
        std::vector<size_t> order;
        std::vector<char> seen(frame.items.size(), 0), casts(frame.items.size(), 0);
        std::vector<int> seenDetail(frame.items.size(), 0), castDetail(frame.items.size(), 0);
        // Within a batch, near to far, so that the depth test spares hidden pixels their shading
        // (see-through ones far to near, so they blend over what is behind them).
        std::vector<float> depth(frame.items.size());
        for (size_t i = 0; i < frame.items.size(); ++i) {
            const DrawItem& d = frame.items[i];
            Vec3 centre;
            float radius = 0;
            BoundingSphere(d, centre, radius);
            float dist = (centre - cam.position).LengthSquared();
            // The margin below 1 keeps an alpha with a small rounding error opaque. The sort key
            // and the batches repeat this threshold, and the three must agree.
            const bool transparent = d.material.color.a < 0.999f;
            // Squared distance is enough for ordering. Negating it reverses the order: see-through
            // items at 4 and 25 get -4 and -25, so an ascending sort draws the farther one first.
            depth[i] = transparent ? -dist : dist;
            seen[i] = camera.Touches(centre, radius);
            // Glowing items, with an emission of 0.5 or more, cast no shadow, and neither do
            // see-through ones.
            casts[i] = !transparent && d.material.castShadows && d.material.emission < 0.5f &&
                       light.Touches(centre, radius);
            const float away = std::sqrt(dist);
            // With the eye inside the sphere, or at its centre where away is 0, the division makes
            // no sense, so level 0 is taken.
            seenDetail[i] = away > radius ? DetailFor(d.mesh, radius * eyePixels / away) : 0;
            castDetail[i] = DetailFor(d.mesh, radius * lightPixels);
            // An item behind the camera can still throw a shadow into view, so it stays when it
            // passes either test.
            if (seen[i] || casts[i])
                order.push_back(i);
        }
        // Counts what the camera misses, including items that are still drawn into the shadow map.
        stats->culled = static_cast<int>(std::count(seen.begin(), seen.end(), 0));
        // Compared from left to right: opaque before see-through, then mesh, level and sprite to
        // keep equal state together, and depth last, so it orders items just within such a group.
        // cref keeps the sprite a reference, which saves a string copy per comparison.
        auto key = [&](size_t i) {
            const DrawItem& d = frame.items[i];
            return std::make_tuple(d.material.color.a < 0.999f, static_cast<int>(d.mesh),
                                   seenDetail[i], std::cref(d.material.sprite), depth[i]);
        };
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return key(a) < key(b); });
        // Regrouped by the light's level of detail, which may differ from the camera's for the
        // same item.
        std::vector<size_t> casters;
        for (size_t i : order)
            if (casts[i])
                casters.push_back(i);
        // The depth pass needs no texture: one batch per mesh and level.
        std::stable_sort(casters.begin(), casters.end(), [&](size_t a, size_t b) {
            return std::make_pair(frame.items[a].mesh, castDetail[a]) <
                   std::make_pair(frame.items[b].mesh, castDetail[b]);
        });
        std::vector<MeshInstance> instances;
        instances.reserve(order.size() + casters.size());
        Passes passes;
        // Appends one instance and either extends the last batch or starts a new one. The input
        // must already be sorted: A, A, B gives two batches, while A, B, A would give three.
        auto add = [&](const DrawItem& d, int detail, std::vector<Batch>& batches, bool bySprite) {
            MeshInstance& in = instances.emplace_back();
            std::copy(d.transform.m.begin(), d.transform.m.end(), in.model);
            const Color& c = d.material.color;
            in.color[0] = c.r;
            in.color[1] = c.g;
            in.color[2] = c.b;
            in.color[3] = c.a;
            in.params[0] = d.material.emission;
            // The stretch reaches the shader for capsules alone; other meshes get 0 whatever the
            // item holds.
            in.params[1] = d.mesh == MeshKind::Capsule ? d.stretch : 0.0f;
            in.params[2] = d.material.sprite.empty() ? 0.0f : 1.0f;
            in.params[3] = 0;
            const bool transparent = c.a < 0.999f;
            const std::string& sprite = bySprite ? d.material.sprite : kNoSprite;
            // The instance is already in the vector, so its index is size - 1; count starts at 0
            // and is raised below. The shadow list starts empty, so its first caster opens a batch
            // even if it matches the camera's last one: after 5 camera instances that batch has
            // first = 5.
            if (batches.empty() || batches.back().mesh != d.mesh ||
                batches.back().detail != detail || batches.back().sprite != sprite ||
                batches.back().transparent != transparent)
                batches.push_back({d.mesh, detail, sprite, transparent, instances.size() - 1, 0});
            batches.back().count++;
        };
        // The order also holds items that merely cast a shadow, which must not reach the colour
        // pass.
        for (size_t i : order)
            if (seen[i])
                add(frame.items[i], seenDetail[i], passes.colour, true);
        // Taken before the casters are added, so the figure covers the camera's instances alone.
        stats->instances = static_cast<int>(instances.size());
        for (size_t i : casters)
            add(frame.items[i], castDetail[i], passes.shadow, false);
        // Stays bound to GL_ARRAY_BUFFER through the shadow and mesh passes, where PointInstances
        // depends on it. Binding another buffer in between would point the meshes at the wrong
        // data.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
                     instances.data(), GL_STREAM_DRAW);
        return passes;
    }

    /// One draw call for a batch's run of instances, with the program already in use.
    void DrawBatch(const Batch& b) {
        const GpuMesh& mesh = MeshOf(b);
        // Has to come before PointInstances, which writes its pointers into whichever VAO is
        // bound.
        BindVao(mesh.vao);
        PointInstances(b.first);
        stats->stateChanges++;
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.count));
        stats->drawCalls++;
    }

    /// The casters' depth from the light.
    void ShadowPass(const Views& views, const std::vector<Batch>& batches) {
        // Must run even without batches: it clears last frame's shadows and sets the depth test,
        // culling and winding that MeshPass uses without setting them itself.
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        stats->stateChanges++;
        glViewport(0, 0, shadowSize, shadowSize);
        State(GL_DEPTH_TEST, true);
        // glClear leaves the depth buffer alone while depth writes are off.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Meshes wind counter-clockwise in a right-handed frame; the views mirror z into
        // OpenGL's eye space, so their front faces arrive clockwise.
        State(GL_CULL_FACE, true);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        UseProgram(shadowProgram);
        SetMat4(U(shadowProgram, "uLightViewProj"), views.lightViewProj);
        for (const Batch& b : batches) {
            DrawBatch(b);
        }
    }

    /// The sky gradient where the meshes left the far plane.
    void DrawSky(const Environment& env, const CameraView& cam, const Views& views) {
        // Culling and depth writes stay off after the sky, so see-through meshes drawn later show
        // their back faces too.
        State(GL_CULL_FACE, false);
        glDepthMask(GL_FALSE);
        UseProgram(skyProgram);
        SetMat4(U(skyProgram, "uInvViewProj"), views.viewProj.Inverse());
        SetVec3(U(skyProgram, "uEye"), cam.position);
        SetRgb(U(skyProgram, "uHorizon"), env.skyHorizon);
        SetRgb(U(skyProgram, "uTop"), env.skyTop);
        // The ground is the horizon colour slightly darkened: a horizon of 0.5 in all channels
        // becomes 0.4, 0.41 and 0.4.
        Color ground{env.skyHorizon.r * 0.8f, env.skyHorizon.g * 0.82f, env.skyHorizon.b * 0.8f, 1};
        SetRgb(U(skyProgram, "uGround"), ground);
        BindVao(skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        stats->drawCalls++;
    }

    /// Into the frame's own framebuffer: the meshes lit and shadowed, then the sky in what they
    /// leave (drawn after the opaque ones at the far plane, so only uncovered pixels are shaded),
    /// then the see-through ones blended over both.
    void MeshPass(const FrameDrawList& frame, const Views& views, const std::vector<Batch>& batches,
                  GLuint target) {
        const Environment& env = frame.environment;
        const CameraView& cam = frame.camera;
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        stats->stateChanges++;
        glViewport(0, 0, frame.width, frame.height);
        // Needed for the depth clear below, as in the shadow pass.
        glDepthMask(GL_TRUE);
        glClearColor(env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        // The sky lies at the far plane, where its depth equals the cleared value of 1. The
        // default GL_LESS would reject it everywhere.
        glDepthFunc(GL_LEQUAL);
        UseProgram(meshProgram);
        GLuint mp = meshProgram;
        SetMat4(U(mp, "uViewProj"), views.viewProj);
        SetMat4(U(mp, "uLightViewProj"), views.lightViewProj);
        SetVec3(U(mp, "uLightDir"), views.lightDir);
        // Intensity is folded into the colour here, so the shader needs no uniform of its own for
        // it.
        Color lc{env.lightColor.r * env.lightIntensity, env.lightColor.g * env.lightIntensity,
                 env.lightColor.b * env.lightIntensity, 1};
        SetRgb(U(mp, "uLightColor"), lc);
        SetRgb(U(mp, "uAmbientSky"), env.ambientSky);
        SetRgb(U(mp, "uAmbientGround"), env.ambientGround);
        // Fog shares the horizon colour, so distant meshes fade into the sky instead of standing
        // out against it.
        SetRgb(U(mp, "uFogColor"), env.skyHorizon);
        glUniform2f(U(mp, "uFog"), env.fogStart, env.fogEnd);
        SetVec3(U(mp, "uEye"), cam.position);
        glUniform1f(U(mp, "uShadowTexel"), 1.0f / static_cast<float>(shadowSize));
        // Samplers take the number of a texture unit, not the name of a texture.
        glUniform1i(U(mp, "uTexture"), 0);
        glUniform1i(U(mp, "uShadow"), 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        stats->stateChanges++;
        bool skyDrawn = false;
        for (const Batch& b : batches) {
            // Batches come opaque first, so the first see-through one marks the point where the
            // sky belongs. It has to be there before anything is blended over it.
            if (b.transparent && !skyDrawn) {
                DrawSky(env, cam, views);
                skyDrawn = true;
                // DrawSky switched programs. The mesh uniforms set above are kept by their program
                // and need no second upload.
                UseProgram(meshProgram);
            }
            if (b.transparent && !blending) {
                State(GL_BLEND, true);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                // See-through surfaces are tested against depth but do not write it, so they
                // cannot hide others, or particles, drawn after them.
                glDepthMask(GL_FALSE);
                blending = true;
            }
            BindTexture0(b.sprite.empty() ? whiteTexture : Sprite(b.sprite));
            DrawBatch(b);
        }
        // Reached when nothing was see-through, including a frame with no batches at all.
        if (!skyDrawn) {
            DrawSky(env, cam, views);
            UseProgram(meshProgram);
        }
        State(GL_CULL_FACE, false);
    }

    /// Particles: additive, depth-tested, not written.
    void BillboardPass(const FrameDrawList& frame, const Views& views) {
        if (frame.billboards.empty())
            return;
        // When see-through meshes came first, blending is already on and depth writes are already
        // off.
        if (!blending) {
            State(GL_BLEND, true);
            glDepthMask(GL_FALSE);
            blending = true;
        }
        // Adding gives the same sum in whatever order, so particles need no sorting. Their alpha
        // does not weight the colour here.
        glBlendFunc(GL_ONE, GL_ONE);
        stats->stateChanges++;
        UseProgram(billboardProgram);
        SetMat4(U(billboardProgram, "uViewProj"), views.viewProj);
        // The camera's own right and up axes span the quads, which keeps them facing the viewer.
        SetVec3(U(billboardProgram, "uRight"), frame.camera.rotation * Vec3::Right());
        SetVec3(U(billboardProgram, "uUp"), frame.camera.rotation * Vec3::Up());
        std::vector<float> data;
        data.reserve(frame.billboards.size() * 8);
        for (const Billboard& b : frame.billboards)
            data.insert(data.end(), {b.position.x, b.position.y, b.position.z, b.size, b.color.r,
                                     b.color.g, b.color.b, b.color.a});
        // Replaces the instance buffer on GL_ARRAY_BUFFER, so no mesh batch may be drawn after
        // this without binding instanceVbo again. billboardVao already points at this buffer, and
        // new contents do not change that.
        glBindBuffer(GL_ARRAY_BUFFER, billboardVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                     data.data(), GL_STREAM_DRAW);
        BindVao(billboardVao);
        glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(frame.billboards.size()));
        stats->drawCalls++;
    }

    /// The UI on top, in order; labels laid out into glyph quads with `font` (left out
    /// without one); one draw per run of quads on the same texture.
    void UiPass(const FrameDrawList& frame, Font* font) {
        std::vector<UiQuad> quads;
        quads.reserve(frame.ui.size());
        for (const UiQuad& q : frame.ui) {
            // A positive textPixels marks a label; anything else is a plain or sprite quad and
            // passes through as it is.
            if (q.textPixels <= 0) {
                quads.push_back(q);
            } else if (font) {
                auto glyphs = LayoutText(*font, q.text, q.textPixels, q.x, q.y, q.width, q.height,
                                         q.alignment, q.color);
                quads.insert(quads.end(), glyphs.begin(), glyphs.end());
            }
        }
        if (quads.empty())
            return;
        // The UI covers the scene whatever its depth. ShadowPass turns the test on again in the
        // next frame.
        State(GL_DEPTH_TEST, false);
        if (!blending)
            State(GL_BLEND, true);
        // Alpha has its own factors so that the target's coverage does not drop: 0.5 over an
        // opaque pixel gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 =
        // 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        stats->stateChanges++;
        blending = true;
        UseProgram(uiProgram);
        glUniform2f(U(uiProgram, "uScreen"), static_cast<float>(frame.width),
                    static_cast<float>(frame.height));
        glUniform1i(U(uiProgram, "uTexture"), 0);
        GLint modeLoc = U(uiProgram, "uMode");
        std::vector<float> data;
        data.reserve(quads.size() * 12);
        for (const UiQuad& q : quads)
            data.insert(data.end(), {q.x, q.y, q.width, q.height, q.u0, q.v0, q.u1, q.v1, q.color.r,
                                     q.color.g, q.color.b, q.color.a});
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                     data.data(), GL_STREAM_DRAW);
        BindVao(uiVao);
        // Matches no real mode, so the first run sets the uniform whatever the last frame left in
        // it.
        int mode = -1;
        // Merges neighbours alone, since the quads' order is what puts one on top of another.
        // Textures none, none, atlas, none make three draws.
        for (size_t i = 0; i < quads.size();) {
            size_t j = i + 1;
            while (j < quads.size() && quads[j].texture == quads[i].texture)
                ++j;
            const std::string& tex = quads[i].texture;
            // 0 is a quad without a texture, 1 a sprite and 2 the font atlas.
            int m = tex.empty() ? 0 : tex == kFontAtlas ? 2 : 1;
            if (m != mode) {
                glUniform1i(modeLoc, m);
                mode = m;
                stats->stateChanges++;
            }
            BindTexture0(m == 0 ? whiteTexture : m == 2 ? FontTexture(font) : Sprite(tex));
            // Moves the attributes to the run's first quad, as PointInstances does for meshes: a
            // run starting at quad 5 reads from bytes 240, 256 and 272. uiVao and uiVbo must still
            // be bound.
            for (int a = 1; a <= 3; ++a)
                glVertexAttribPointer(
                    static_cast<GLuint>(a), 4, GL_FLOAT, GL_FALSE, 48,
                    reinterpret_cast<void*>(i * 48 + static_cast<size_t>(a - 1) * 16));
            glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(j - i));
            stats->drawCalls++;
            i = j;
        }
    }
};

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

// Needs a current context. After a failure impl_ is null and Render draws nothing.
bool GlRenderer::Init(std::string& error) {
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
#ifdef __EMSCRIPTEN__
    constexpr int kNeeded = 30;  // WebGL 2: OpenGL ES 3.0
    constexpr const char* kNeededName = "OpenGL ES 3.0";
#else
    constexpr int kNeeded = 33;
    constexpr const char* kNeededName = "OpenGL 3.3";
#endif
    // Versions compare as two digits: 3.2 gives 32 and is refused on the desktop, 4.1 gives 41 and
    // passes. A driver that does not know these queries leaves 0.
    if (major * 10 + minor < kNeeded) {
        const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        error = std::string(kNeededName) + " is needed; this driver gives " + (v ? v : "none");
        return false;
    }
    impl_ = std::make_unique<Impl>();
    impl_->stats = &stats_;
    // Copied before Impl's Init, which allocates the shadow texture at this size. A later change
    // to shadowMapSize has no effect until Init runs again.
    impl_->shadowSize = shadowMapSize;
    if (!impl_->Init(error)) {
        impl_.reset();
        return false;
    }
    return true;
}

void GlRenderer::Render(const FrameDrawList& frame, Font* font) {
    // Cleared before the checks, so a frame that is not drawn reports zeros rather than the last
    // frame's figures.
    stats_ = {};
    if (!impl_ || frame.width <= 0 || frame.height <= 0)
        return;
    Impl& g = *impl_;
    // Other code may have bound things since the last frame, so the cache starts out knowing
    // nothing.
    g.boundProgram = g.boundVao = g.boundTexture0 = ~0u;
    g.blending = false;
    Views views = g.ViewsOf(frame);
    Passes passes = g.UploadInstances(frame, views);
    // Must be read before ShadowPass binds its own framebuffer, or the scene would be drawn into
    // the shadow map.
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    g.ShadowPass(views, passes.shadow);
    g.MeshPass(frame, views, passes.colour, static_cast<GLuint>(target));
    g.BillboardPass(frame, views);
    g.UiPass(frame, font);
    // The next frame starts with blending marked as off, so GL has to agree with that by the end
    // of this one.
    if (g.blending)
        g.State(GL_BLEND, false);
    // Passes may have left depth writes off, which would make a later depth clear by the caller do
    // nothing.
    glDepthMask(GL_TRUE);
    g.BindVao(0);
}

// Reads the framebuffer bound at the time of the call. A size that is not positive returns the
// image as constructed, without touching GL.
Texture2D GlRenderer::ReadPixels(int width, int height) const {
    Texture2D out(width, height);
    if (width <= 0 || height <= 0)
        return out;
    std::vector<uint8_t> rows(out.pixels.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    size_t stride = static_cast<size_t>(width) * 4;
    // GL delivers the bottom row first, while the image starts at the top. With a height of 3,
    // output row 0 comes from row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(
            rows.begin() +
                static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - y) * stride),
            stride,
            out.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * stride));
    // Blending can leave the target's alpha below 1: a see-through mesh of alpha 0.5 over an
    // opaque pixel leaves 0.75. The picture is meant to be opaque, so alpha is overwritten.
    for (size_t i = 3; i < out.pixels.size(); i += 4)
        out.pixels[i] = 255;
    return out;
}

}  // namespace platform::render
