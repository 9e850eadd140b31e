/*
 * Gathers what the active cameras see into a sorted draw list, joins neighbouring pieces that draw
 * alike, and hands the joined pieces to the current render device as draw calls. All of it works
 * on one shared state, which holds the device, the frame settings and buffers reused from frame to
 * frame. Start installs a device and lets frames be drawn; DrawFrame then either uses up a skipped
 * frame or renders, first the cameras that draw into textures and then those that draw to the
 * screen. Changing the device goes through one helper, which carries the frame-keeping setting
 * over and marks that nothing has been drawn yet.
 */
#include "platform/render/graphics.h"

#include <algorithm>

#include "platform/engine/clock.h"
#include "platform/engine/device.h"
#include "platform/engine/engine.h"
#include "platform/render/gl_device.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/render/window.h"
#include "platform/scene/node.h"
#include "platform/util/console.h"
#include "platform/util/error.h"
#include "platform/util/format.h"
#include "platform/util/immortal.h"

namespace stage {
namespace {

/// What must match for two pieces to be drawn in one call.
struct BatchKey {
    Shader* shader = nullptr;
    uint32_t keywords = 0;
    const Material* material = nullptr;
    const PropertyBlock* block = nullptr;
    Texture* texture = nullptr;
    // Stays zero unless the shader reads it, so that pieces differing only in their sprite
    // rectangle can still share a batch.
    Vec4 spriteRect{0};
    DrawState state;

