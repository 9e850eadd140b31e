/*
 * Draws frames with OpenGL ES 3, recording the calls first and issuing them to the driver later.
 * Between BeginFrame and EndFrame the drawing methods append commands to `_frame_`; EndFrame
 * compares that recording with the last one and either skips the frame or lets _Replay issue it. A
 * texture or program that changes in mid-frame forces an early replay of what is recorded so far.
 * A frame drawn for a window stays pending until _Present shows it, at the latest when the next
 * one is drawn or the device goes. The functions at the end make the device for a given surface,
 * or with a surfaceless EGL context of its own.
 */
#include "platform/render/gl_device.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "platform/render/recorded_frame.h"
#include "platform/util/error.h"
#include "platform/util/format.h"

namespace stage {
namespace {

GLenum CompareOf(CompareFunction compare) {
    switch (compare) {
        case CompareFunction::Always:
            return GL_ALWAYS;
        case CompareFunction::Never:
            return GL_NEVER;
        case CompareFunction::Less:
            return GL_LESS;
        case CompareFunction::LessEqual:
            return GL_LEQUAL;
        case CompareFunction::Equal:
            return GL_EQUAL;
        case CompareFunction::NotEqual:
            return GL_NOTEQUAL;
        case CompareFunction::GreaterEqual:
            return GL_GEQUAL;
        case CompareFunction::Greater:
            return GL_GREATER;
    }
    // Reached only by a value outside the enumeration, which then passes every test.
    return GL_ALWAYS;
}

GLenum OperationOf(StencilOperation operation) {
    switch (operation) {
        case StencilOperation::Keep:
            return GL_KEEP;
        case StencilOperation::Zero:
            return GL_ZERO;
        case StencilOperation::Replace:
            return GL_REPLACE;
        case StencilOperation::IncrementSaturate:
            return GL_INCR;
        case StencilOperation::DecrementSaturate:
            return GL_DECR;
        case StencilOperation::Invert:
            return GL_INVERT;
    }
    return GL_KEEP;
}

void SetCapability(GLenum capability, bool on) {
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

// Four bytes a pixel. Each side is widened before multiplying, as an int would overflow at
// 32768x32768. Neither side may be negative.
size_t ByteCount(Vec2i size) {
    return static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4;
}

/// The rows in the other order.
std::vector<uint8_t> Flipped(const uint8_t* rgba, Vec2i size) {
    std::vector<uint8_t> flipped(ByteCount(size));
    const size_t row = static_cast<size_t>(size.x) * 4;
    for (int y = 0; y < size.y; ++y) {
        // With three rows, row 0 of the result comes from row 2, row 1 from row 1 and row 2 from
        // row 0. Rows lie close together, without padding.
        std::copy_n(rgba + row * static_cast<size_t>(size.y - 1 - y), row,
                    flipped.data() + row * static_cast<size_t>(y));
    }
    return flipped;
}

// A linked program with the uniform locations asked for so far, so that the driver is asked once
// for each name.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;

    GLint Location(std::string_view name) {
        auto found = locations.find(std::string(name));
        if (found == locations.end()) {
            // A name that the program does not use gives -1, and that is kept too: later draws
            // skip it without asking the driver again.
            found = locations.emplace(std::string(name), glGetUniformLocation(id, std::string(name).c_str())).first;
        }
        return found->second;
    }
};

// Needs its GL context current from the constructor to the end of the destructor. It keeps two
// sets of state that must not be mixed: `_framebuffer`, `_viewport` and `_clean` follow the
// commands as they are recorded, while `_replayTarget`, `_replayViewport` and `_state` follow them
// as they are issued, which may be much later.
class GlDevice final : public RenderDevice {
public:
    GlDevice(std::string_view name, std::optional<GlSurface> surface, std::function<void()> release)
        : _name(name), _surface(std::move(surface)), _release(std::move(release)) {
        // glGetString gives null when it fails, for instance without a current context, so the
        // pointer is tested before it is searched.
        const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        _noPerspective = extensions && std::string_view(extensions).find("GL_NV_shader_noperspective_interpolation") !=
                                           std::string_view::npos;
        glGenVertexArrays(1, &_vertexArray);
        glBindVertexArray(_vertexArray);
        glGenBuffers(1, &_vertexBuffer);
        glGenBuffers(1, &_indexBuffer);
        // Bound before the attributes are described: each glVertexAttribPointer takes the array
        // buffer bound at that moment. Both buffers stay bound, and _DoDraw fills them without
        // naming them.
        glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
        const auto attribute = [](GLuint index, GLint count, GLenum type, GLboolean normalized, size_t offset) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, count, type, normalized, sizeof(Vertex), reinterpret_cast<void*>(offset));
        };
        // The indices 0 to 3 must match the names that CreateProgram binds to them. Colours are
        // normalized bytes, so 255 reaches the shader as 1.
        attribute(0, 3, GL_FLOAT, GL_FALSE, offsetof(Vertex, position));
        attribute(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, color));
        attribute(2, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, uv0));
        attribute(3, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, uv1));
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
    }

    ~GlDevice() override {
        // A frame still waiting is shown before anything that it was drawn with goes.
        _Present();
        for (auto& [id, program] : _programs) glDeleteProgram(program.id);
        for (auto& [texture, target] : _targets) _ReleaseTarget(target);
        _ReleaseFrame();
        glDeleteBuffers(1, &_vertexBuffer);
        glDeleteBuffers(1, &_indexBuffer);
        glDeleteVertexArrays(1, &_vertexArray);
        // Last, since it may take away the context that the deletions above need.
        if (_release) _release();
    }

    std::string_view name() const override { return _name; }
    bool drawsPixels() const override { return true; }
    int64_t memoryMegabytes() const override {
        // Only some drivers tell it, through an extension of their own; the value is in KiB.
        constexpr GLenum DEDICATED_MEMORY_NVX = 0x9047;
        const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        // 0 stands for unknown. Where the extension is there, 8388608 KiB come back as 8192.
        if (!extensions || std::string_view(extensions).find("GL_NVX_gpu_memory_info") == std::string_view::npos)
            return 0;
        GLint kibibytes = 0;
        glGetIntegerv(DEDICATED_MEMORY_NVX, &kibibytes);
        return kibibytes > 0 ? kibibytes / 1024 : 0;
    }

    TextureId CreateTexture(Vec2i size, const uint8_t* rgba, TextureFilter filter, TextureWrap wrap) override {
        GLint largest = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
        // Refused before anything changes: neither the resource count nor the recorded drawing is
        // touched.
        if (size.x <= 0 || size.y <= 0 || size.x > largest || size.y > largest) {
            throw Error(Format("a picture of {0}x{1} pixels does not fit this device, which takes up to {2}x{2}",
                               size.x, size.y, largest));
        }
        _ChangeResources();
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // No mipmaps are made, so the minifying filter must be one that needs none; GL's default
        // would leave the texture incomplete.
        const GLint filterMode = filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
        const GLint wrapMode = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filterMode);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filterMode);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
        // GL keeps the bottom row first, so that v = 0 is the picture's bottom edge.
        const std::vector<uint8_t> rows = rgba ? Flipped(rgba, size) : std::vector<uint8_t>(ByteCount(size), 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        // Kept because updates turn rows around by the full height, and because targets and the
        // test for a full clear need the size.
        _textureSizes[texture] = size;
        return texture;
    }

    // `offset` is that of the region's top left corner, counted from the picture's top row. The
    // region must lie within the texture. A texture that this device does not know is passed over.
    void UpdateTexture(TextureId texture, Vec2i offset, Vec2i size, const uint8_t* rgba) override {
        const auto found = _textureSizes.find(texture);
        if (found == _textureSizes.end()) return;
        _ChangeResources();
        glBindTexture(GL_TEXTURE_2D, texture);
        // In a picture 100 high, 20 rows from row 10 on have 70 rows below them, so they go to
        // GL's rows 70 to 89.
        const int bottom = found->second.y - offset.y - size.y;
        glTexSubImage2D(GL_TEXTURE_2D, 0, offset.x, bottom, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE,
                        Flipped(rgba, size).data());
    }

    void DestroyTexture(TextureId texture) override {
        // First, as recorded commands name the texture by its id and must be issued while it
        // exists.
        _ChangeResources();
        // A framebuffer made for this texture goes with it. GL may give the same id to a later
        // texture, which must not find the old framebuffer or size.
        if (const auto target = _targets.find(texture); target != _targets.end()) {
            _ReleaseTarget(target->second);
            _targets.erase(target);
        }
        const GLuint id = texture;
        glDeleteTextures(1, &id);
        _textureSizes.erase(texture);
    }

    ProgramId CreateProgram(std::string_view name, std::string_view vertexSource,
                            std::string_view fragmentSource) override {
        _ChangeResources();
        const GLuint vertex = _Compile(name, GL_VERTEX_SHADER, vertexSource);
        const GLuint fragment = _Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
        const GLuint program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        // Attribute locations take effect when the program is linked, so they are bound before
        // that.
        glBindAttribLocation(program, 0, "a_position");
        glBindAttribLocation(program, 1, "a_color");
        glBindAttribLocation(program, 2, "a_uv0");
        glBindAttribLocation(program, 3, "a_uv1");
        glLinkProgram(program);
        // The shaders are still attached, so GL only marks them now and frees them with the
        // program.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) {
            // The log is read before the program goes, as it goes with it.
            const std::string log = _Log(program, true);
            glDeleteProgram(program);
            throw Error(Format("the shader \"{0}\" does not link: {1}", name, log));
        }
        _programs[program] = Program{program, {}};
        return program;
    }

    void BeginFrame(Vec2i size) override {
        // The last frame is shown when this one starts drawing, not here: its recording is made while the driver's
        // threads still draw the last.
        size = glm::max(size, Vec2i(1));
        // Straight into the window's back buffer when it fits: copying a picture into it each frame costs as much
        // as drawing an empty frame.
        _direct = _surface && _surface->backBufferSize() == size;
        // With `_frame` at 0, the code that binds it draws into the window's back buffer without a
        // case of its own.
        if (_direct) {
            if (_frame) _ReleaseFrame();
            _frameSize = size;
        } else if (size != _frameSize || !_frame) {
            // This sets `_frameSize` back to zero, so the new size is stored after it.
            _ReleaseFrame();
            _frameSize = size;
            glGenFramebuffers(1, &_frame);
            glBindFramebuffer(GL_FRAMEBUFFER, _frame);
            glGenRenderbuffers(2, _frameBuffers);
            glBindRenderbuffer(GL_RENDERBUFFER, _frameBuffers[0]);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _frameBuffers[0]);
            glBindRenderbuffer(GL_RENDERBUFFER, _frameBuffers[1]);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _frameBuffers[1]);
            // The size may be within the limits and the driver still refuse the pair of buffers,
            // so completeness is asked for before anything is recorded.
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                throw Error(Format("a frame of {0}x{1} pixels cannot be drawn into", size.x, size.y));
            }
        }
        _drawCalls = 0;
        // The recording that just ended becomes the one to compare with, and the older one is
        // emptied for reuse. This holds after a skipped frame too, as that one equalled the frame
        // on screen.
        std::swap(_frame_, _lastFrame);
        _frame_.Clear();
        _frame_.size = size;
        _frame_.direct = _direct;
        // Each frame has to clear its framebuffers afresh before its draws count as independent of
        // older contents.
        _clean.clear();
        _replayed = 0;
        _recording = true;
        _framebuffer = 0;
        _viewport = {0, 0, size.x, size.y};
    }

    void BeginTarget(TextureId texture) override {
        const auto size = _textureSizes.find(texture);
        if (size == _textureSizes.end())
            throw Error(Format("texture {0} cannot be drawn into: it is not made", texture));
        // Made while recording, so that a texture that cannot be drawn into throws here, to the
        // caller that chose it, and not later in the replay.
        _MakeTarget(texture, size->second);
        Command command{Command::Target};
        command.texture = texture;
        _Record(command);
        // The replay sets the same full viewport when it binds the target, so no viewport command
        // is recorded for it.
        _viewport = {0, 0, size->second.x, size->second.y};
    }

    // Goes back to the frame itself, with its full viewport: targets do not nest, and a viewport
    // set before BeginTarget is not restored.
    void EndTarget() override {
        _Record({Command::Frame});
        _viewport = {0, 0, _frameSize.x, _frameSize.y};
    }

    void SetViewport(const PixelRect& viewport) override {
        // Remembered as well as recorded, because a later Clear takes its area from it.
        _viewport = viewport;
        Command command{Command::Viewport};
        command.viewport = viewport;
        _Record(command);
    }

    void Clear(uint32_t flags, const Color& color, float depth) override {
        Command command{Command::Clear};
        // Unknown bits are dropped, as _Record compares the flags for equality when it looks for a
        // full clear.
        command.flags = flags & (CLEAR_COLOR | CLEAR_DEPTH | CLEAR_STENCIL);
        command.color = color;
        command.depth = depth;
        command.viewport = _viewport;
        _Record(command);
    }

    // Copies the values, vertices and indices into the recording, so the caller's spans need to
    // last only for the call. A draw without geometry, or with a program that this device does not
    // know, is dropped and not counted.
    void Draw(const DrawCall& call) override {
        if (call.vertices.empty() || call.indices.empty() || !call.program) return;
        auto found = _programs.find(call.program);
        if (found == _programs.end()) return;
        Program& program = found->second;
        Command command{Command::Draw};
        command.program = program.id;
        command.state = call.state;
        // Only what the program reads: a value that it ignores, such as the time, must not make a still frame differ.
        command.firstUniform = _frame_.uniforms.size();
        for (const Uniform& uniform : call.uniforms) {
            const GLint location = program.Location(uniform.name);
            if (location < 0) continue;
            // 16 components mark a matrix; _DoDraw chooses the GL call by this number.
            RecordedUniform recorded{location, uniform.matrix ? 16 : uniform.components, {}};
            if (uniform.matrix) {
                std::copy_n(&(*uniform.matrix)[0][0], 16, recorded.values);
            } else {
                std::copy_n(&uniform.value[0], 4, recorded.values);
            }
            _frame_.uniforms.push_back(recorded);
        }
        command.uniformCount = _frame_.uniforms.size() - command.firstUniform;
        command.firstTexture = _frame_.textures.size();
        for (size_t unit = 0; unit < call.textures.size(); ++unit) {
            const GLint location = program.Location(call.textures[unit].name);
            if (location < 0) continue;
            // The unit is the texture's place in the call, not a running count: of three textures
            // whose second the program ignores, the units are 0 and 2.
            _frame_.textures.push_back({location, static_cast<GLuint>(unit), call.textures[unit].texture});
        }
        command.textureCount = _frame_.textures.size() - command.firstTexture;
        // Places are kept as offsets, not pointers, since the buffers may move as later draws make
        // them grow.
        command.firstVertex = _frame_.vertices.size();
        command.vertexCount = call.vertices.size();
        _frame_.vertices.insert(_frame_.vertices.end(), call.vertices.begin(), call.vertices.end());
        command.firstIndex = _frame_.indices.size();
        command.indexCount = call.indices.size();
        _frame_.indices.insert(_frame_.indices.end(), call.indices.begin(), call.indices.end());
        _Record(command);
        ++_drawCalls;
    }

    void _DoBeginTarget(TextureId texture) {
        // The entry is there: BeginTarget made it, and DestroyTexture has pending commands issued
        // before it erases one.
        glBindFramebuffer(GL_FRAMEBUFFER, _targets.at(texture).frame);
        _state.reset();
        const Vec2i size = _textureSizes.at(texture);
        _DoViewport({0, 0, size.x, size.y});
    }

    /// Makes the framebuffer that draws into `texture`, once. Throws Error when the driver cannot draw into it.
    void _MakeTarget(TextureId texture, Vec2i size) {
        // One framebuffer serves a texture for its whole life, as its size does not change.
        if (_targets.contains(texture)) return;
        Target target;
        glGenFramebuffers(1, &target.frame);
        glBindFramebuffer(GL_FRAMEBUFFER, target.frame);
        // Drawing goes straight into the texture's own pixels; only depth and stencil need a
        // buffer of their own.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        glGenRenderbuffers(1, &target.depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, target.depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target.depthStencil);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, _frame);
        if (!complete) {
            // Not yet in `_targets`, so nothing else would free it after the throw.
            _ReleaseTarget(target);
            throw Error(Format("a texture of {0}x{1} pixels cannot be drawn into", size.x, size.y));
        }
        _targets.emplace(texture, target);
    }

    void _DoEndTarget() {
        glBindFramebuffer(GL_FRAMEBUFFER, _frame);
        _state.reset();
        _DoViewport({0, 0, _frameSize.x, _frameSize.y});
    }

    void _DoViewport(const PixelRect& viewport) {
        // Kept so that a second replay within the frame can go on with the viewport where the
        // first one stopped.
        _replayViewport = viewport;
        glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    }

    void _DoClear(const Command& command) {
        const uint32_t flags = command.flags;
        const Color& color = command.color;
        GLbitfield mask = 0;
        // A camera that draws into part of the screen clears only that part.
        glEnable(GL_SCISSOR_TEST);
        // glClear ignores the viewport but obeys the scissor. A camera on the left half of 800x600
        // clears {0, 0, 400, 600} and leaves the right half alone.
        glScissor(command.viewport.x, command.viewport.y, command.viewport.width, command.viewport.height);
        if (flags & CLEAR_COLOR) {
            // glClear obeys the write masks too. After a draw with colour writes off, the clear
            // would change nothing unless the mask were opened again; the same goes for depth and
            // stencil below.
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearColor(color.r, color.g, color.b, color.a);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        if (flags & CLEAR_DEPTH) {
            glDepthMask(GL_TRUE);
            glClearDepthf(command.depth);
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        if (flags & CLEAR_STENCIL) {
            glStencilMask(0xFF);
            glClearStencil(0);
            mask |= GL_STENCIL_BUFFER_BIT;
        }
        // Scissor and masks were changed behind the back of `_state`, so the next draw must set
        // everything again.
        _state.reset();
        if (mask) glClear(mask);
    }

    void _DoDraw(const Command& command) {
        _Apply(command.state);
        // Before the uniforms, as GL sets them on the program in use.
        glUseProgram(command.program);
        for (size_t index = command.firstUniform; index < command.firstUniform + command.uniformCount; ++index) {
            const RecordedUniform& uniform = _frame_.uniforms[index];
            if (uniform.components == 16) {
                glUniformMatrix4fv(uniform.location, 1, GL_FALSE, uniform.values);
            } else if (uniform.components == 1) {
                glUniform1f(uniform.location, uniform.values[0]);
            } else {
                // Values of two or three components take this way too, so a shader must declare a
                // uniform that is neither a matrix nor a single float as vec4.
                glUniform4fv(uniform.location, 1, uniform.values);
            }
        }
        for (size_t index = command.firstTexture; index < command.firstTexture + command.textureCount; ++index) {
            const RecordedTexture& texture = _frame_.textures[index];
            glActiveTexture(GL_TEXTURE0 + texture.unit);
            glBindTexture(GL_TEXTURE_2D, texture.texture);
            glUniform1i(texture.location, static_cast<GLint>(texture.unit));
        }
        // The buffer is replaced for each draw, so the draw's vertices begin at 0 there and its
        // indices, which count from its own first vertex, fit unchanged.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(command.vertexCount * sizeof(Vertex)),
                     _frame_.vertices.data() + command.firstVertex, GL_STREAM_DRAW);
        const uint32_t* indices = _frame_.indices.data() + command.firstIndex;
        // With 0x10000 vertices the highest index is 65535, which 16 bits just hold.
        if (command.vertexCount <= 0x10000) {
            // Half the bytes for the driver to read, as nearly every draw has fewer vertices than 16 bits count.
            _shortIndices.assign(indices, indices + command.indexCount);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(command.indexCount * sizeof(uint16_t)),
                         _shortIndices.data(), GL_STREAM_DRAW);
            // The null pointer is an offset into the bound index buffer: its beginning.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_SHORT, nullptr);
        } else {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(command.indexCount * sizeof(uint32_t)),
                         indices, GL_STREAM_DRAW);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT, nullptr);
        }
    }

    void EndFrame() override {
        // A frame that would draw what the last one drew, from fully cleared buffers, with the same textures and
        // programs, leaves the picture as it is: it is neither drawn nor shown again.
        _recording = false;
        // Stored in the recording, so that the comparison below also sees a texture whose id
        // stayed the same but whose pixels changed.
        _frame_.resources = _resources;
        const bool damaged = _surface && _surface->damaged && _surface->damaged();
        // `exact` is false once something was drawn over contents that this frame had not fully
        // cleared; equal commands would then not prove an equal picture.
        if (!_redraw && !damaged && _frame_.exact && _frame_ == _lastFrame) {
            // The last frame may still be waiting, and no replay follows to show it.
            _Present();
            return;
        }
        _Replay();
        _redraw = false;
        ++_framesDrawn;
        if (!_surface) {
            // There is nothing to show without a window. The flush sets the driver to work, and
            // the picture stays in `_frame` for ReadPixels.
            glFlush();
            return;
        }
        if (_direct) {
            // Read before it is shown, since the back buffer's contents are not to be relied on
            // afterwards.
            if (_keepFrames) _kept = _Read(0);
        } else {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, _frame);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            // The last draw may have left a scissor on, and a blit obeys it: part of the window
            // would keep its old picture.
            glDisable(GL_SCISSOR_TEST);
            glBlitFramebuffer(0, 0, _frameSize.x, _frameSize.y, 0, 0, _frameSize.x, _frameSize.y, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
        }
        // Shown at the start of the next frame, or when the device goes: until then the driver draws this frame
        // while the game works out the next. The fence tells when it is drawn, so that it can be shown sooner.
        _drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        // Sends the fence off as well. PresentIfDrawn asks for it without flushing, so an unsent
        // fence might never be signalled.
        glFlush();
        _presentPending = true;
    }

    void PresentIfDrawn() override {
        if (!_presentPending || !_drawn) return;
        // A timeout of 0 only asks and never waits. If the frame is not drawn yet, or the question
        // fails, it stays pending for a later call or the next frame.
        const GLenum state = glClientWaitSync(_drawn, 0, 0);
        if (state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED) _Present();
    }

    // Drawn straight into the window, a frame can be read only from the copy that EndFrame took,
    // which is empty unless KeepFrames was on when the last frame was drawn. Otherwise the
    // device's own framebuffer still holds it.
    Pixels ReadPixels() override {
        if (_direct) return _kept;
        if (!_frame) return {};
        return _Read(_frame);
    }

    void KeepFrames(bool keep) override {
        // A still scene would be skipped, and then no copy would ever be taken; the next frame is
        // drawn in any case.
        if (keep && !_keepFrames) _redraw = true;
        _keepFrames = keep;
        if (!keep) _kept = Pixels();
    }

