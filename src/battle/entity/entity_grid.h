#pragma once

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "battle/actor/actor_transform.h"
#include "core/pool/obj_pool.h"

namespace stage {

class Entity;

/// The registry's entities binned by the cached position of their actors on the ground plane, in square cells, one
/// set of cells a camp, so that a scan around one point visits only the entities near it, and of the camps it wants.
/// A scan gets a superset of the entities whose actors are within its reach, and applies its own test to each: it
/// finds the same entities as a walk of the whole registry. An entity whose actor moved, or whose camp changed, since
/// the last scan is binned again at the next; one not binned yet (no actor, a position that is not finite) is a
/// candidate of every scan.
class EntityGrid {
public:
    static constexpr float CELL_SIZE = 4.0f;

    /// The camps (`EntityDbase::campType`) whose entities a scan wants. An entity without attributes has no camp: it
    /// is neither an enemy nor a friend of any.
    struct Camps {
        enum class Kind : uint8_t { All, Other, Same, None };
        Kind kind = Kind::All;
        int camp = 0;

        static Camps All() { return {}; }
        /// Those of a camp other than `src`'s (none when `src` has no camp), as `EntityExt::IsEnemy` takes them.
        static Camps EnemiesOf(const Entity* src);
        /// Those of `src`'s camp, `src` among them (none when it has no camp), as `EntityExt::IsFriendly` takes them.
        static Camps FriendsOf(const Entity* src);
    };

    EntityGrid() = default;
    EntityGrid(const EntityGrid&) = delete;
    EntityGrid& operator=(const EntityGrid&) = delete;
    ~EntityGrid() { Clear(); }

    /// Scans walk the whole registry instead when off; for comparing the two.
    static inline bool enabled = true;

    /// Called in registry order, as each entity joins the registry's list.
    void Add(Entity* e);
    void Remove(Entity* e);
    void Clear();
    /// The largest radius of any entity, so that a scan reaches the edges of the entities near it.
    static void NoteRadius(float radius) {
        if (std::fabs(radius) > _radiusBound) _radiusBound = std::fabs(radius);
    }
    /// Some entity's camp changed: every grid checks its camps at its next scan.
    static void NoteCampChange() { ++_campChanges; }

    /// The candidates of a scan whose test passes only for entities whose x-z position is within `reach` (their
    /// radius aside) of (`x`, `z`), and of `camps`, in registry order, into `out`. False, leaving `out` empty, when
    /// the grid is off or the reach is not a finite size: the caller walks the registry instead.
    bool Gather(float x, float z, float reach, std::vector<Entity*>& out, Camps camps = Camps::All());

    /// The same candidates handed to `visit(entity, order)` ring of cells by ring of cells, outward from the cell of
    /// (`x`, `z`): every candidate of a ring before any of the next, in no set order within one. `order` follows the
    /// registry's order. Between rings `more(bound)` says whether to go on, `bound` being at most the x-z distance
    /// from (`x`, `z`) of any candidate still to come; a `visit` that returns true ends the scan. So a search for
    /// the nearest can stop at the first ring that cannot beat what it found, and a search for any at the first.
    /// `visit` must not scan this grid. False, having visited nothing, when `Gather` would be.
    template <class Visit, class More>
    bool Scan(float x, float z, float reach, Camps camps, Visit&& visit, More&& more) {
        Rings rings;
        if (!_Begin(x, z, reach, camps, rings)) return false;
        std::vector<Entry*> ring = std::exchange(_spareRing, {});
        for (int64_t k = 0; k <= rings.last; ++k) {
            _Ring(rings, k, ring);
            bool stop = false;
            for (const Entry* entry : ring) {
                if ((stop = visit(entry->entity, entry->order))) break;
            }
            if (stop || (k < rings.last && !more(_Bound(rings, k)))) break;
        }
        ring.clear();
        _spareRing = std::move(ring);
        return true;
    }

private:
    struct Entry final : IPositionWatcher {
        void OnPositionChanged() override;