    // Property blocks match by content as well as by address: two separate blocks holding equal
    // values do not split a batch, while a block against none does. Materials match by address
    // alone, so two equal materials are drawn apart.
    bool Joins(const BatchKey& other) const {
        const bool sameBlock = block == other.block || (block && other.block && *block == *other.block);
        return shader == other.shader && keywords == other.keywords && material == other.material && sameBlock &&
               texture == other.texture && spriteRect == other.spriteRect && state == other.state;
    }
};

// The one state behind the static functions of Graphics. It starts with a null device, so device()
// has something to refer to even before Start.
struct GraphicsState {
    std::unique_ptr<RenderDevice> device = MakeNullDevice();
    uint32_t generation = 1;
    GraphicsMode mode = GraphicsMode::Null;
    // When empty, each frame takes the size that Device::screenSize() gives at that moment.
    std::optional<Vec2i> frameSize;
    bool started = false;  // Start has run: frames are drawn
    bool drewFrame = false;
    bool keepFrames = false;
    int64_t framesToSkip = 0;
    int drawCalls = 0;
    // Plain pointers, not owned: whoever adds a source has to remove it before it goes away.
    std::vector<DrawSource*> sources;
    // Snapshots of the frame, kept for their room so that a frame like the last allocates nothing.
    std::vector<Camera*> cameras;
    std::vector<Renderer*> renderers;
    std::vector<DrawSource*> sourcesNow;
    // Refilled for each camera. The batch pointers and spans below point into it, so it must not
    // change between sorting and the last draw of that camera.
    DrawList list;
    std::vector<const DrawList::Item*> batched;
    std::vector<Vertex> batchVertices;
    std::vector<uint32_t> batchIndices;
    std::vector<Uniform> uniforms;
    std::vector<TextureBinding> textures;
    /// The texture that the camera being drawn draws into, or null for the frame.
    Texture* target = nullptr;
};

GraphicsState& State() {
    return Immortal<GraphicsState>();
}

// Works out everything that decides whether a piece can share a draw call. A material without a
// shader gets the placeholder shader and no keywords, but stays in the key, so its properties are
// still laid over the shader's defaults.
BatchKey KeyOf(const DrawSubmission& submission) {
    BatchKey key;
    const Material* material = submission.material;
    key.shader = material && material->shader() ? material->shader().get() : Shader::Placeholder().get();
    key.keywords = material && material->shader() ? material->keywordMask() : 0;
    key.material = material;
    key.block = submission.block;
    key.texture = submission.texture;
    // The first texture found wins: the submission's own, then the block's, then the material's,
    // and white at last. The key therefore never holds a null texture.
    if (!key.texture && submission.block) key.texture = submission.block->GetTexture(Shader::ID_MAIN_TEX).get();
    if (!key.texture && material) key.texture = material->mainTexture().get();
    if (!key.texture) key.texture = Texture::White().get();
    const ShaderSource& source = key.shader->source();
    if (source.readsSpriteRect) key.spriteRect = submission.spriteRect;
    key.state = DrawState{source.blend,          source.depthTest,   source.depthWrite, source.cullBack,
                          submission.colorWrite, submission.stencil, submission.scissor};
    return key;
}

// Replaces the value in place when the name is already there, so a later layer overrides an
// earlier one and each name is listed once. The search is linear.
void SetUniform(std::vector<Uniform>& uniforms, Uniform uniform) {
    for (Uniform& present : uniforms) {
        if (present.name == uniform.name) {
            present = uniform;
            return;
        }
    }
    uniforms.push_back(uniform);
}

void SetTexture(std::vector<TextureBinding>& textures, std::string_view name, Texture* texture) {
    // A texture cannot be read while it is drawn into: a camera that sees its own picture sees white there.
    if (!texture || texture == State().target) texture = Texture::White().get();
    // Taken only after white has been put in for a null texture or the current target, so the
    // binding carries the id of what is really read.
    const TextureId id = texture->deviceTexture();
    for (TextureBinding& present : textures) {
        if (present.name == name) {
            present.texture = id;
            return;
        }
    }
    textures.push_back({name, id});
}

// Lays one layer of properties over those already gathered. The order of calls decides who wins:
// in DrawBatch the shader's defaults come first, then the material, then the block.
void Lay(const ShaderProperties& properties, std::vector<Uniform>& uniforms, std::vector<TextureBinding>& textures) {
    for (const auto& property : properties.properties()) {
        const std::string_view name = PropertyName(property.id);
        switch (property.kind) {
            case ShaderProperties::Kind::Float:
                SetUniform(uniforms, {name, property.value, nullptr, 1});
                break;
            case ShaderProperties::Kind::Vector:
                SetUniform(uniforms, {name, property.value, nullptr, 4});
                break;
            case ShaderProperties::Kind::Texture:
                // The main texture is left out because KeyOf has already chosen it by its own
                // order, and DrawBatch has bound it; setting it here could undo the submission's
                // own texture.
                if (property.id != Shader::ID_MAIN_TEX) SetTexture(textures, name, property.texture.get());
                break;
        }
    }
}

bool AllWhite(std::span<const Vertex> vertices) {
    return std::ranges::all_of(vertices, [](const Vertex& vertex) { return vertex.color == Rgba8{}; });
}

/// Draws the pieces of one batch, `items` of `list`: a piece alone straight from the list, when its indices keep
/// within its vertices (a kept piece's source has made sure of it), else joined into one buffer.
void DrawBatch(const BatchKey& key, const Mat4& viewProjection, const DrawList& list,
               std::vector<const DrawList::Item*>& items) {
    auto& state = State();
    std::span<const Vertex> vertices;
    std::span<const uint32_t> indices;
    // A piece with another index base cannot go straight from the list: its indices would first
    // have to be shifted to start at zero.
    if (items.size() == 1 && items.front()->indexBase == 0) {
        const DrawList::Item& item = *items.front();
        vertices = list.VerticesOf(item);
        indices = list.IndicesOf(item);
        // One index out of range empties the span, which sends the piece through the joining path
        // below, where such indices are replaced. With 3 vertices, an index of 5 does this.
        if (!item.keptIndices &&
            std::ranges::any_of(indices, [&](uint32_t index) { return index >= item.vertexCount; }))
            indices = {};
    }
    if (indices.empty()) {
        state.batchVertices.clear();
        state.batchIndices.clear();
        for (const DrawList::Item* item : items) {
            // Where this piece's vertices begin in the joined buffer. With 4 vertices already
            // there, a piece of base 10 has its index 12 turned into 12 - 10 + 4 = 6. An index
            // below the base wraps round to a huge unsigned number and so fails the same range
            // check as one that is too high.
            const auto first = static_cast<uint32_t>(state.batchVertices.size());
            const std::span<const Vertex> in = list.VerticesOf(*item);
            state.batchVertices.insert(state.batchVertices.end(), in.begin(), in.end());
            const size_t at = state.batchIndices.size();
            state.batchIndices.resize(at + item->indexCount);
            uint32_t* out = state.batchIndices.data() + at;
            const uint32_t base = item->indexBase;
            for (const uint32_t index : list.IndicesOf(*item)) {
                // An index outside the piece's own vertices would read another's: it is dropped to the first.
                const uint32_t own = index - base;
                *out++ = first + (own < item->vertexCount ? own : 0);
            }
        }
        vertices = state.batchVertices;
        indices = state.batchIndices;
    }
    // Emptied before the early return, so the caller can gather the next batch at once on either
    // way out. The spans stay valid, as they point into the list or the joined buffers.
    items.clear();
    if (indices.empty()) return;
    auto& uniforms = state.uniforms;
    auto& textures = state.textures;
    uniforms.clear();
    textures.clear();
    // Passed by address, so the matrix has to outlive the Draw call below; DrawCamera keeps it for
    // the whole camera.
    uniforms.push_back({"u_viewProjection", Vec4(0), &viewProjection});
    uniforms.push_back({"_Time", Vec4(static_cast<float>(Clock::time()), 0, 0, 0)});
    uniforms.push_back({"_SpriteRect", key.spriteRect});
    // White unless a later layer names a colour, so a shader whose properties lack one is still
    // given a value.
    uniforms.push_back({"_Color", Vec4(1)});
    SetTexture(textures, "_MainTex", key.texture);
    Lay(key.shader->source().defaults, uniforms, textures);
    if (key.material) Lay(*key.material, uniforms, textures);
    if (key.block) Lay(*key.block, uniforms, textures);
    uint32_t keywords = key.keywords;
    const uint32_t variants = key.shader->engineVariants();
    if (variants & Shader::WHITE_COLOR) {
        // Looked up only after all layers are laid, so the final value counts: a white material
        // under a red block does not get the variant.
        const auto color = std::ranges::find(uniforms, std::string_view("_Color"), &Uniform::name);
        if (color != uniforms.end() && color->value == Vec4(1)) keywords |= Shader::WHITE_COLOR;
    }
    if ((variants & Shader::WHITE_VERTICES) && AllWhite(vertices)) keywords |= Shader::WHITE_VERTICES;
    const Mat4& view = viewProjection;
    // These four numbers give a point's w after the transform. At (0, 0, 0, 1) w stays 1, as under
    // an orthographic camera; a perspective matrix fails the test.
    if ((variants & Shader::AFFINE_VIEW) && Vec4(view[0][3], view[1][3], view[2][3], view[3][3]) == Vec4(0, 0, 0, 1))
        keywords |= Shader::AFFINE_VIEW;
    DrawCall call;
    call.program = key.shader->Program(keywords);
    call.vertices = vertices;
    call.indices = indices;
    call.uniforms = uniforms;
    call.textures = textures;
    call.state = key.state;
    state.device->Draw(call);
}

// Draws one camera into whatever target is current: clears, gathers, sorts, then batches. Render
// begins the frame, and the target if there is one, beforehand.
void DrawCamera(Camera& camera) {
    auto& state = State();
    RenderDevice& device = *state.device;
    device.SetViewport(camera.pixelRect());
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            device.Clear(CLEAR_COLOR | CLEAR_DEPTH | CLEAR_STENCIL, camera.backgroundColor);
            break;
        case CameraClearFlags::Depth:
            device.Clear(CLEAR_DEPTH | CLEAR_STENCIL, camera.backgroundColor);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    DrawList& list = state.list;
    list.Clear();
    // By snapshot: a renderer that goes away while the frame is gathered must not shift the walk.
    std::vector<Renderer*>& renderers = state.renderers;
    renderers = Renderer::all();
    for (Renderer* renderer : renderers) {
        if (renderer->isActiveAndEnabled() && camera.DrawsLayer(renderer->node()->layer())) {
            Guarded([&] { renderer->Collect(camera, list); });
        }
    }
    std::vector<DrawSource*>& sources = state.sourcesNow;
    sources = state.sources;
    for (DrawSource* source : sources) Guarded([&] { source->Collect(camera, list); });
    // Must come before batching, since only pieces next to each other in the sorted order are ever
    // joined.
    list.Sort();

    const Mat4 viewProjection = camera.viewProjectionMatrix();
    std::optional<BatchKey> batch;
    // Points into the list's items, which stay put during this walk.
    const DrawSubmission* keyed = nullptr;  // the piece that `batch` was worked out for
    std::vector<const DrawList::Item*>& batched = state.batched;
    batched.clear();
    for (const DrawList::Item& item : list.items()) {
        if (item.indexCount == 0) continue;
        // Pieces in a row mostly draw alike: the key is worked out again only when what it depends on differs.
        if (!keyed || !keyed->DrawsAlike(item.submission)) {
            const BatchKey key = KeyOf(item.submission);
            // The finished batch is drawn before its key is replaced. For keys A, A, B, A this
            // gives three draws: the last A does not join the first two, as that would change the
            // drawing order.
            if (batch && !batch->Joins(key)) DrawBatch(*batch, viewProjection, list, batched);
            batch = key;
            keyed = &item.submission;
        }
        batched.push_back(&item);
    }
    // The loop draws a batch only when a differing piece follows, so the last one is still waiting
    // here.
    if (batch) DrawBatch(*batch, viewProjection, list, batched);
}

// The new generation lets holders of device objects notice that the device they were made on has
// been replaced.
void InstallDevice(std::unique_ptr<RenderDevice> device, GraphicsMode mode) {
    auto& state = State();
    state.device = std::move(device);
    state.device->KeepFrames(state.keepFrames);
    state.mode = mode;
    ++state.generation;
    state.drewFrame = false;
}

}  // namespace

void Graphics::Start(GraphicsMode mode, std::optional<Vec2i> size) {
    auto& state = State();
    state.frameSize = size;
    try {
        switch (mode) {
            case GraphicsMode::Window:
                Window::Open(size);
                InstallDevice(Window::MakeDevice(), mode);
                // A window can change size, so the requested size serves only for opening it, and
                // frames follow the screen size from then on.
                state.frameSize.reset();
                break;
            case GraphicsMode::Offscreen:
                InstallDevice(MakeOffscreenDevice(), mode);
                if (size) Device::SetScreen(*size, Device::dpi());
                break;
            case GraphicsMode::Null:
                InstallDevice(MakeNullDevice(), mode);
                break;
        }
    } catch (const Error& failure) {
        // Only Error is handled here. The null device takes over and mode() reports Null, so the
        // program runs on without a picture.
        Console::Err(Format("nothing will be drawn: {0}", failure.what()));
        InstallDevice(MakeNullDevice(), GraphicsMode::Null);
    }
    state.started = true;
}

void Graphics::PresentIfDrawn() {
    // A frame that the driver has drawn by the time the next begins is shown before that frame's work.
    if (State().started) State().device->PresentIfDrawn();
}

void Graphics::DrawFrame() {
    auto& state = State();
    if (!state.started) return;
    // The frame that the game quits in is its last: it is drawn, so that a screenshot shows it.
    if (state.framesToSkip > 0 && !Engine::isQuitting()) {
        // After SkipFrames(3), three calls return here and the fourth renders.
        --state.framesToSkip;
        return;
    }
    Render();
}

void Graphics::Stop() {
    // The window's device is let go before the window closes.
    InstallDevice(MakeNullDevice(), GraphicsMode::Null);
    Window::Close();
}

GraphicsMode Graphics::mode() {
    return State().mode;
}

RenderDevice& Graphics::device() {
    return *State().device;
}

uint32_t Graphics::deviceGeneration() {
    return State().generation;
}

void Graphics::Render() {
    auto& state = State();
    RenderDevice& device = *state.device;
    device.BeginFrame(state.frameSize.value_or(Device::screenSize()));
    std::vector<Camera*>& cameras = state.cameras;
    Camera::GetAllCameras(cameras);
    // Textures first, so that the screen shows what they hold this frame.
    for (Camera* camera : cameras) {
        RenderTexture* target = camera->targetTexture.get();
        if (!target || !camera->isActiveAndEnabled()) continue;
        const TextureId id = target->deviceTexture();
        if (id == Texture::Placeholder()->deviceTexture()) continue;  // the device cannot take it: logged once
        Guarded([&] {
            device.BeginTarget(id);
            state.target = target;
            DrawCamera(*camera);
        });
        // Reset before the next camera; otherwise SetTexture would go on giving white to those
        // that show this texture on the screen.
        state.target = nullptr;
        device.EndTarget();
    }
    // The screen starts black unless its first camera clears it: a camera that clears only depth, such as the UI's
    // over a scene camera that is off, must not draw over what earlier frames left.
    const auto first = std::ranges::find_if(
        cameras, [](const Camera* camera) { return !camera->targetTexture && camera->isActiveAndEnabled(); });
    // Only the first active screen camera matters: later ones draw over its picture, so their
    // clear flags need no check here.
    if (first == cameras.end() || (*first)->clearFlags == CameraClearFlags::Depth ||
        (*first)->clearFlags == CameraClearFlags::Nothing) {
        device.Clear(CLEAR_COLOR | CLEAR_DEPTH | CLEAR_STENCIL, COLOR_BLACK);
    }
    for (Camera* camera : cameras) {
        if (!camera->targetTexture && camera->isActiveAndEnabled()) DrawCamera(*camera);
    }
    device.EndFrame();
    state.drawCalls = device.drawCalls();
    state.drewFrame = true;
}

void Graphics::SkipFrames(int64_t frames) {
    // A negative count is taken as zero, and a new call replaces what was left of the earlier one.
    State().framesToSkip = std::max<int64_t>(frames, 0);
}

int Graphics::drawCalls() {
    return State().drawCalls;
}

int64_t Graphics::framesDrawn() {
    return State().device->framesDrawn();
}

void Graphics::KeepFrames(bool keep) {
    // Remembered as well as passed on, so that a device installed later gets the same setting.
    State().keepFrames = keep;
    State().device->KeepFrames(keep);
}

Pixels Graphics::Screenshot() {
    auto& state = State();
    // Empty until a frame has been rendered on the current device; a picture drawn on an earlier
    // device does not count.
    return state.drewFrame ? state.device->ReadPixels() : Pixels();
}

void Graphics::SaveScreenshot(const std::filesystem::path& path) {
    const Pixels pixels = Screenshot();
    if (pixels.rgba.empty()) {
        throw Error(Format("{0}: no frame has been drawn that could be read back ({1} drawing)", path.string(),
                           State().device->name()));
    }
    SavePng(pixels, path);
}

void Graphics::AddSource(DrawSource* source) {
    // Null and sources already present are ignored, so adding twice does not draw twice and one
    // removal is enough.
    if (source && std::ranges::find(State().sources, source) == State().sources.end()) {
        State().sources.push_back(source);
    }
}

void Graphics::RemoveSource(DrawSource* source) {
    std::erase(State().sources, source);
}

}  // namespace stage