private:
    // Besides storing the command, follows which framebuffers this frame has fully cleared, so
    // that EndFrame can tell whether the picture depends on this recording alone.
    void _Record(const Command& command) {
        switch (command.kind) {
            case Command::Frame:
                _framebuffer = 0;
                break;
            case Command::Target:
                _framebuffer = command.texture;
                break;
            case Command::Clear: {
                const Vec2i size = _framebuffer ? _textureSizes[_framebuffer] : _frameSize;
                // Only a clear of colour, depth and stencil over the whole area counts. On a frame
                // of 800x600, clearing {0, 0, 400, 600} leaves old pixels on the right.
                if (command.flags == (CLEAR_COLOR | CLEAR_DEPTH | CLEAR_STENCIL) &&
                    command.viewport == PixelRect{0, 0, size.x, size.y}) {
                    _clean.insert(_framebuffer);
                }
                break;
            }
            case Command::Draw:
                // The draw mixes with whatever an earlier frame left. One such draw, in the frame
                // or in a target, makes the whole recording inexact.
                if (!_clean.contains(_framebuffer)) _frame_.exact = false;
                break;
            case Command::Viewport:
                break;
        }
        _frame_.commands.push_back(command);
    }

    /// Draws what has been recorded and not yet drawn, once the last frame is shown.
    void _Replay() {
        // First of all: a pending frame may still lie in the back buffer, and the commands below
        // would draw over it.
        _Present();
        glBindVertexArray(_vertexArray);
        // The first replay of a frame starts at the frame itself. A later one goes on in the
        // target and viewport that the one before it reached.
        if (_replayed == 0) {
            _replayTarget = 0;
            _replayViewport = {0, 0, _frameSize.x, _frameSize.y};
        }
        glBindFramebuffer(GL_FRAMEBUFFER, _replayTarget ? _targets.at(_replayTarget).frame : _frame);
        _DoViewport(_replayViewport);
        // Making targets, blitting and clearing change GL without `_state` knowing, so nothing is
        // assumed of the driver's settings here.
        _state.reset();
        // The counter is a member, so a command issued by an early replay is not issued again at
        // the end of the frame. With five of eight commands done, the next replay starts at index
        // 5.
        for (; _replayed < _frame_.commands.size(); ++_replayed) {
            const Command& command = _frame_.commands[_replayed];
            switch (command.kind) {
                case Command::Frame:
                    _replayTarget = 0;
                    _DoEndTarget();
                    break;
                case Command::Target:
                    _replayTarget = command.texture;
                    _DoBeginTarget(command.texture);
                    break;
                case Command::Viewport:
                    _DoViewport(command.viewport);
                    break;
                case Command::Clear:
                    _DoClear(command);
                    break;
                case Command::Draw:
                    _DoDraw(command);
                    break;
            }
        }
    }

    /// A texture or program changes: a frame that draws from it is not the last one again, as the count that it ends
    /// with differs. Drawing already recorded is done first, so that it sees the texture as it was.
    void _ChangeResources() {
        // Raised whether or not a frame is being recorded. It also keeps a frame that was partly
        // drawn by an early replay from being skipped at its end.
        ++_resources;
        // `_recording` matters after a skipped frame: its commands were never issued, so the
        // counter is still behind them, and they must not be drawn now.
        if (_recording && _replayed < _frame_.commands.size()) _Replay();
    }

    void _Present() {
        // The fence has done its work once the frame is shown, and is deleted even if it was not
        // signalled yet.
        if (_drawn) glDeleteSync(std::exchange(_drawn, nullptr));
        // Cleared before the call, so that a second call shows nothing twice. It is set only where
        // there is a surface, which the next line relies on.
        if (!std::exchange(_presentPending, false)) return;
        _surface->present();
    }

    /// The frame as drawn into `frame` (0: the window's back buffer, before it is shown), the top row first.
    Pixels _Read(GLuint frame) {
        Pixels pixels(_frameSize);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frame);
        std::vector<uint8_t> bottomUp(pixels.rgba.size());
        // Waits until the driver has drawn the frame, so frames that are kept give up the gain of
        // drawing in the background.
        glReadPixels(0, 0, _frameSize.x, _frameSize.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        pixels.rgba = Flipped(bottomUp.data(), _frameSize);
        return pixels;
    }

    void _Apply(const DrawState& state) {
        // Most useful for runs of like draws. Code elsewhere that changes one of the settings
        // below has to reset `_state`, or this test would keep them wrong.
        if (_state && *_state == state) return;
        _state = state;
        switch (state.blend) {
            case BlendMode::Opaque:
                glDisable(GL_BLEND);
                break;
            case BlendMode::Alpha:
                glEnable(GL_BLEND);
                // Colour is weighted by the source's alpha, while alpha adds up as coverage: 0.5
                // drawn over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Additive:
                glEnable(GL_BLEND);
                // Adds light weighted by the source's alpha and leaves the alpha already there as
                // it is.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                break;
        }
        // With the test off GL writes no depth either, so `depthWrite` has an effect only together
        // with `depthTest`.
        SetCapability(GL_DEPTH_TEST, state.depthTest);
        // Equal depth passes, so of pieces in one plane the later covers the earlier.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
        SetCapability(GL_CULL_FACE, state.cullBack);
        // Space is left-handed and the projection keeps it so: front faces wind clockwise on screen.
        glFrontFace(GL_CW);
        const GLboolean color = state.colorWrite ? GL_TRUE : GL_FALSE;
        glColorMask(color, color, color, color);
        SetCapability(GL_STENCIL_TEST, state.stencil.enabled);
        // With the test off GL neither compares nor writes stencil, so the old values can stay.
        if (state.stencil.enabled) {
            glStencilFunc(CompareOf(state.stencil.compare), state.stencil.reference, state.stencil.readMask);
            // The stencil changes only where both the stencil and the depth test pass.
            glStencilOp(GL_KEEP, GL_KEEP, OperationOf(state.stencil.pass));
            glStencilMask(state.stencil.writeMask);
        }
        SetCapability(GL_SCISSOR_TEST, state.scissor.has_value());
        if (state.scissor) glScissor(state.scissor->x, state.scissor->y, state.scissor->width, state.scissor->height);
    }

    // Sources come without a #version line, since GL wants it first and it is put in front here,
    // followed by the extension. The default precision is needed as fragment shaders in GL ES have
    // none for floats. `name` serves the error message only.
    GLuint _Compile(std::string_view name, GLenum stage, std::string_view source) {
        const GLuint shader = glCreateShader(stage);
        // Sources can ask for straight interpolation where the driver offers it: they test the extension's name.
        const std::string text = "#version 300 es\n" + std::string(_noPerspective ? NO_PERSPECTIVE : "") +
                                 "precision highp float;\n" + std::string(source);
        const char* pointer = text.c_str();
        // Without lengths GL reads up to the terminating zero, which c_str provides.
        glShaderSource(shader, 1, &pointer, nullptr);
        glCompileShader(shader);
        GLint compiled = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (!compiled) {
            const std::string log = _Log(shader, false);
            glDeleteShader(shader);
            throw Error(Format("the shader \"{0}\" does not compile: {1}", name, log));
        }
        return shader;
    }

    static std::string _Log(GLuint object, bool isProgram) {
        GLint length = 0;
        if (isProgram) {
            glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
        } else {
            glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
        }
        // GL's length counts the terminating zero and is 0 when there is no log; one byte at least
        // keeps the buffer usable. The zeros and line ends are cut off below.
        std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
        if (isProgram) {
            glGetProgramInfoLog(object, length, nullptr, log.data());
        } else {
            glGetShaderInfoLog(object, length, nullptr, log.data());
        }
        while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
        return log;
    }

    // What drawing into a texture needs besides the texture. The texture itself is not owned here,
    // and _ReleaseTarget leaves it alone.
    struct Target {
        GLuint frame = 0;
        GLuint depthStencil = 0;
    };

    static void _ReleaseTarget(const Target& target) {
        glDeleteFramebuffers(1, &target.frame);
        glDeleteRenderbuffers(1, &target.depthStencil);
    }

    // Also forgets the size, so a caller that goes on to draw must set `_frameSize` afterwards.
    // Without a framebuffer of its own it does nothing, and the size stays.
    void _ReleaseFrame() {
        if (!_frame) return;
        glDeleteFramebuffers(1, &_frame);
        glDeleteRenderbuffers(2, _frameBuffers);
        _frame = 0;
        _frameSize = {0, 0};
    }

    static constexpr std::string_view NO_PERSPECTIVE = "#extension GL_NV_shader_noperspective_interpolation : enable\n";
    std::string _name;
    // Empty for off-screen drawing: then nothing is ever direct or pending.
    std::optional<GlSurface> _surface;
    bool _noPerspective = false;
    bool _direct = false;
    bool _keepFrames = false;
    bool _presentPending = false;
    /// Signalled once the frame waiting to be shown is drawn.
    GLsync _drawn = nullptr;
    // The frame being recorded and the one before it, swapped at each BeginFrame.
    RecordedFrame _frame_, _lastFrame;
    std::vector<uint16_t> _shortIndices;
    /// The frame drawn into while recording: 0 for the frame itself, else a target texture.
    TextureId _framebuffer = 0;
    // The framebuffers fully cleared in this frame, by the same ids as `_framebuffer`.
    std::unordered_set<TextureId> _clean;
    // The index in `_frame_` of the first command not yet issued.
    size_t _replayed = 0;
    /// Between BeginFrame and EndFrame.
    bool _recording = false;
    // Like `_framebuffer`, but for the command being issued.
    TextureId _replayTarget = 0;
    PixelRect _replayViewport;
    uint64_t _resources = 0;
    /// The next frame is drawn even when it is like the last.
    bool _redraw = true;
    Pixels _kept;
    std::function<void()> _release;
    std::unordered_map<TextureId, Vec2i> _textureSizes;
    std::unordered_map<TextureId, Target> _targets;
    GLuint _vertexArray = 0, _vertexBuffer = 0, _indexBuffer = 0;
    GLuint _frame = 0;
    // Colour first, then depth with stencil.
    GLuint _frameBuffers[2] = {0, 0};
    Vec2i _frameSize{0, 0};
    PixelRect _viewport;
    // The settings last given to GL; empty when they are not known.
    std::optional<DrawState> _state;
    std::unordered_map<ProgramId, Program> _programs;
};

}  // namespace

