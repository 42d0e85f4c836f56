/*
 * Draws a frame's draw list with OpenGL in a fixed order: shadow map, opaque meshes, sky,
 * see-through meshes, particles, UI. GlRenderer::Init checks the version and has Impl build the
 * programs, vertex arrays and textures; Render then sorts the items, packs them into one instance
 * buffer and draws them as instanced batches. Impl owns the GL objects and remembers the bound
 * program, vertex array and texture, so its helpers can skip repeated binds and count the real
 * ones. Init has to succeed before Render draws anything, and the GL context must be current
 * throughout.
 */
#include "platform/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/assets/sprites.h"
#include "platform/core/log.h"
#include "platform/render/font.h"
#include "platform/render/meshes.h"
#include "platform/render/shaders.h"

namespace platform::render {

namespace {

// One instance as the shaders read it: the matrix in bytes 0 to 63, colour at 64 and params at 80,
// 96 bytes in all. The layout has to stay in step with PointInstances and with locations 3 to 8 of
// the mesh shaders.
struct MeshInstance {
    float model[16];
    float color[4];
    float params[4];  // emission, capsule stretch, textured, unused
};

// The vertex array records the attribute layout and the index buffer, so binding it is enough to
// draw. Indices are 32-bit, as the draw calls pass GL_UNSIGNED_INT.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

// Cuts a driver log to one line for an error message. Without a newline, find gives npos and
// substr keeps the whole string. Trailing spaces and carriage returns are dropped.
std::string FirstLine(const std::string& s) {
    auto end = s.find('\n');
    std::string line = s.substr(0, end);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

// On failure the shader object is already deleted and `shader` is 0, so the caller has nothing to
// release for this stage.
bool Compile(GLenum type, const char* source, GLuint& shader, std::string& log) {
    shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[1024] = {};
        glGetShaderInfoLog(shader, sizeof buf, nullptr, buf);
        log = FirstLine(buf);
        glDeleteShader(shader);
        shader = 0;
    }
    return ok != 0;
}

}  // namespace

// Compiles both stages and links them. `program` is written only on success and `error` only on
// failure; each failing path deletes the objects made up to that point.
bool CompileProgram(const char* name, const char* vertex, const char* fragment, unsigned& program,
                    std::string& error) {
    GLuint vs = 0, fs = 0;
    std::string log;
    if (!Compile(GL_VERTEX_SHADER, vertex, vs, log)) {
        error = std::string("the ") + name + " vertex shader does not compile: " + log;
        return false;
    }
    if (!Compile(GL_FRAGMENT_SHADER, fragment, fs, log)) {
        glDeleteShader(vs);
        error = std::string("the ") + name + " fragment shader does not compile: " + log;
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it: GL frees it together with the program, so nobody
    // has to keep the two names.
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

// Owns the GL objects. The names start at 0, which lets the destructor run after an Init that
// stopped halfway.
struct GlRenderer::Impl {
    RenderStats* stats = nullptr;
    GLuint meshProgram = 0, shadowProgram = 0, skyProgram = 0, billboardProgram = 0, uiProgram = 0;
    GpuMesh meshes[kMeshKinds];
    GLuint instanceVbo = 0;
    GLuint skyVao = 0;
    GLuint quadVbo = 0, billboardVao = 0, billboardVbo = 0, uiVao = 0, uiVbo = 0;
    GLuint shadowFbo = 0, shadowTexture = 0;
    // Side of the square shadow map in texels. GlRenderer::Init overwrites it before Impl::Init
    // allocates the texture; the viewport and the texel size in Render must use the same value.
    int shadowSize = 1024;
    GLuint whiteTexture = 0, fontTexture = 0;
    // Together with fontOwner this says which atlas contents fontTexture holds; no owner means
    // that nothing has been uploaded yet.
    int fontVersion = -1;
    const Font* fontOwner = nullptr;
    std::unordered_map<std::string, GLuint> sprites;  // 0: could not load (logged once)
    // State already set, so repeated calls cost nothing and the count shows real changes.
    GLuint boundProgram = ~0u, boundVao = ~0u, boundTexture0 = ~0u;

    // Needs the context that made the objects to be current. GL ignores the name 0 in these delete
    // calls, so objects that were never made do no harm.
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

    // Binds only on a change. A program bound directly with glUseProgram would leave boundProgram
    // stale, and a later call here could then skip a bind that is needed.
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
    // Unlike the bind helpers, this keeps no record: the GL call is made and counted even if the
    // capability already has that value.
    void State(GLenum cap, bool on) {
        on ? glEnable(cap) : glDisable(cap);
        stats->stateChanges++;
    }

    // Looks the location up by name at each call. A uniform the linker removed gives -1, which the
    // glUniform calls ignore.
    GLint U(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

    // Builds what lives as long as the renderer. On failure it returns at once and leaves what was
    // made to the destructor, which GlRenderer::Init triggers by dropping the Impl.
    bool Init(std::string& error) {
        using namespace shaders;
        if (!CompileProgram("mesh", kMeshVertex, kMeshFragment, meshProgram, error) ||
            !CompileProgram("shadow", kShadowVertex, kShadowFragment, shadowProgram, error) ||
            !CompileProgram("sky", kSkyVertex, kSkyFragment, skyProgram, error) ||
            !CompileProgram("billboard", kBillboardVertex, kBillboardFragment, billboardProgram,
                            error) ||
            !CompileProgram("UI", kUiVertex, kUiFragment, uiProgram, error))
            return false;

        // One buffer serves the instances of all mesh kinds. It stays empty until Render fills it,
        // but it must exist before the loop ties the vertex arrays to it.
        glGenBuffers(1, &instanceVbo);
        for (int k = 0; k < kMeshKinds; ++k) {
            // The loop index doubles as the MeshKind value, and Render indexes `meshes` by the
            // same cast.
            MeshData data = BuildMesh(static_cast<MeshKind>(k));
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
            // The index buffer binding is part of the vertex array, so this has to happen while
            // m.vao is bound.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                         data.indices.data(), GL_STATIC_DRAW);
            m.indexCount = static_cast<GLsizei>(data.indices.size());
            // glVertexAttribPointer captures the buffer bound to GL_ARRAY_BUFFER at the time of
            // the call, so the switch from the mesh's vertices to the instances has to come before
            // PointInstances.
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            // Locations 3 to 8: four for the matrix columns, one for colour, one for params.
            // Divisor 1 makes them advance once per instance instead of once per vertex.
            for (int i = 0; i < 6; ++i) {
                glEnableVertexAttribArray(static_cast<GLuint>(3 + i));
                glVertexAttribDivisor(static_cast<GLuint>(3 + i), 1);
            }
            PointInstances(0);
        }
        // Stays without attributes, as the sky shader makes its corners from gl_VertexID; a core
        // profile still wants a vertex array bound for the draw.
        glGenVertexArrays(1, &skyVao);

        // Two quads share one buffer: a centred one for billboards in the first 32 bytes, then a 0
        // to 1 one for the UI. Both go around the edge in order, as GL_TRIANGLE_FAN needs.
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
        // An instance is two vec4, position with size and then colour, so the stride is 32 bytes.
        // Render fills the buffer in the same order.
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
        // The offset skips the centred quad, so the UI reads the corners from 0 to 1.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<void*>(sizeof corners));
        glGenBuffers(1, &uiVbo);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        // An instance is three vec4, rectangle, texture coordinates and colour: 48 bytes, at
        // offsets 0, 16 and 32.
        for (int i = 0; i < 3; ++i) {
            glEnableVertexAttribArray(static_cast<GLuint>(1 + i));
            glVertexAttribPointer(static_cast<GLuint>(1 + i), 4, GL_FLOAT, GL_FALSE, 48,
                                  reinterpret_cast<void*>(static_cast<uintptr_t>(i * 16)));
            glVertexAttribDivisor(static_cast<GLuint>(1 + i), 1);
        }
        glBindVertexArray(0);

        glGenTextures(1, &shadowTexture);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0,
                     GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        // With the comparison mode below, linear filtering blends the results of four depth
        // comparisons rather than the depths, which softens the shadow's edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Needed by the sampler2DShadow in the mesh shader. With GL_LEQUAL a lookup gives 1, lit,
        // when the point is no farther from the light than the stored depth.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        GLint fbo = 0;
        // The caller's framebuffer is remembered and bound again below, since it need not be 0.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture,
                               0);
        // The framebuffer has depth only; without these two calls it would name a colour buffer
        // that is not attached.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        // Asked while shadowFbo is still bound, because the check looks at the current
        // framebuffer.
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(fbo));
        if (!complete) {
            error = "the shadow map framebuffer is not complete";
            return false;
        }

        const uint8_t white[4] = {255, 255, 255, 255};
        whiteTexture = MakeTexture(1, 1, GL_RGBA, white);
        // Only the name is made here; FontTexture gives it storage when a font is first used.
        glGenTextures(1, &fontTexture);
        glBindTexture(GL_TEXTURE_2D, 0);
        // On an error the assignment yields the message just stored, which is not empty, so
        // empty() is false and Init returns false with `error` set.
        return glGetError() == GL_NO_ERROR ||
               (error = "OpenGL reported an error at start-up").empty();
    }

    /// Points the bound VAO's instance attributes at `first` instance of the instance buffer.
    void PointInstances(size_t first) {
        // The batch's start is set by moving the pointers, as OpenGL 3.3 has no draw call that
        // takes a base instance. For first = 2 the base is 192, so location 5, the third matrix
        // column, starts at 192 + 32 = 224. The instance buffer must be bound to GL_ARRAY_BUFFER.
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

    // Makes an 8-bit texture, one channel for GL_RED and four otherwise. The caller owns the name.
    GLuint MakeTexture(int w, int h, GLenum format, const void* pixels) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        // Rows come without padding; the default alignment of 4 would misread a one-channel image
        // whose width is not a multiple of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RED ? GL_R8 : GL_RGBA8, w, h, 0, format,
                     GL_UNSIGNED_BYTE, pixels);
        // There are no mipmaps, and GL's default minifying filter asks for them, so the texture
        // would be incomplete without this line.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The bind above went around BindTexture0, so its record is cleared and the next call
        // there binds again.
        boundTexture0 = ~0u;
        return t;
    }

    /// The sprite's texture, loaded on first use; the white texture when it cannot be read.
    GLuint Sprite(const std::string& path) {
        // A failed load is stored as 0, so a bad path is neither read nor logged again in later
        // frames. Entries stay until the Impl goes, so a file that changes on disk is not picked
        // up.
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
            it = sprites.emplace(path, t).first;
        }
        return it->second ? it->second : whiteTexture;
    }

