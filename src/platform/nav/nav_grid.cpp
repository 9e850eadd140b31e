/*
 * Lays out a grid of nodes on the ground, blocks those that lie within colliders and finds the
 * cheapest ways between the walkable ones. Scan and UpdateBox set the walkable flags with the help
 * of _Block, and _MarkAreas then derives two tables from them: the packed flags that _Line and
 * _Search read, and the areas by which FindPath refuses a goal out of reach. A change to a node's
 * flag must therefore be followed by _MarkAreas. FindPath scans first if nothing has, moves
 * blocked ends to walkable nodes, tries the straight line and searches only when that fails.
 */
#include "platform/nav/nav_grid.h"

#include <algorithm>
#include <cmath>

#include "platform/nav/nav_system.h"
#include "platform/render/layers.h"
#include "platform/scene/box_collider.h"
#include "platform/scene/node.h"

namespace stage {

namespace {

// Whole-number step costs, 1 to 1.4, close to the true 1 to √2. Integer sums are exact, so equal
// ways compare as equal. Even 4096 × 4096 diagonal steps cost about 235 million, which fits in 32
// bits.
constexpr uint32_t STRAIGHT = 10, DIAGONAL = 14;
/// Grids larger than this many nodes a side are cut to it: 16 million nodes at most.
constexpr int LARGEST_SIDE = 4096;

int Side(int nodes) {
    return std::clamp(nodes, 0, LARGEST_SIDE);
}

/// Whole millimetres of a world coordinate, saturated.
int Millimetres(float value) {
    // Worked in double because a float cannot hold the limit 2147483647 exactly. The clamp must
    // come before the cast: converting a value outside the range of int is undefined.
    const double scaled = std::round(static_cast<double>(value) * 1000.0);
    return static_cast<int>(std::clamp(scaled, -2147483647.0, 2147483647.0));
}

// The cost of the way if nothing were blocked: straight steps along both axes, less 6 for each
// pair that one diagonal replaces. For dx 3 and dz 1 that is 10 × 4 − 6 = 34, one diagonal and two
// straight steps. It never exceeds the real cost, which _Search relies on to find the cheapest
// way.
uint32_t Estimate(int dx, int dz) {
    const auto ax = static_cast<uint32_t>(std::abs(dx)), az = static_cast<uint32_t>(std::abs(dz));
    return STRAIGHT * (ax + az) - (2 * STRAIGHT - DIAGONAL) * std::min(ax, az);
}

}  // namespace

Vec3 NavGrid::NodePosition(int index) const {
    const glm::ivec3 at = _nodes[static_cast<size_t>(index)].position;
    return Vec3(at) / 1000.f;
}

int NavGrid::NodeIndexAt(const Vec3& position) const {
    if (_nodes.empty()) return -1;
    const float size = nodeSize > 0 && std::isfinite(nodeSize) ? nodeSize : 1.f;
    const auto along = [&](float world, float middle, int count) {
        // Undoes the layout made in Scan. With 10 nodes of size 1 about 0, world 3.2 gives 3.2 +
        // 4.5 = 7.7, so node 8, whose centre is at 3.5.
        const float cell = (world - middle) / size + 0.5f * static_cast<float>(count - 1);
        if (!std::isfinite(cell)) return 0;
        // The inner clamp keeps the rounded number within int for far-off points; the outer one
        // brings points beyond the grid to its edge nodes.
        return std::clamp(static_cast<int>(std::lround(std::clamp(cell, -1e6f, 1e6f))), 0, count - 1);
    };
    return along(position.z, center.z, _laidDepth) * _laidWidth + along(position.x, center.x, _laidWidth);
}

void NavGrid::Scan() {
    _laidWidth = Side(width);
    _laidDepth = Side(depth);
    const size_t count = static_cast<size_t>(_laidWidth) * static_cast<size_t>(_laidDepth);
    const float size = nodeSize > 0 && std::isfinite(nodeSize) ? nodeSize : 1.f;
    _nodes.assign(count, NavNode{});
    for (int z = 0; z < _laidDepth; ++z) {
        for (int x = 0; x < _laidWidth; ++x) {
            // Half of (count − 1) centres the row: 10 nodes of size 1 run from −4.5 to 4.5 about
            // the middle, while an odd count puts a node on it.
            const Vec3 world =
                center + Vec3((static_cast<float>(x) - 0.5f * static_cast<float>(_laidWidth - 1)) * size, 0,
                              (static_cast<float>(z) - 0.5f * static_cast<float>(_laidDepth - 1)) * size);
            _nodes[static_cast<size_t>(z * _laidWidth + x)].position = {Millimetres(world.x), Millimetres(world.y),
                                                                        Millimetres(world.z)};
        }
    }
    // The table must match the new node count. Its entries carry stamp 0, and a search raises the
    // stamp before using it, so no fresh entry passes for seen.
    _visits.assign(count, Visit{});
    _searchStamp = 0;
    _Block(0, _laidWidth - 1, 0, _laidDepth - 1, RenderLayers::MaskOf(obstacleLayers));
    _MarkAreas();
    _scanned = true;
}

void NavGrid::UpdateBox(const Vec3& centre, const Vec3& extents) {
    if (_nodes.empty()) return;
    const Vec3 reach = glm::abs(extents);
    const int low = NodeIndexAt(centre - reach), high = NodeIndexAt(centre + reach);
    const int fromX = low % _laidWidth, fromZ = low / _laidWidth, toX = high % _laidWidth, toZ = high / _laidWidth;
    bool any = false;
    for (int z = fromZ; z <= toZ; ++z) {
        for (int x = fromX; x <= toX; ++x) {
            const int index = z * _laidWidth + x;
            const Vec3 at = NodePosition(index);
            // Only the nodes whose centres lie within the box; those about it that the range takes in are blocked
            // again below just as a scan would block them.
            if (std::abs(at.x - centre.x) > reach.x || std::abs(at.z - centre.z) > reach.z) continue;
            // Opened first, because _Block only closes nodes: otherwise a collider that has moved
            // away would leave its nodes blocked.
            _nodes[static_cast<size_t>(index)].walkable = true;
            any = true;
        }
    }
    // No node was opened, so the collider pass and the flood over the whole grid are spared.
    if (!any) return;
    _Block(fromX, toX, fromZ, toZ, RenderLayers::MaskOf(obstacleLayers));
    _MarkAreas();
}

void NavGrid::_Block(int fromX, int toX, int fromZ, int toZ, uint32_t mask) {
    if (_nodes.empty()) return;
    for (const BoxCollider* collider : BoxCollider::all()) {
        const int layer = collider->node()->layer();
        // The range test has to come before the shift: shifting a 32-bit value by a negative count
        // or by 32 and more is undefined.
        if (layer < 0 || layer >= 32 || !(mask >> layer & 1u)) continue;
        const BoxCollider::Bounds box = collider->bounds();
        // A box beside the grid still yields edge nodes here, since NodeIndexAt clamps. The exact
        // test of each centre below rejects them.
        const int low = NodeIndexAt(box.min), high = NodeIndexAt(box.max);
        const int x0 = std::max(fromX, low % _laidWidth), x1 = std::min(toX, high % _laidWidth);
        const int z0 = std::max(fromZ, low / _laidWidth), z1 = std::min(toZ, high / _laidWidth);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                NavNode& node = _nodes[static_cast<size_t>(z * _laidWidth + x)];
                const Vec3 at = Vec3(node.position) / 1000.f;
                if (at.x >= box.min.x && at.x <= box.max.x && at.z >= box.min.z && at.z <= box.max.z) {
                    node.walkable = false;
                }
            }
        }
    }
}

