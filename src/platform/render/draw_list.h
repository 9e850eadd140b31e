#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/render/render_device.h"

namespace stage {

class Material;
class PropertyBlock;
class Texture;

/// Where one piece of geometry goes in a camera's drawing, and how it is drawn. Pointers are held for the frame
/// only: whoever submits keeps what they point at alive until the frame is drawn.
struct DrawSubmission {
    /// Null draws with the placeholder.
    const Material* material = nullptr;
    /// Laid over the material's values; may be null.
    const PropertyBlock* block = nullptr;
    /// The texture drawn as _MainTex, in place of the material's; null keeps the material's.
    Texture* texture = nullptr;
    /// The sprite's rectangle in texture coordinates, for shaders that read it.
    Vec4 spriteRect{0, 0, 1, 1};

    /// Sorting: by the queue's class (opaque below 2500 first), the sorting layer's value, the order, then the
    /// distance from the camera (farther first, nearer first for opaque ones), then the order of submission.
    int sortingLayerValue = 0;
    int sortingOrder = 0;
    float distance = 0;
    /// Pieces of one sorting group keep together: they sort among the rest by the group's layer, order and distance,
    /// and among themselves by their own. 0 is none.
    uint32_t sortingGroup = 0;
    int groupLayerValue = 0;
    int groupOrder = 0;
    float groupDistance = 0;

    /// The shader's unless set.
    std::optional<int> queue;
    StencilState stencil;
    std::optional<PixelRect> scissor;
    bool colorWrite = true;

    /// Whether the two draw with the same material, values, texture and states, as far as that can be told without
    /// working out their shaders: pieces that do can be drawn in one call.
    bool DrawsAlike(const DrawSubmission& other) const {
        return material == other.material && block == other.block && texture == other.texture &&
               spriteRect == other.spriteRect && colorWrite == other.colorWrite && stencil == other.stencil &&
               scissor == other.scissor;
    }
};

/// The geometry of one camera's frame, gathered from renderers and canvases, then sorted and joined into as few draw
/// calls as their materials, textures and states allow. Vertices are in world space.
class DrawList {
public:
    struct Item {
        DrawSubmission submission;
        int queue = 3000;
        uint32_t sequence = 0;
        uint32_t firstVertex = 0, vertexCount = 0;
        uint32_t firstIndex = 0, indexCount = 0;
        /// For geometry that its source keeps: where it lies, and the vertex that its indices count from. Null for
        /// geometry in the list's own buffers, at `firstVertex` and `firstIndex`.
        const Vertex* keptVertices = nullptr;
        const uint32_t* keptIndices = nullptr;
        uint32_t indexBase = 0;
    };
    struct Geometry {
        std::span<Vertex> vertices;
        /// Each counts from the piece's own first vertex.
        std::span<uint32_t> indices;
    };

    /// Room for a piece of geometry, to be filled in by the caller before anything else is added.
    Geometry Add(const DrawSubmission& submission, size_t vertexCount, size_t indexCount);
    /// A piece whose source keeps its vertices and indices, unchanged until the frame is drawn: nothing is copied.
    /// Its indices count from `firstIndexed`, the vertex that `vertices` begins with, and the source has made sure that
    /// each lies within `vertices`.
    void AddKept(const DrawSubmission& submission, std::span<const Vertex> vertices, std::span<const uint32_t> indices,
                 uint32_t firstIndexed);
    /// Four corners, lower left, upper left, upper right, lower right: two triangles.
    void AddQuad(const DrawSubmission& submission, const Vertex (&corners)[4]);

    void Clear();
    /// In drawing order.
    void Sort();
    const std::vector<Item>& items() const { return _items; }
    std::span<const Vertex> VerticesOf(const Item& item) const {
        return item.keptVertices ? std::span(item.keptVertices, item.vertexCount)
                                 : std::span(_vertices).subspan(item.firstVertex, item.vertexCount);
    }
    /// Counted from the item's `indexBase`.
    std::span<const uint32_t> IndicesOf(const Item& item) const {
        return item.keptIndices ? std::span(item.keptIndices, item.indexCount)
                                : std::span(_indices).subspan(item.firstIndex, item.indexCount);
    }

private:
    void _AddItem(const DrawSubmission& submission, size_t vertexCount, size_t indexCount);

    std::vector<Item> _items;
    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<Item> _sorted;  // kept for its room, so that sorting a frame like the last allocates nothing
};

}  // namespace stage
