#pragma once

#include <vector>

#include "platform/math/vector.h"
#include "platform/scene/component.h"

namespace stage {

/// A box on its node that the navigation grid scans against: `center` and `size` in the node's own space. Its node's
/// layer says which grids it blocks. Main thread only.
class BoxCollider : public Component {
public:
    Vec3 center{0};
    Vec3 size{1};

    /// The smallest box along the world's axes around the node's turned and scaled box.
    struct Bounds {
        Vec3 min{0};
        Vec3 max{0};
    };
    Bounds bounds() const;

    /// The enabled colliders on active nodes, in the order they were enabled.
    static const std::vector<BoxCollider*>& all();

    void OnEnable() override;
    void OnDisable() override;

    static constexpr auto FIELDS = std::tuple{Field("center", &BoxCollider::center), Field("size", &BoxCollider::size)};
};

}  // namespace stage
