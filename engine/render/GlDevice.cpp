/*
 * Draws meshes, lines and rectangles through OpenGL and reads pictures back. Programs, textures
 * and meshes get their GL objects at first use, kept by file name or object id, and version
 * numbers tell when data must be uploaded again. BeginFrame picks the window or an offscreen
 * buffer as the screen, and Present copies the offscreen one to the window. Preparing a resource
 * can change GL's bindings, so each draw prepares its target, binds it and applies the viewport
 * again from _target and _viewport. A current GL context is needed throughout, destruction
 * included.
 */
#include "engine/render/GlDevice.h"

#include <fmt/format.h>
#include <cstdlib>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <iterator>
#include <stdexcept>
#include "GlApi.h"

#include "engine/core/Log.h"
#include "engine/platform/AssetFolder.h"
#include "engine/platform/RegularFile.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PropertyBlock.h"
#include "engine/render/Texture.h"

namespace Engine {

namespace {
// Programs the device draws with itself, loaded in addition to those that Shader lists.
const char* const InternalPrograms[] = {"ui_rect"};

std::string ReadFile(const std::filesystem::path& path) {
    FileText read = ReadWholeFile(path);
    if (!read) throw std::runtime_error(fmt::format("Missing shader file {}", path.string()));
    return std::move(read.text);
}

unsigned Compile(GLenum stage, std::string_view prelude, const std::string& source,
                 const std::filesystem::path& file) {
    const unsigned shader = glCreateShader(stage);
    // The prelude goes ahead of the file's text as a string of its own. Its length is passed
    // because a string_view need not end in a zero.
    const char* texts[] = {prelude.data(), source.c_str()};
    const GLint lengths[] = {static_cast<GLint>(prelude.size()), static_cast<GLint>(source.size())};
    glShaderSource(shader, 2, texts, lengths);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one byte, so there is a buffer even when the driver reports no log.
        std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        // The caller never receives the id once this throws, so the shader is deleted here.
        glDeleteShader(shader);
        Log::Error(fmt::format("Shader {} failed to compile: {}", file.string(), log.c_str()));
        throw std::runtime_error(fmt::format("Shader {} failed to compile", file.string()));
    }
    return shader;
}

// One vertex as it lies in a mesh's buffer: 12 floats, 48 bytes, with the normal at byte 12, the
// uv at 24 and the colour at 32. Prepare fills it by position in a braced list, so reordering the
// fields means reordering that list too.
struct Interleaved {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
};
}  // namespace

// A linked program with the uniform locations looked up so far.
struct GlDevice::Program {
    unsigned id = 0;
    std::unordered_map<std::string, int> locations;
    int Location(const std::string& name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        // A name the program doesn't use gives -1, which is stored as well. GL ignores uniform
        // calls on location -1, so a shader may leave out any uniform the draw methods set.
        const int loc = glGetUniformLocation(id, name.c_str());
        locations.emplace(name, loc);
        return loc;
    }
};

std::filesystem::path GlDevice::DefaultShaderFolder() {
    return AssetFolder::Root() / "shaders";
}

GlDevice::GlDevice(std::filesystem::path shaderFolder, GlDialect dialect)
    : _folder(std::move(shaderFolder)), _dialect(dialect) {
    // Every shader known now is compiled here, so that a missing or broken file shows at once;
    // one registered later is compiled at its first draw.
    for (const std::string& name : Shader::FileNames()) LoadProgram(name);
    for (const char* name : InternalPrograms) LoadProgram(name);
    // One white texel, bound by BindTexture wherever a draw has no usable texture.
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenVertexArrays(1, &_dynamicVao);
    glGenBuffers(1, &_dynamicVbo);
    glBindVertexArray(_dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, _dynamicVbo);
    glEnableVertexAttribArray(0);
    // The layout DrawLines and DrawRects share: five floats, 20 bytes a vertex, with the position
    // at byte 0 and the uv at 12. Slots 1 and 3 have no array here, so a shader reading them gets
    // GL's constant attribute value.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(float) * 5, nullptr);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(float) * 5,
                          reinterpret_cast<void*>(sizeof(float) * 3));
    glBindVertexArray(0);
    // Triangles that run clockwise on the screen are front faces, which decides what DrawMesh
    // culls.
    glFrontFace(GL_CW);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Rows are tightly packed. With GL's default alignment of 4, an R8 texture 5 texels wide would
    // be read as 8 bytes a row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