void NavGrid::_MarkAreas() {
    _walkable.resize(_nodes.size());
    for (size_t at = 0; at < _nodes.size(); ++at) _walkable[at] = _nodes[at].walkable ? 1 : 0;
    _areas.assign(_nodes.size(), 0);
    uint32_t area = 0;
    for (size_t seed = 0; seed < _nodes.size(); ++seed) {
        if (!_nodes[seed].walkable || _areas[seed]) continue;
        // Diagonal steps need both straight neighbours walkable, so the straight neighbours alone join an area.
        _areas[seed] = ++area;
        // An explicit stack instead of recursion, as one area may hold millions of nodes.
        _flood.assign(1, static_cast<int>(seed));
        while (!_flood.empty()) {
            const int at = _flood.back();
            _flood.pop_back();
            const int x = at % _laidWidth, z = at / _laidWidth;
            const int next[4][2] = {{x - 1, z}, {x + 1, z}, {x, z - 1}, {x, z + 1}};
            for (const auto& [nx, nz] : next) {
                if (nx < 0 || nz < 0 || nx >= _laidWidth || nz >= _laidDepth) continue;
                const auto index = static_cast<size_t>(nz * _laidWidth + nx);
                if (!_nodes[index].walkable || _areas[index]) continue;
                // Marked when pushed, not when popped, so a node enters the stack at most once.
                _areas[index] = area;
                _flood.push_back(static_cast<int>(index));
            }
        }
    }
}