// The context must already be current, as the constructor calls GL at once. `release` may be
// empty; otherwise it runs once, after the device has deleted its own objects.
std::unique_ptr<RenderDevice> MakeGlDevice(std::string_view name, std::optional<GlSurface> surface,
                                           std::function<void()> release) {
    return std::make_unique<GlDevice>(name, std::move(surface), std::move(release));
}

std::unique_ptr<RenderDevice> MakeOffscreenDevice() {
    // An extension's function is not sure to be there to link with, so it is looked up at run time
    // and may be null.
    const auto getDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getDisplay) throw Error("off-screen drawing needs EGL's platform displays, which this EGL lacks");
    EGLDisplay display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        throw Error(Format("off-screen drawing needs EGL's surfaceless platform: error {0}", eglGetError()));
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    // No window is ever made from the configuration, so it is chosen by a surface type that needs
    // none.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs < 1) {
        throw Error("off-screen drawing found no EGL configuration for GL ES 3");
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    // Current without any surface, so there is no default framebuffer to draw into. The device
    // gets none to use either: with no GlSurface it draws into its own.
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        throw Error(Format("off-screen drawing cannot make a GL ES 3 context: error {0}", eglGetError()));
    }
    return MakeGlDevice("gl-offscreen", std::nullopt, [display, context] {
        // The context is let go first, since EGL puts off destroying one that is still current.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
    });
}

}  // namespace stage