GlDevice::~GlDevice() {
    for (auto& [id, t] : _textures) {
        // Only render textures have a framebuffer, and only those with depth bits a depth buffer.
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
        glDeleteTextures(1, &t.texture);
    }
    for (auto& [id, m] : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        if (m.edges) glDeleteBuffers(1, &m.edges);
    }
    for (auto& [name, p] : _programs) glDeleteProgram(p->id);
    if (_screenFbo) glDeleteFramebuffers(1, &_screenFbo);
    if (_screenColor) glDeleteTextures(1, &_screenColor);
    if (_screenDepth) glDeleteRenderbuffers(1, &_screenDepth);
    glDeleteTextures(1, &_white);
    glDeleteVertexArrays(1, &_dynamicVao);
    glDeleteBuffers(1, &_dynamicVbo);
}

std::string GlDevice::Description() const {
    // glGetString returns null on failure, hence the question marks.
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return fmt::format("OpenGL {} on {}", v ? v : "?", r ? r : "?");
}

// Finds the program by file name or builds it from the .vert and .frag files of that name. It
// throws when a file is missing, fails to compile or fails to link.
GlDevice::Program& GlDevice::LoadProgram(const std::string& file) {
    auto it = _programs.find(file);
    if (it != _programs.end()) return *it->second;
    const auto vertPath = _folder / (file + ".vert"), fragPath = _folder / (file + ".frag");
    // Both files are read before any GL object is made, so a missing one leaves nothing to clean
    // up.
    const std::string vertSource = ReadFile(vertPath), fragSource = ReadFile(fragPath);
    const unsigned vert = Compile(GL_VERTEX_SHADER, _dialect.shaderPrelude, vertSource, vertPath);
    unsigned frag = 0;
    try {
        frag = Compile(GL_FRAGMENT_SHADER, _dialect.shaderPrelude, fragSource, fragPath);
    } catch (...) {
        // The fragment stage failed, so the vertex shader that did compile has to go before the
        // exception travels on.
        glDeleteShader(vert);
        throw;
    }
    auto program = std::make_unique<Program>();
    program->id = glCreateProgram();
    glAttachShader(program->id, vert);
    glAttachShader(program->id, frag);
    // Slots must be fixed before linking to take effect. They match the numbers used in the vertex
    // arrays, so one vertex array fits every program.
    glBindAttribLocation(program->id, 0, "a_Position");
    glBindAttribLocation(program->id, 1, "a_Normal");
    glBindAttribLocation(program->id, 2, "a_UV");
    glBindAttribLocation(program->id, 3, "a_Color");
    glLinkProgram(program->id);
    // GL keeps a deleted shader alive while it is attached, so the program still has both stages.
    glDeleteShader(vert);
    glDeleteShader(frag);
    GLint ok = 0;
    glGetProgramiv(program->id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program->id, sizeof log, nullptr, log);
        Log::Error(fmt::format("Shader {} failed to link: {}", (_folder / file).string(), log));
        glDeleteProgram(program->id);
        throw std::runtime_error(fmt::format("Shader {} failed to link", (_folder / file).string()));
    }
    // Only a program that linked is stored; after a failure the next request tries again.
    return *_programs.emplace(file, std::move(program)).first->second;
}