int NavGrid::_NearestWalkable(int index, uint32_t area) const {
    const auto fits = [&](int at) {
        return _nodes[static_cast<size_t>(at)].walkable && (!area || _areas[static_cast<size_t>(at)] == area);
    };
    if (fits(index)) return index;
    const int cx = index % _laidWidth, cz = index / _laidWidth;
    int best = -1;
    // Squared, in nodes. The first hit need not be the nearest: a corner of ring 3 is at 9 + 9 =
    // 18, yet a node straight ahead in ring 4 is at 16. Ring 5 starts at 25, so the walk stops
    // there.
    long long bestDistance = 0;
    const int rings = std::max(_laidWidth, _laidDepth);
    for (int ring = 1; ring <= rings; ++ring) {
        // A node of a later ring is at least `ring` away: past the best one found, nothing nearer is left.
        if (best >= 0 && static_cast<long long>(ring) * ring > bestDistance) break;
        for (int dz = -ring; dz <= ring; ++dz) {
            // The first and last rows of a ring are walked in full, the rows between only at their
            // two ends, so the inner nodes are not tested again.
            const int step = (dz == -ring || dz == ring) ? 1 : 2 * ring;
            for (int dx = -ring; dx <= ring; dx += step) {
                const int x = cx + dx, z = cz + dz;
                if (x < 0 || z < 0 || x >= _laidWidth || z >= _laidDepth) continue;
                const int at = z * _laidWidth + x;
                const long long distance = static_cast<long long>(dx) * dx + static_cast<long long>(dz) * dz;
                if (fits(at) && (best < 0 || distance < bestDistance)) {
                    best = at;
                    bestDistance = distance;
                }
            }
        }
    }
    return best;
}

bool NavGrid::FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& path) {
    path.clear();
    if (!_scanned) Scan();
    if (_nodes.empty()) return false;
    // Area 0 accepts any walkable node; the one found decides the area in which the goal must lie.
    const int start = _NearestWalkable(NodeIndexAt(from), 0);
    if (start < 0) return false;
    const uint32_t area = _areas[static_cast<size_t>(start)];
    const int wanted = NodeIndexAt(to);
    // Only a blocked goal is moved, and then into the start's area. A walkable goal in another
    // area is kept, and the next line refuses it.
    const int goal = _nodes[static_cast<size_t>(wanted)].walkable ? wanted : _NearestWalkable(wanted, area);
    if (goal < 0 || _areas[static_cast<size_t>(goal)] != area) return false;
    if (_Line(start, goal, path)) return true;
    if (!_Search(start, goal)) return false;
    // Parents lead from the goal back to the start, whose parent is −1, hence the reversal.
    for (int at = goal; at >= 0; at = _visits[static_cast<size_t>(at)].parent) path.push_back(NodePosition(at));
    std::reverse(path.begin(), path.end());
    return true;
}