        EntityGrid* grid = nullptr;
        Entity* entity = nullptr;
        PooledRef<ActorTransform> actor;
        uint64_t order = 0;
        int64_t cx = 0;
        int64_t cz = 0;
        size_t layer = 0;
        size_t slot = 0;
        float x = 0;
        float z = 0;
        bool binned = false;
        /// Binned outside the laid cells, in `_far`.
        bool far = false;
        bool loose = false;
    };
    /// The laid cells of one camp, or of the entities without one, row by row.
    struct Layer {
        bool hasCamp = false;
        int camp = 0;
        std::vector<std::vector<Entry*>> cells;
    };
    /// A scan's square of cells about its point, cut to the laid cells, and its rings.
    struct Rings {
        Camps camps;
        float x = 0, z = 0, r = 0;
        int64_t cx = 0, cz = 0;
        int64_t cx0 = 0, cx1 = -1, cz0 = 0, cz1 = -1;
        int64_t last = 0;
        /// Too many cells to visit one by one: a single ring of every entry.
        bool everyEntry = false;

        /// Within the square of reach about the point.
        bool Near(const Entry& entry) const { return std::fabs(entry.x - x) <= r && std::fabs(entry.z - z) <= r; }
    };

    /// Whether cell (`cx`, `cz`) is one of the laid cells.
    bool _Laid(int64_t cx, int64_t cz) const {
        return cx >= _originX && cx < _originX + _width && cz >= _originZ && cz < _originZ + _depth;
    }
    /// Where laid cell (`cx`, `cz`) lies in a layer's cells.
    size_t _CellIndex(int64_t cx, int64_t cz) const {
        return static_cast<size_t>((cz - _originZ) * _width + cx - _originX);
    }
    /// The list that holds the entry while it is binned: its cell, or `_far`.
    std::vector<Entry*>& _BinOf(const Entry& entry) {
        return entry.far ? _far : _layers[entry.layer].cells[_CellIndex(entry.cx, entry.cz)];
    }
    static void _Detach(Entry& entry);
    void _Loosen(Entry& entry);
    void _Unbin(Entry& entry);
    void _Bin(Entry& entry);
    /// Lays the cells again over at least the cells from (`cx0`, `cz0`) to (`cx1`, `cz1`), with room about them;
    /// false, changing nothing, when that is too many cells.
    bool _Lay(int64_t cx0, int64_t cz0, int64_t cx1, int64_t cz1);
    void _Flush();
    void _CheckCamps();
    size_t _LayerOf(const Entity* e);
    static bool _Wants(const Layer& layer, Camps camps);
    /// Flushes, and sets the scan up with the layers it wants in `_wanted`.
    bool _Begin(float x, float z, float reach, Camps camps, Rings& rings);
    /// The unbinned and far candidates, and every candidate when the scan visits every entry, into `out`.
    void _Extras(const Rings& rings, std::vector<Entry*>& out);
    /// The candidates of ring `k` (the laid cells `k` cells away from the centre one, as a square), the unbinned
    /// and far ones in ring 0, into `out`.
    void _Ring(const Rings& rings, int64_t k, std::vector<Entry*>& out);
    /// The candidates of the wanted layers' cells from (`x0`, `z0`) to (`x1`, `z1`), which lie in the square in
    /// reach, into `out`.
    void _Cells(const Rings& rings, int64_t x0, int64_t x1, int64_t z0, int64_t z1, std::vector<Entry*>& out) const;
    static float _Bound(const Rings& rings, int64_t k);

    std::unordered_map<const Entity*, Entry> _entries;
    std::vector<Layer> _layers;
    /// The laid cells: `_width` × `_depth` from cell (`_originX`, `_originZ`).
    int64_t _originX = 0, _originZ = 0, _width = 0, _depth = 0;
    /// Entries binned outside the laid cells: candidates of every scan.
    std::vector<Entry*> _far;
    /// Entries to bin (again) at the next scan, in no order.
    std::vector<Entry*> _loose;
    /// The loose entries that a flush bins.
    std::vector<Entry*> _placing;
    std::vector<Entry*> _gathered;
    std::vector<Entry*> _spareRing;
    std::vector<const Layer*> _wanted;
    uint64_t _nextOrder = 0;
    uint64_t _campsSeen = 0;
    static inline float _radiusBound = 0;
    static inline uint64_t _campChanges = 0;
};

}  // namespace stage