void GlDevice::BeginFrame(Vector2Int screenSize) {
    // A zero size is raised to 1x1, since the attachments need storage to be drawn into.
    screenSize = glm::max(screenSize, Vector2Int(1));
    _screenSize = screenSize;
    // Drawing straight into the window needs an exact match of sizes; any other size goes through
    // the offscreen buffer.
    _inWindow = screenSize == _window;
    // The storage is remade only when the size changes. Frames drawn into the window leave it
    // alone, so it can be used again later.
    if (!_inWindow && (screenSize != _screenFboSize || !_screenFbo)) {
        if (!_screenFbo) {
            glGenFramebuffers(1, &_screenFbo);
            glGenTextures(1, &_screenColor);
            glGenRenderbuffers(1, &_screenDepth);
        }
        _screenFboSize = screenSize;
        glBindTexture(GL_TEXTURE_2D, _screenColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, screenSize.x, screenSize.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindRenderbuffer(GL_RENDERBUFFER, _screenDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, screenSize.x, screenSize.y);
        glBindFramebuffer(GL_FRAMEBUFFER, _screenFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _screenColor, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _screenDepth);
    }
    // Each frame starts on the whole screen, whatever target or viewport the last one ended with.
    SetRenderTarget(nullptr);
}

// Only notes the window's size; BeginFrame compares it with the screen's, so the call has to come
// before the frame it is meant for.
void GlDevice::DrawScreenIntoWindow(Vector2Int drawable) {
    _window = drawable;
}

// Leaves _target and _viewport alone, so the next draw returns to them.
void GlDevice::BindScreen() {
    glBindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(nullptr));
    glViewport(0, 0, _screenSize.x, _screenSize.y);
}

void GlDevice::Present(Vector2Int drawable) {
    // A screen drawn into the window is there already.
    if (_inWindow || !_screenFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _screenFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor also clips blits. ApplyViewport leaves it on, so without this only the last
    // viewport's area would reach the window.
    glDisable(GL_SCISSOR_TEST);
    // Equal sizes copy pixel for pixel; a 640x360 screen in a 1280x720 window is smoothed as it is
    // stretched.
    glBlitFramebuffer(0, 0, _screenSize.x, _screenSize.y, 0, 0, drawable.x, drawable.y, GL_COLOR_BUFFER_BIT,
                      drawable == _screenSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, _screenFbo);
}

// Returns the texture's GL record, creating it at first use and uploading changed texels. The
// texture is left bound on the active unit, so callers choose the unit first.
GlDevice::GpuTexture& GlDevice::Prepare(const Texture& texture) {
    GpuTexture& t = _textures[texture.Id()];
    const bool r8 = texture.Format() == TextureFormat::R8;
    const GLenum internal = r8 ? GL_R8 : GL_RGBA8, format = r8 ? GL_RED : GL_RGBA;
    const GLint filter = texture.Filter() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // Storage is allocated once, at the size and format the texture has at its first use.
    if (!t.texture) {
        glGenTextures(1, &t.texture);
        glBindTexture(GL_TEXTURE_2D, t.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, internal, texture.Width(), texture.Height(), 0, format,
                     GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        t.size = texture.Size();
        if (auto* rt = dynamic_cast<const RenderTexture*>(&texture)) {
            // Render textures start cleared, as on the software device.
            std::vector<uint8_t> zeros(static_cast<size_t>(texture.Width()) *
                                       static_cast<size_t>(texture.Height()) *
                                       static_cast<size_t>(BytesPerTexel(texture.Format())));
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.Width(), texture.Height(), format,
                            GL_UNSIGNED_BYTE, zeros.data());
            glGenFramebuffers(1, &t.fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
            if (rt->DepthBits() > 0) {
                glGenRenderbuffers(1, &t.depth);
                glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
                glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, texture.Width(),
                                      texture.Height());
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
            }
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
                Log::Error(fmt::format("Render texture {}x{} is not usable as a render target",
                                       texture.Width(), texture.Height()));
            // Setting up the new framebuffer displaced the current target, which is bound again
            // here. If this texture is itself the target, FramebufferOf calls Prepare a second
            // time; that call finds t.texture set, skips this block and returns the new
            // framebuffer.
            glBindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(_target));
        }
    }
    // Bound again because restoring the target above may have bound the target's texture in its
    // place.
    glBindTexture(GL_TEXTURE_2D, t.texture);
    // Set at every use, so a changed filter mode shows at the next draw.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Texels are sent only when the applied version differs from the one last sent, so several
    // applies between two draws cost one upload.
    if (auto* t2 = dynamic_cast<const Texture2D*>(&texture); t2 && t.version != t2->AppliedVersion()) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.Width(), texture.Height(), format, GL_UNSIGNED_BYTE,
                        t2->Data().data());
        t.version = t2->AppliedVersion();
    }
    return t;
}

