#pragma once

#include "platform/scene/component.h"
#include "platform/scene/node.h"

namespace stage {

/// The size of a scene's walkable area and the node of its mesh, as the scene file sets them. The last one to wake
/// is `Instance()` until it is destroyed.
class MapNavMesh : public Component {
public:
    float width = 10;
    float height = 10;
    Ref<Node> mesh;

    static MapNavMesh* Instance() { return _instance.Get(); }

    void Awake() override { _instance = Ref<MapNavMesh>(this); }
    void OnDestroy() override {
        if (_instance.Get() == this) _instance = nullptr;
    }

    static constexpr auto FIELDS = std::tuple{Field("width", &MapNavMesh::width), Field("height", &MapNavMesh::height),
                                              Field("mesh", &MapNavMesh::mesh)};

private:
    static inline Ref<MapNavMesh> _instance;
};

}  // namespace stage
