#pragma once

#include <memory>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/render/texture.h"

namespace stage {

/// A static mesh: vertices in its own space, triangles wound clockwise as seen from the front, and parts that each
/// draw with a texture of their own. Asset kinds "gltf" (with its buffers and pictures embedded) and "glb": every
/// triangle primitive of the default scene, placed by its nodes, with each primitive's base colour baked into the
/// vertex colours and its base colour texture as the part's. Main thread only.
class Mesh : public Asset {
public:
    struct Part {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        /// Null draws the material's texture.
        std::shared_ptr<Texture> texture;
    };

    std::vector<Vec3> positions;
    /// As many as positions, or none (white).
    std::vector<Rgba8> colors;
    /// As many as positions, or none (zero).
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;
    /// Empty means one part of every index, without a texture.
    std::vector<Part> parts;

    /// Throws Error when the lists do not fit together: an index past the vertices, or colours or texture
    /// coordinates of another count.
    void Validate() const;
};

}  // namespace stage