// Frees what was made for a texture or mesh. The id is looked up in both tables, and an object
// that was never drawn is in neither, so nothing happens.
void GlDevice::Released(uint64_t id) {
    auto it = _textures.find(id);
    if (it != _textures.end()) {
        if (it->second.fbo) glDeleteFramebuffers(1, &it->second.fbo);
        if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
        glDeleteTextures(1, &it->second.texture);
        _textures.erase(it);
    }
    auto m = _meshes.find(id);
    if (m != _meshes.end()) {
        glDeleteVertexArrays(1, &m->second.vao);
        glDeleteBuffers(1, &m->second.vbo);
        glDeleteBuffers(1, &m->second.ebo);
        if (m->second.edges) glDeleteBuffers(1, &m->second.edges);
        _meshes.erase(m);
    }
}

// Returns the mesh's GL record, with buffers that match its current version.
GlDevice::GpuMesh& GlDevice::Prepare(const Mesh& mesh) {
    GpuMesh& m = _meshes[mesh.Id()];
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ebo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        // The vertex array records this binding, so it must be bound first. The attribute pointers
        // below likewise capture the array buffer bound at the time.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        const GLsizei stride = sizeof(Interleaved);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Interleaved, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Interleaved, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Interleaved, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Interleaved, color)));
    }
    if (m.version != mesh.Version()) {
        const auto& p = mesh.Vertices();
        const auto& n = mesh.Normals();
        const auto& uv = mesh.UV();
        const auto& c = mesh.Colors();
        std::vector<Interleaved> data(p.size());
        for (size_t i = 0; i < p.size(); ++i) {
            // Missing attributes get defaults: an upward normal, uv 0 and white. An array that
            // isn't empty is indexed for every vertex, so it must be at least as long as the
            // positions.
            const Vector3 normal = n.empty() ? Vector3(0, 1, 0) : n[i];
            const Vector2 t = uv.empty() ? Vector2(0) : uv[i];
            const Color col = c.empty() ? Colors::White : c[i];
            data[i] = {{p[i].x, p[i].y, p[i].z},
                       {normal.x, normal.y, normal.z},
                       {t.x, t.y},
                       {col.r, col.g, col.b, col.a}};
        }
        const std::vector<uint32_t> indices = mesh.AllTriangles();
        // The index upload below goes to the element buffer of the bound vertex array; with
        // another mesh's array bound it would overwrite that mesh's indices.
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(Interleaved)), data.data(),
                     GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<int>(indices.size());
        m.version = mesh.Version();
    }
    return m;
}

// Makes a line list from the triangles: 0, 1, 2 becomes 0-1, 1-2, 2-0, and an edge shared by two
// triangles is listed twice. Prepare must have run first, because m.version decides whether the
// list is stale.
unsigned GlDevice::EdgesOf(const Mesh& mesh, GpuMesh& m) {
    if (!m.edges || m.edgesVersion != m.version) {
        if (!m.edges) glGenBuffers(1, &m.edges);
        const std::vector<uint32_t> triangles = mesh.AllTriangles();
        std::vector<uint32_t> lines;
        // Three triangle indices become six line indices.
        lines.reserve(triangles.size() * 2);
        // The bound leaves out an incomplete last triple.
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
            lines.insert(lines.end(), {a, b, b, c, c, a});
        }
        // This replaces the element buffer in the bound vertex array; DrawMesh puts the triangles'
        // buffer back after drawing.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.edges);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(lines.size() * sizeof(uint32_t)),
                     lines.data(), GL_STATIC_DRAW);
        m.edgeCount = static_cast<int>(lines.size());
        m.edgesVersion = m.version;
    }
    return m.edges;
}

