#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/vector.h"
#include "platform/scene/component.h"

namespace stage {

/// A node of a grid: where it stands, in whole millimetres, and whether a unit may stand there.
struct NavNode {
    glm::ivec3 position{0};
    bool walkable = true;
};

/// A grid of `width` × `depth` square nodes of `nodeSize` world units on the ground (the x–z plane), centred on
/// `center`. Node (x, z) is at index z × width + x, so node 0 and the last node are opposite corners. A node is
/// blocked when its centre lies, across x and z, within an enabled box collider of one of `obstacleLayers`. The grid
/// scans when it starts (or on Scan), and a part of it is tested again by Update. Paths run between the centres of
/// neighbouring walkable nodes, the eight around each, and never cut the corner of a blocked node. Main thread only.
class NavGrid : public Component {
public:
    Vec3 center{0};
    int width = 10;
    int depth = 10;
    float nodeSize = 1;
    std::vector<std::string> obstacleLayers{"Obstacle"};

    const std::vector<NavNode>& nodes() const { return _nodes; }
    bool isScanned() const { return _scanned; }
    /// World position of node `index`.
    Vec3 NodePosition(int index) const;
    /// The node nearest a world position, within the grid; -1 for a grid of no nodes.
    int NodeIndexAt(const Vec3& position) const;

    /// Lays the nodes out again and tests every one.
    void Scan();
    /// Tests again the nodes whose centres lie within the box about `centre`, `extents` each way (half its size).
    void UpdateBox(const Vec3& centre, const Vec3& extents);
    /// The way from the node nearest `from` to the node nearest `to`, as world points, first to last. A blocked end
    /// is replaced by the nearest walkable node (for the goal, the nearest one that the start can reach). False, with
    /// `path` empty, when no walkable node can be had or the goal lies apart from the start: that is known from the
    /// grid's areas without a search. Nothing is allocated once the grid has searched once, but the path's room.
    /// The same ends give the same way, and a way along one row, column or diagonal is taken without a search.
    bool FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& path);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void _Block(int fromX, int toX, int fromZ, int toZ, uint32_t mask);
    void _MarkAreas();
    /// The walkable node nearest `index`, of `area` unless it is 0; -1 when none.
    int _NearestWalkable(int index, uint32_t area) const;
    /// The way when `start` and `goal` share a row, a column or a diagonal with nothing in the way: the only
    /// shortest one, so the one that the search would find. False when there is none such.
    bool _Line(int start, int goal, std::vector<Vec3>& path) const;
    bool _Search(int start, int goal);

    /// What a search knows of a node: it is current only while `seen` is the search's stamp.
    struct Visit {
        uint32_t seen = 0;
        uint32_t closed = 0;
        uint32_t cost = 0;
        int32_t parent = -1;
    };

    std::vector<NavNode> _nodes;
    std::vector<uint32_t> _areas;    // 0 for a blocked node; nodes that reach one another share an area
    std::vector<uint8_t> _walkable;  // 1 for a walkable node, the nodes' flags packed for the search
    bool _scanned = false;
    int _laidWidth = 0, _laidDepth = 0;
    // The search's scratch, kept between searches.
    std::vector<Visit> _visits;
    std::vector<std::pair<uint32_t, int32_t>> _open;
    std::vector<int> _flood;
    uint32_t _searchStamp = 0;

public:
    static constexpr auto FIELDS =
        std::tuple{Field("center", &NavGrid::center), Field("width", &NavGrid::width), Field("depth", &NavGrid::depth),
                   Field("nodeSize", &NavGrid::nodeSize), Field("obstacleLayers", &NavGrid::obstacleLayers)};
};

}  // namespace stage
