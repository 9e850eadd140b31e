#pragma once

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "battle/actor/actor_transform.h"
#include "core/pool/obj_pool.h"

namespace stage {

class Entity;

/// The registry's entities binned by the cached position of their actors on the ground plane, in square cells, so
/// that a scan around one point visits only the entities near it. A scan gets a superset of the entities whose
/// actors are within its reach, in registry order, and applies its own test to each: it finds the same entities in
/// the same order as a walk of the whole registry. An entity whose actor moved since the last scan is binned again
/// at the next; one not binned yet (no actor, a position that is not finite) is a candidate of every scan.
class EntityGrid {
public:
    static constexpr float CELL_SIZE = 4.0f;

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

    /// The candidates of a scan whose test passes only for entities whose x-z position is within `reach` (their
    /// radius aside) of (`x`, `z`), in registry order, into `out`; in no set order, which saves sorting them, for a
    /// scan whose answer does not depend on the order (whether any passes). False, leaving `out` empty, when the grid
    /// is off or the reach is not a finite size: the caller walks the registry instead.
    bool Gather(float x, float z, float reach, std::vector<Entity*>& out, bool inOrder = true);

private:
    struct Entry final : IPositionWatcher {
        void OnPositionChanged() override;

        EntityGrid* grid = nullptr;
        Entity* entity = nullptr;
        PooledRef<ActorTransform> actor;
        uint64_t order = 0;
        int64_t cell = 0;
        size_t slot = 0;
        float x = 0;
        float z = 0;
        bool binned = false;
        bool loose = false;
    };

    static void _Detach(Entry& entry);
    void _Loosen(Entry& entry);
    void _Unbin(Entry& entry);
    void _Flush();
    static int64_t _CellOf(float x, float z);

    std::unordered_map<const Entity*, Entry> _entries;
    std::unordered_map<int64_t, std::vector<Entry*>> _cells;
    /// Entries to bin (again) at the next scan, in no order.
    std::vector<Entry*> _loose;
    std::vector<Entry*> _gathered;
    uint64_t _nextOrder = 0;
    static inline float _radiusBound = 0;
};

}  // namespace stage