// No target means the screen, which is framebuffer 0 in the window and the offscreen one
// otherwise. A render texture not used before gets its GL objects here.
unsigned GlDevice::FramebufferOf(RenderTexture* target) {
    if (!target) return _inWindow ? 0 : _screenFbo;
    return Prepare(*target).fbo;
}

void GlDevice::BindTarget(RenderTexture* target) {
    glBindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(target));
}

void GlDevice::SetRenderTarget(RenderTexture* target) {
    // Set before binding: if the new target has yet to be created, Prepare ends by binding
    // whatever _target names.
    _target = target;
    BindTarget(target);
    const Vector2Int size = target ? target->Size() : _screenSize;
    // The viewport returns to the full target, so a smaller one must be set after this call.
    SetViewport({0, 0, size.x, size.y});
}

void GlDevice::ApplyViewport() {
    glViewport(_viewport.x, _viewport.y, _viewport.width, _viewport.height);
    // glClear ignores the viewport but obeys the scissor, so the same rectangle in both keeps a
    // camera's clear inside its own part of the target.
    glEnable(GL_SCISSOR_TEST);
    glScissor(_viewport.x, _viewport.y, _viewport.width, _viewport.height);
}

void GlDevice::SetViewport(RectInt viewport) {
    _viewport = viewport;
    ApplyViewport();
}

void GlDevice::Clear(bool color, bool depth, Color c) {
    GLbitfield bits = 0;
    if (color) {
        glClearColor(c.r, c.g, c.b, c.a);
        // glClear obeys the write masks, so a channel masked off would keep its old contents; the
        // same goes for depth below.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        glDepthMask(GL_TRUE);
        // 1 is the far end of the depth range, so anything nearer passes the GL_LESS test.
        GlApi::ClearDepthOne();
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (bits) glClear(bits);
}

void GlDevice::BindTexture(int unit, const Texture* texture, bool& isAlpha) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    isAlpha = false;
    // GL leaves the result undefined when a texture is sampled while being drawn into, so the
    // current target is replaced by white, as a missing texture is.
    if (!texture || texture == _target) {
        glBindTexture(GL_TEXTURE_2D, _white);
        return;
    }
    Prepare(*texture);
    glBindTexture(GL_TEXTURE_2D, _textures[texture->Id()].texture);
    // DrawRects hands this to its shader as u_AlphaTexture; DrawMesh doesn't use it.
    isAlpha = texture->Format() == TextureFormat::R8;
}