bool NavGrid::_Line(int start, int goal, std::vector<Vec3>& path) const {
    const int sx = start % _laidWidth, sz = start / _laidWidth;
    const int gx = goal % _laidWidth, gz = goal / _laidWidth;
    const int dx = (gx > sx) - (gx < sx), dz = (gz > sz) - (gz < sz);
    const int steps = std::max(std::abs(gx - sx), std::abs(gz - sz));
    // Along a row or a column every other way has a step across and one back, which cost more than two straight
    // steps; along a diagonal, a straight step each way costs more than the diagonal one.
    if (dx != 0 && dz != 0 && std::abs(gx - sx) != std::abs(gz - sz)) return false;
    const auto walkable = [this](int x, int z) { return _walkable[static_cast<size_t>(z * _laidWidth + x)] != 0; };
    for (int step = 1; step <= steps; ++step) {
        const int x = sx + dx * step, z = sz + dz * step;
        if (!walkable(x, z)) return false;
        if (dx != 0 && dz != 0 && (!walkable(x - dx, z) || !walkable(x, z - dz))) return false;  // no corners cut
    }
    // Filled only once every step has passed, so a false return leaves the path empty for the
    // search. When start and goal are the same node there are no steps, and the path is that one
    // point.
    path.reserve(static_cast<size_t>(steps) + 1);
    for (int step = 0; step <= steps; ++step)
        path.push_back(NodePosition((sz + dz * step) * _laidWidth + sx + dx * step));
    return true;
}

bool NavGrid::_Search(int start, int goal) {
    // Raising the stamp makes all earlier visits stale without clearing the table. When it wraps
    // to 0, old stamps could match again, so the table is cleared and counting restarts at 1.
    if (++_searchStamp == 0) {
        std::fill(_visits.begin(), _visits.end(), Visit{});
        _searchStamp = 1;
    }
    const uint32_t stamp = _searchStamp;
    const int width = _laidWidth, depth = _laidDepth;
    const int gx = goal % width, gz = goal / width;
    const uint8_t* walkable = _walkable.data();
    Visit* visits = _visits.data();
    // A min-heap on the estimate; a node may sit in it more than once, its stale entries skipped.
    const auto later = [](const std::pair<uint32_t, int32_t>& a, const std::pair<uint32_t, int32_t>& b) {
        return a.first > b.first;
    };
    _open.clear();
    visits[start] = {stamp, 0, 0, -1};
    _open.push_back({Estimate(start % width - gx, start / width - gz), start});
    while (!_open.empty()) {
        std::pop_heap(_open.begin(), _open.end(), later);
        const int at = _open.back().second;
        _open.pop_back();
        Visit& here = visits[at];
        // A node is pushed again when a cheaper way to it turns up. The cheaper entry is popped
        // first and closes it; the dearer ones end here.
        if (here.closed == stamp) continue;
        here.closed = stamp;
        if (at == goal) return true;
        const int x = at % width, z = at / width;
        // The four straight neighbours first: a diagonal step needs both of its own.
        const bool west = x > 0 && walkable[at - 1], east = x + 1 < width && walkable[at + 1];
        const bool south = z > 0 && walkable[at - width], north = z + 1 < depth && walkable[at + width];
        // Indexed by [dz + 1][dx + 1]. The straight flags are tested first, which both forbids
        // cutting corners and keeps the diagonal lookups inside the table.
        const bool open[3][3] = {
            {south && west && walkable[at - width - 1], south, south && east && walkable[at - width + 1]},
            {west, false, east},
            {north && west && walkable[at + width - 1], north, north && east && walkable[at + width + 1]}};
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (!open[dz + 1][dx + 1]) continue;
                const int next = at + dz * width + dx;
                Visit& there = visits[next];
                // A closed node already has its lowest cost, because the estimate never falls by
                // more than the cost of a step.
                if (there.closed == stamp) continue;
                const uint32_t cost = here.cost + (dx != 0 && dz != 0 ? DIAGONAL : STRAIGHT);
                // On equal cost the parent found first stays.
                if (there.seen == stamp && cost >= there.cost) continue;
                there.seen = stamp;
                there.cost = cost;
                there.parent = at;
                _open.push_back({cost + Estimate(x + dx - gx, z + dz - gz), next});
                std::push_heap(_open.begin(), _open.end(), later);
            }
        }
    }
    return false;
}

void NavGrid::Start() {
    // A FindPath call before this one may have scanned already.
    if (!_scanned) Scan();
}

void NavGrid::OnEnable() {
    NavSystem::_AddGraph(this);
}

void NavGrid::OnDisable() {
    NavSystem::_RemoveGraph(this);
}

STAGE_COMPONENT(NavGrid);

}  // namespace stage