    // Brings the GL copy of the glyph atlas up to date and returns it. The whole atlas is sent
    // again when its version changes; otherwise the call costs two comparisons.
    GLuint FontTexture(const Font* font) {
        if (!font)
            return whiteTexture;
        if (font != fontOwner || font->atlasVersion() != fontVersion) {
            glBindTexture(GL_TEXTURE_2D, fontTexture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // Another font gets fresh storage and filters; the same font with a newer atlas only
            // overwrites the pixels, since the size is fixed.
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
};

GlRenderer::GlRenderer() = default;
// Defined here rather than in the header because destroying the owned Impl needs its complete
// type.
GlRenderer::~GlRenderer() = default;

// Leaves impl_ empty on failure, in which case Render clears the stats and draws nothing.
bool GlRenderer::Init(std::string& error) {
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // 3.2 gives 32 and is refused, 4.0 gives 40 and passes. A driver too old to know these queries
    // leaves both at 0 and is refused as well.
    if (major * 10 + minor < 33) {
        const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        error = std::string("OpenGL 3.3 is needed; this driver gives ") + (v ? v : "none");
        return false;
    }
    impl_ = std::make_unique<Impl>();
    // Has to be set before any bind helper runs, since they count through this pointer.
    impl_->stats = &stats_;
    // Read once, here: a later change of shadowMapSize has no effect until the next Init.
    impl_->shadowSize = shadowMapSize;
    if (!impl_->Init(error)) {
        impl_.reset();
        return false;
    }
    return true;
}

namespace {

// A run of sorted instances, first up to first + count, that share mesh, sprite and transparency
// and so fit in one draw call.
struct Batch {
    MeshKind mesh;
    std::string sprite;
    bool transparent;
    size_t first, count;
};

// GL_FALSE means no transpose: the matrix is stored column by column, with the translation in
// elements 12 to 14.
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

// Draws into the framebuffer bound at the call and binds it again after the shadow pass. The early
// return also keeps a zero height out of the aspect ratio.
void GlRenderer::Render(const FrameDrawList& frame, const Font* font) {
    stats_ = {};
    if (!impl_ || frame.width <= 0 || frame.height <= 0)
        return;
    Impl& g = *impl_;
    // Other code may have changed the bindings since the last frame, so nothing is assumed. The
    // marker is not 0, so that a request to bind 0 also goes through.
    g.boundProgram = g.boundVao = g.boundTexture0 = ~0u;
    const Environment& env = frame.environment;
    const CameraView& cam = frame.camera;
    float aspect = static_cast<float>(frame.width) / static_cast<float>(frame.height);
    Mat4 view = Mat4::View(cam.position, cam.rotation);
    Mat4 proj = Mat4::Perspective(cam.fieldOfView, aspect, cam.nearPlane, cam.farPlane);
    Mat4 viewProj = proj * view;

    // The shadow map covers a square around a point ahead of the camera.
    Vec3 lightDir = env.lightDirection.Normalized();
    Vec3 forward = cam.rotation * Vec3::Forward();
    Vec3 focus = cam.position + forward * (env.shadowExtent * 0.7f);
    // LookRotation needs an up vector that is not parallel to the direction, so a nearly vertical
    // light takes the forward axis instead.
    Vec3 up = std::abs(lightDir.y) > 0.99f ? Vec3::Forward() : Vec3::Up();
    Quat lightRot = Quat::LookRotation(lightDir, up);
    float ext = env.shadowExtent;
    // Whole texels of light space, so the shadow's edges do not crawl as the camera moves.
    float texel = 2 * ext / static_cast<float>(g.shadowSize);
    // Into light space, where x and y run along the map's axes, then rounded and turned back. With
    // an extent of 25 and 1024 texels a texel is about 0.0488, so x = 3.07 becomes 63 texels,
    // about 3.076. Moving along z does not shift the texels, so z stays as it is.
    Vec3 f = lightRot.Conjugate() * focus;
    f = {std::round(f.x / texel) * texel, std::round(f.y / texel) * texel, f.z};
    focus = lightRot * f;
    // The light's eye sits 80 units before the focus, so the range from 1 to 160 takes in casters
    // up to 79 units towards the light and receivers up to 80 beyond.
    Mat4 lightViewProj = Mat4::Ortho(-ext, ext, -ext, ext, 1.0f, 160.0f) *
                         Mat4::View(focus - lightDir * 80.0f, lightRot);

    // Instances grouped into batches: opaque first, then see-through ones.
    std::vector<size_t> order(frame.items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Within a batch, near to far, so that the depth test spares hidden pixels their shading
    // (see-through ones far to near, so they blend over what is behind them).
    std::vector<float> depth(frame.items.size());
    for (size_t i = 0; i < depth.size(); ++i) {
        const auto& m = frame.items[i].transform.m;
        // Squared distance sorts the same as distance and saves the root. Items 2 and 5 away get 4
        // and 25 when opaque, so the nearer leads; see-through they get -4 and -25, so the farther
        // leads.
        float d = (Vec3{m[12], m[13], m[14]} - cam.position).LengthSquared();
        depth[i] = frame.items[i].material.color.a < 0.999f ? -d : d;
    }
    auto key = [&](size_t i) {
        const DrawItem& d = frame.items[i];
        // false sorts before true, which puts the opaque items first. Depth comes last, so it
        // orders only items of equal mesh and sprite. make_tuple turns the cref into a plain
        // reference, so comparing copies no strings.
        return std::make_tuple(d.material.color.a < 0.999f, static_cast<int>(d.mesh),
                               std::cref(d.material.sprite), depth[i]);
    };
    // Stable, so items with equal keys keep the order of the draw list and do not swap from frame
    // to frame.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return key(a) < key(b); });
    std::vector<MeshInstance> instances(order.size());
    std::vector<Batch> batches;
    // Runs parallel to `instances`, so it is indexed by sorted position and not by the item's
    // place in the frame.
    std::vector<char> casts(order.size());
    for (size_t k = 0; k < order.size(); ++k) {
        const DrawItem& d = frame.items[order[k]];
        MeshInstance& in = instances[k];
        std::copy(d.transform.m.begin(), d.transform.m.end(), in.model);
        const Color& c = d.material.color;
        in.color[0] = c.r;
        in.color[1] = c.g;
        in.color[2] = c.b;
        in.color[3] = c.a;
        in.params[0] = d.material.emission;
        // The shaders stretch whatever mesh has a value here, so other kinds get 0 whatever their
        // item says.
        in.params[1] = d.mesh == MeshKind::Capsule ? d.stretch : 0.0f;
        in.params[2] = d.material.sprite.empty() ? 0.0f : 1.0f;
        in.params[3] = 0;
        // Items that glow at 0.5 or more throw no shadow.
        casts[k] = d.material.castShadows && d.material.emission < 0.5f;
        bool transparent = c.a < 0.999f;
        // Equal items are neighbours after the sort, so comparing with the last batch is enough.
        // Two items of one mesh and then one of another give the batches (first 0, count 2) and
        // (first 2, count 1).
        if (batches.empty() || batches.back().mesh != d.mesh ||
            batches.back().sprite != d.material.sprite || batches.back().transparent != transparent)
            batches.push_back({d.mesh, d.material.sprite, transparent, k, 0});
        batches.back().count++;
    }
    stats_.instances = static_cast<int>(instances.size());
    // Sent once for both passes. The buffer has to stay bound to GL_ARRAY_BUFFER through them,
    // because PointInstances ties the attributes to whatever is bound there.
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
                 instances.data(), GL_STREAM_DRAW);

    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);

    // 1. Shadow map: casters' depth from the light. Only opaque casters; runs of
    //    non-casters inside a batch are skipped by splitting the batch.
    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
    stats_.stateChanges++;
    glViewport(0, 0, g.shadowSize, g.shadowSize);
    g.State(GL_DEPTH_TEST, true);
    // glClear obeys the depth mask, so writing has to be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Meshes wind counter-clockwise in a right-handed frame; the views mirror z into OpenGL's
    // eye space, so their front faces arrive clockwise.
    g.State(GL_CULL_FACE, true);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    g.UseProgram(g.shadowProgram);
    SetMat4(g.U(g.shadowProgram, "uLightViewProj"), lightViewProj);
    for (const Batch& b : batches) {
        if (b.transparent)
            continue;
        size_t i = b.first, end = b.first + b.count;
        // With casts of 1, 1, 0, 1 in a batch that starts at 4, this draws instances 4 and 5,
        // skips 6 and draws 7. If the rest of the batch casts nothing, i and run both reach the
        // end and nothing is drawn.
        while (i < end) {
            while (i < end && !casts[i])
                ++i;
            size_t run = i;
            while (run < end && casts[run])
                ++run;
            if (run > i) {
                g.BindVao(g.meshes[static_cast<int>(b.mesh)].vao);
                g.PointInstances(i);
                stats_.stateChanges++;
                glDrawElementsInstanced(GL_TRIANGLES, g.meshes[static_cast<int>(b.mesh)].indexCount,
                                        GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(run - i));
                stats_.drawCalls++;
            }
            i = run;
        }
    }

    // 2. The frame's own framebuffer; the sky fills what the meshes leave (drawn after them
    //    at the far plane, so only uncovered pixels are shaded).
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    stats_.stateChanges++;
    glViewport(0, 0, frame.width, frame.height);
    glDepthMask(GL_TRUE);
    glClearColor(env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // 3. Meshes, lit and shadowed.
    glDepthFunc(GL_LEQUAL);
    g.UseProgram(g.meshProgram);
    GLuint mp = g.meshProgram;
    SetMat4(g.U(mp, "uViewProj"), viewProj);
    SetMat4(g.U(mp, "uLightViewProj"), lightViewProj);
    SetVec3(g.U(mp, "uLightDir"), lightDir);
    Color lc{env.lightColor.r * env.lightIntensity, env.lightColor.g * env.lightIntensity,
             env.lightColor.b * env.lightIntensity, 1};
    SetRgb(g.U(mp, "uLightColor"), lc);
    SetRgb(g.U(mp, "uAmbientSky"), env.ambientSky);
    SetRgb(g.U(mp, "uAmbientGround"), env.ambientGround);
    // Fog fades to the horizon colour, the same one the sky uses, so distant meshes melt into it.
    SetRgb(g.U(mp, "uFogColor"), env.skyHorizon);
    glUniform2f(g.U(mp, "uFog"), env.fogStart, env.fogEnd);
    SetVec3(g.U(mp, "uEye"), cam.position);
    glUniform1f(g.U(mp, "uShadowTexel"), 1.0f / static_cast<float>(g.shadowSize));
    glUniform1i(g.U(mp, "uTexture"), 0);
    glUniform1i(g.U(mp, "uShadow"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, g.shadowTexture);
    stats_.stateChanges++;
    bool blending = false;
    bool skyDrawn = false;
    // Runs once a frame, before the first see-through batch or after the last opaque one. It goes
    // back to the mesh program for batches that follow, but leaves culling and depth writes off.
    auto drawSky = [&] {
        // The sky's triangle winds counter-clockwise, which counts as the back here, so culling
        // would remove it.
        g.State(GL_CULL_FACE, false);
        glDepthMask(GL_FALSE);
        g.UseProgram(g.skyProgram);
        SetMat4(g.U(g.skyProgram, "uInvViewProj"), viewProj.Inverse());
        SetVec3(g.U(g.skyProgram, "uEye"), cam.position);
        SetRgb(g.U(g.skyProgram, "uHorizon"), env.skyHorizon);
        SetRgb(g.U(g.skyProgram, "uTop"), env.skyTop);
        Color ground{env.skyHorizon.r * 0.8f, env.skyHorizon.g * 0.82f, env.skyHorizon.b * 0.8f, 1};
        SetRgb(g.U(g.skyProgram, "uGround"), ground);
        g.BindVao(g.skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        stats_.drawCalls++;
        skyDrawn = true;
        g.UseProgram(g.meshProgram);
    };
    for (const Batch& b : batches) {
        // See-through surfaces blend with what is already in the framebuffer, so the sky has to be
        // there first.
        if (b.transparent && !skyDrawn)
            drawSky();
        if (b.transparent && !blending) {
            g.State(GL_BLEND, true);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Without depth writes a see-through surface does not hide another one drawn after it.
            glDepthMask(GL_FALSE);
            blending = true;
        }
        g.BindTexture0(b.sprite.empty() ? g.whiteTexture : g.Sprite(b.sprite));
        g.BindVao(g.meshes[static_cast<int>(b.mesh)].vao);
        g.PointInstances(b.first);
        stats_.stateChanges++;
        glDrawElementsInstanced(GL_TRIANGLES, g.meshes[static_cast<int>(b.mesh)].indexCount,
                                GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
        stats_.drawCalls++;
    }

    // Reached without a sky when the frame has no see-through batch, including a frame with no
    // items at all.
    if (!skyDrawn)
        drawSky();
    g.State(GL_CULL_FACE, false);

    // 4. Particles: additive, depth-tested, not written.
    if (!frame.billboards.empty()) {
        if (!blending) {
            g.State(GL_BLEND, true);
            glDepthMask(GL_FALSE);
            blending = true;
        }
        // The shader has already multiplied by alpha, so both factors are one. Sums do not depend
        // on order, which is why the particles are not sorted.
        glBlendFunc(GL_ONE, GL_ONE);
        stats_.stateChanges++;
        g.UseProgram(g.billboardProgram);
        SetMat4(g.U(g.billboardProgram, "uViewProj"), viewProj);
        // The camera's own axes in world space, along which the shader spreads each quad.
        SetVec3(g.U(g.billboardProgram, "uRight"), cam.rotation * Vec3::Right());
        SetVec3(g.U(g.billboardProgram, "uUp"), cam.rotation * Vec3::Up());
        std::vector<float> data;
        // Eight floats per particle, matching the 32-byte stride set in Init.
        data.reserve(frame.billboards.size() * 8);
        for (const Billboard& b : frame.billboards)
            data.insert(data.end(), {b.position.x, b.position.y, b.position.z, b.size, b.color.r,
                                     b.color.g, b.color.b, b.color.a});
        glBindBuffer(GL_ARRAY_BUFFER, g.billboardVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                     data.data(), GL_STREAM_DRAW);
        g.BindVao(g.billboardVao);
        glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(frame.billboards.size()));
        stats_.drawCalls++;
    }

    // 5. UI on top, in order; one draw per run of quads on the same texture.
    if (!frame.ui.empty()) {
        g.State(GL_DEPTH_TEST, false);
        if (!blending)
            g.State(GL_BLEND, true);
        // Alpha gets its own factors so that an opaque target stays opaque: a quad of alpha 0.5
        // over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        stats_.stateChanges++;
        blending = true;
        g.UseProgram(g.uiProgram);
        glUniform2f(g.U(g.uiProgram, "uScreen"), static_cast<float>(frame.width),
                    static_cast<float>(frame.height));
        glUniform1i(g.U(g.uiProgram, "uTexture"), 0);
        GLint modeLoc = g.U(g.uiProgram, "uMode");
        std::vector<float> data;
        data.reserve(frame.ui.size() * 12);
        for (const UiQuad& q : frame.ui)
            data.insert(data.end(), {q.x, q.y, q.width, q.height, q.u0, q.v0, q.u1, q.v1, q.color.r,
                                     q.color.g, q.color.b, q.color.a});
        glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                     data.data(), GL_STREAM_DRAW);
        g.BindVao(g.uiVao);
        // Matches none of the modes, so the first run sets the uniform.
        int mode = -1;
        // Only neighbours are joined, because later quads must cover earlier ones. Textures A, A,
        // B, A take three draws, not two.
        for (size_t i = 0; i < frame.ui.size();) {
            size_t j = i + 1;
            while (j < frame.ui.size() && frame.ui[j].texture == frame.ui[i].texture)
                ++j;
            const std::string& tex = frame.ui[i].texture;
            // 0 is a flat colour, 2 the glyph atlas and 1 a sprite, the values kUiFragment tests
            // for.
            int m = tex.empty() ? 0 : tex == kFontAtlas ? 2 : 1;
            if (m != mode) {
                glUniform1i(modeLoc, m);
                mode = m;
                stats_.stateChanges++;
            }
            g.BindTexture0(m == 0 ? g.whiteTexture : m == 2 ? g.FontTexture(font) : g.Sprite(tex));
            // Moves the three attributes to the run's first quad, as PointInstances does for
            // meshes: for i = 2 the colour starts at 96 + 32 = 128. This relies on uiVbo still
            // being bound.
            for (int a = 1; a <= 3; ++a)
                glVertexAttribPointer(
                    static_cast<GLuint>(a), 4, GL_FLOAT, GL_FALSE, 48,
                    reinterpret_cast<void*>(i * 48 + static_cast<size_t>(a - 1) * 16));
            glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(j - i));
            stats_.drawCalls++;
            i = j;
        }
    }
    // Puts blending, depth writes and the vertex array back, so the next frame's opaque passes and
    // other GL code do not inherit them.
    if (blending)
        g.State(GL_BLEND, false);
    glDepthMask(GL_TRUE);
    g.BindVao(0);
}

// Reads the bottom-left width by height pixels of the framebuffer bound for reading and returns
// them top row first. A size of zero or less reads nothing.
Texture2D GlRenderer::ReadPixels(int width, int height) const {
    Texture2D out(width, height);
    if (width <= 0 || height <= 0)
        return out;
    std::vector<uint8_t> rows(out.pixels.size());
    // Rows are packed without gaps, which the stride below counts on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    size_t stride = static_cast<size_t>(width) * 4;
    // GL delivers the bottom row first, so the rows are copied in reverse: with a height of 3,
    // output row 0 comes from row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(
            rows.begin() +
                static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - y) * stride),
            stride,
            out.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * stride));
    // Blending can leave any alpha in the framebuffer; the picture is returned fully opaque.
    for (size_t i = 3; i < out.pixels.size(); i += 4)
        out.pixels[i] = 255;
    return out;
}

}  // namespace platform::render