// Draws the mesh into the current target, setting all depth, blend and cull state itself, so draws
// can follow one another in any order.
void GlDevice::DrawMesh(const Mesh& mesh, const Matrix4x4& model, const Material& material,
                        const PropertyBlock* block) {
    const std::shared_ptr<Shader>& shader = material.Shader();
    if (!shader || mesh.IndexCount() == 0) return;
    Program& program = LoadProgram(shader->FileName());
    // Prepared before the target is bound, since creating GL objects disturbs the bindings.
    GpuMesh& gpu = Prepare(mesh);
    BindTarget(_target);
    ApplyViewport();
    glUseProgram(program.id);
    glUniformMatrix4fv(program.Location("u_Model"), 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix4fv(program.Location("u_View"), 1, GL_FALSE, glm::value_ptr(_view.view));
    glUniformMatrix4fv(program.Location("u_Projection"), 1, GL_FALSE, glm::value_ptr(_view.projection));
    // The inverse transpose keeps normals at right angles to surfaces under uneven scale: with
    // scale (2, 1, 1), the normal (1, 1, 0) becomes (0.5, 1, 0) before it is normalised. The model
    // matrix must be invertible.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix3fv(program.Location("u_NormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    // Shaders get the direction towards the light, the reverse of the way it shines. The light
    // direction must not have zero length.
    const Vector3 toLight = -glm::normalize(_view.lightDirection);
    glUniform3fv(program.Location("u_ToLight"), 1, glm::value_ptr(toLight));
    glUniform3fv(program.Location("u_LightColor"), 1, glm::value_ptr(Vector3(_view.lightColor)));
    glUniform3fv(program.Location("u_Ambient"), 1, glm::value_ptr(Vector3(_view.ambientColor)));
    int unit = 0;
    for (const ShaderProperty& p : shader->Properties()) {
        const int loc = program.Location(p.name);
        switch (p.type) {
            case ShaderPropertyType::Float:
                glUniform1f(loc, material.ResolveFloat(p.id, block, 0));
                break;
            case ShaderPropertyType::Color: {
                const Color c = material.ResolveColor(p.id, block, Colors::White);
                glUniform4fv(loc, 1, glm::value_ptr(c));
                break;
            }
            case ShaderPropertyType::Texture: {
                bool alpha = false;
                // Textures take units in the order of the shader's property list, from 0. A render
                // texture first used here gets its framebuffer now, and Prepare then binds the
                // current target again, so the draw still lands there.
                BindTexture(unit, material.ResolveTexture(p.id, block).get(), alpha);
                glUniform1i(loc, unit);
                ++unit;
                break;
            }
        }
    }
    // Later texture binds act on the active unit, so unit 0 is made active again.
    glActiveTexture(GL_TEXTURE0);
    if (shader->DepthTest())
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    if (shader->Transparent()) {
        glEnable(GL_BLEND);
        // Alpha has factors of its own so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 *
        // 0.5 = 0.75, where the colour factors would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still tested against depth when the shader asks for it, but
        // don't write it, so they hide nothing drawn after them.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    if (shader->Cull() == CullMode::Back)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    glBindVertexArray(gpu.vao);
    if (_edgesOnly) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, EdgesOf(mesh, gpu));
        glDrawElements(GL_LINES, gpu.edgeCount, GL_UNSIGNED_INT, nullptr);
        // The binding is part of the mesh's vertex array; left in place, the next solid draw would
        // read line indices as triangles.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    } else {
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    // With no mesh's array bound, later element buffer binds can't alter this one.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// Each pair of points is one separate segment, in world space: 0-1, 2-3 and so on.
void GlDevice::DrawLines(std::span<const Vector3> points, Color color, bool depthTest) {
    if (points.size() < 2) return;
    Program& program = LoadProgram("unlit_color");
    BindTarget(_target);
    ApplyViewport();
    glUseProgram(program.id);
    const Matrix4x4 identity(1.0f);
    glUniformMatrix4fv(program.Location("u_Model"), 1, GL_FALSE, glm::value_ptr(identity));
    glUniformMatrix4fv(program.Location("u_View"), 1, GL_FALSE, glm::value_ptr(_view.view));
    glUniformMatrix4fv(program.Location("u_Projection"), 1, GL_FALSE, glm::value_ptr(_view.projection));
    glUniform4fv(program.Location("_Color"), 1, glm::value_ptr(color));
    std::vector<float> data;
    data.reserve(points.size() * 5);
    // The zeros fill the uv slot of the shared dynamic layout.
    for (const Vector3& p : points) data.insert(data.end(), {p.x, p.y, p.z, 0, 0});
    glBindVertexArray(_dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, _dynamicVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STREAM_DRAW);
    // The dynamic vertex array has no colour array, so the shader would otherwise read whatever
    // constant was set last.
    glVertexAttrib4f(3, 1, 1, 1, 1);
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    // Lets a line through at exactly the depth already stored, which GL_LESS would reject.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    // Clearing the lowest bit drops an unpaired last point: 5 points draw 4.
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(points.size() & ~size_t(1)));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// Draws in one flat colour through a temporary material, so DrawMesh does the work and no lighting
// or property block takes part.
void GlDevice::DrawMeshColored(const Mesh& mesh, const Matrix4x4& model, Color color, bool wire) {
    Material flat("Unlit/Color");
    flat.SetMainColor(color);
    if (!wire) {
        DrawMesh(mesh, model, flat, nullptr);
    } else if (_dialect.polygonMode) {
        GlApi::PolygonMode(true);
        DrawMesh(mesh, model, flat, nullptr);
        // The polygon mode is global GL state; left on, everything after would be drawn as
        // wireframe.
        GlApi::PolygonMode(false);
    } else {
        // No polygon modes (ES): the triangles' edges are drawn as lines instead.
        _edgesOnly = true;
        DrawMesh(mesh, model, flat, nullptr);
        // DrawMesh reads this flag at every call, so it has to be off again for solid meshes.
        _edgesOnly = false;
    }
}

void GlDevice::DrawRect(Rect r, Color color, const Texture* texture, Rect uv) {
    const RectPart part{r, uv};
    DrawRects({&part, 1}, color, texture);
}

void GlDevice::DrawRects(std::span<const RectPart> parts, Color color, const Texture* texture) {
    // Two triangles a rectangle, all in one draw: GL blends the triangles of one draw in order,
    // so overlapping rectangles come out as they would one draw at a time.
    _rectVertices.clear();
    for (const RectPart& p : parts) {
        const Rect& r = p.pixels;
        // Empty and negative rectangles add no vertices; if none are left, the method returns
        // before touching GL.
        if (r.width <= 0 || r.height <= 0) continue;
        const float x0 = r.x, y0 = r.y, x1 = r.XMax(), y1 = r.YMax();
        const float u0 = p.uv.x, v0 = p.uv.y, u1 = p.uv.XMax(), v1 = p.uv.YMax();
        // Two triangles share the diagonal from (x0, y0) to (x1, y1), each vertex being x, y, 0,
        // u, v.
        const float data[] = {x0, y0, 0, u0, v0, x1, y0, 0, u1, v0, x1, y1, 0, u1, v1,
                              x0, y0, 0, u0, v0, x1, y1, 0, u1, v1, x0, y1, 0, u0, v1};
        _rectVertices.insert(_rectVertices.end(), std::begin(data), std::end(data));
    }
    if (_rectVertices.empty()) return;
    Program& program = LoadProgram("ui_rect");
    BindTarget(_target);
    ApplyViewport();
    glUseProgram(program.id);
    // Positions are sent in pixels, so the shader also needs the size of the target they refer to.
    const Vector2Int size = _target ? _target->Size() : _screenSize;
    glUniform2f(program.Location("u_TargetSize"), static_cast<float>(size.x), static_cast<float>(size.y));
    glUniform4fv(program.Location("_Color"), 1, glm::value_ptr(color));
    bool alpha = false;
    BindTexture(0, texture, alpha);
    glUniform1i(program.Location("_MainTex"), 0);
    glUniform1i(program.Location("u_AlphaTexture"), alpha ? 1 : 0);
    glBindVertexArray(_dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, _dynamicVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_rectVertices.size() * sizeof(float)),
                 _rectVertices.data(), GL_STREAM_DRAW);
    // Without depth, the order of the calls alone decides what lies on top.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Five floats a vertex: one rectangle is 30 floats, so 6 vertices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_rectVertices.size() / 5));
    glBindVertexArray(0);
}

namespace {
// Flips GL's bottom-up rows into read-back order (top row first).
void FlipInto(const uint8_t* bottomUp, int w, int h, std::vector<uint8_t>& out) {
    out.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    const size_t row = static_cast<size_t>(w) * 4;
    // With 3 rows, output row 0 comes from input row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(out.data() + static_cast<size_t>(y) * row,
                    bottomUp + static_cast<size_t>(h - 1 - y) * row, row);
}
}  // namespace

// Reads a rectangle counted from the target's top left as RGBA, waiting for the GPU to finish
// drawing it. Returns the size actually read, which is smaller than asked where the rectangle
// leaves the target; with no overlap it is 0x0 and the buffer is emptied.
Vector2Int GlDevice::ReadPixels(RenderTexture* source, RectInt rect, std::vector<uint8_t>& rgba) {
    const Vector2Int size = source ? source->Size() : _screenSize;
    // On a target 100 wide, x -10 with width 30 is cut to 0..20, so the rows are 20 pixels long,
    // not 30.
    const int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
    const int x1 = std::min(size.x, rect.x + rect.width), y1 = std::min(size.y, rect.y + rect.height);
    if (x1 <= x0 || y1 <= y0) {
        rgba.clear();
        return {0, 0};
    }
    const int w = x1 - x0, h = y1 - y0;
    // In a target 100 high, rows 10 to 30 from the top start at GL row 100 - 30 = 70.
    glBindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(source));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> bottomUp(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // Read-back rows count from the top; GL's from the bottom.
    glReadPixels(x0, size.y - y1, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // Reading another texture moved the framebuffer binding, so the current target is put back.
    BindTarget(_target);
    FlipInto(bottomUp.data(), w, h, rgba);
    return {w, h};
}

namespace {
// Owns the pixel buffer and fence of a read still under way on the GPU and frees both, finished or
// not; the GL context must be current then.
class GlReadback final : public IReadbackJob {
public:
    GlReadback(unsigned pbo, GLsync fence, Vector2Int size) : _pbo(pbo), _fence(fence), _size(size) {}
    ~GlReadback() override {
        if (_fence) glDeleteSync(_fence);
        if (_pbo) glDeleteBuffers(1, &_pbo);
    }
    bool Poll(std::vector<uint8_t>& rgba, bool& error) override {
        // Without a fence there is no way to tell when the pixels have arrived, so the job ends as
        // an error.
        if (!_fence) {
            error = true;
            return true;
        }
        // A timeout of 0 only asks for the state, so Poll never stalls the frame; false means ask
        // again later.
        const GLenum state = glClientWaitSync(_fence, 0, 0);
        if (state == GL_TIMEOUT_EXPIRED) return false;
        error = state == GL_WAIT_FAILED;
        if (!error) {
            glBindBuffer(GL_PIXEL_PACK_BUFFER, _pbo);
            const auto* data = static_cast<const uint8_t*>(
                GlApi::MapPackBuffer(static_cast<GLsizeiptr>(_size.x) * _size.y * 4));
            if (data) {
                FlipInto(data, _size.x, _size.y, rgba);
                GlApi::UnmapPackBuffer();
            } else {
                error = true;
            }
            // While a pack buffer is bound, glReadPixels takes its pointer as an offset into that
            // buffer, which would break ReadPixels.
            glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        }
        return true;
    }

private:
    unsigned _pbo;
    GLsync _fence;
    Vector2Int _size;
};

// Where buffers can't be mapped (WebGL), the pixels are read when the job starts.
class ImmediateReadback final : public IReadbackJob {
public:
    explicit ImmediateReadback(std::vector<uint8_t> rgba) : _rgba(std::move(rgba)) {}
    bool Poll(std::vector<uint8_t>& rgba, bool& error) override {
        error = false;
        // The pixels are moved out, so only the first Poll delivers them.
        rgba = std::move(_rgba);
        return true;
    }

private:
    std::vector<uint8_t> _rgba;
};
}  // namespace

// Starts reading the whole texture and returns a job to poll. With buffer mapping the copy runs on
// the GPU while frames go on; without it, this call waits for the pixels.
std::unique_ptr<IReadbackJob> GlDevice::StartReadback(RenderTexture& source) {
    const Vector2Int size = source.Size();
    if (!_dialect.mapBuffer) {
        std::vector<uint8_t> rgba;
        ReadPixels(&source, {0, 0, size.x, size.y}, rgba);
        return std::make_unique<ImmediateReadback>(std::move(rgba));
    }
    unsigned pbo = 0;
    glGenBuffers(1, &pbo);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, pbo);
    // Null data only reserves room, four bytes a pixel.
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(size.x) * size.y * 4, nullptr, GL_STREAM_READ);
    glBindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(&source));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // With a pack buffer bound, null means offset 0 in it, and the call needn't wait for the
    // pixels.
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    BindTarget(_target);
    // The fence follows the read in the command stream, so once it is signalled the copy is
    // complete.
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Poll doesn't flush, so the fence has to be sent to the GPU here or it might never be
    // signalled.
    glFlush();
    return std::make_unique<GlReadback>(pbo, fence, size);
}

}  // namespace Engine
