#include "battle/entity/entity_grid.h"

#include <algorithm>
#include <cmath>

#include "battle/actor/actor.h"
#include "battle/entity/entity.h"

namespace stage {

namespace {

// Cell coordinates stay well inside 32 bits, whatever the position.
constexpr float CELL_LIMIT = 1 << 30;
// Scans wider than this many cells visit every cell instead.
constexpr int64_t MAX_CELLS_VISITED = 1024;

int64_t CellCoord(float value) {
    return static_cast<int64_t>(std::clamp(std::floor(value / EntityGrid::CELL_SIZE), -CELL_LIMIT, CELL_LIMIT));
}

int64_t CellKey(int64_t cx, int64_t cz) {
    return (cx << 32) ^ (cz & 0xffffffff);
}

}  // namespace

void EntityGrid::Entry::OnPositionChanged() {
    grid->_Loosen(*this);
}

int64_t EntityGrid::_CellOf(float x, float z) {
    return CellKey(CellCoord(x), CellCoord(z));
}

void EntityGrid::Add(Entity* e) {
    if (!e) return;
    Remove(e);
    Entry& entry = _entries[e];
    entry.grid = this;
    entry.entity = e;
    entry.order = _nextOrder++;
    _Loosen(entry);
}

void EntityGrid::Remove(Entity* e) {
    const auto found = _entries.find(e);
    if (found == _entries.end()) return;
    Entry& entry = found->second;
    _Unbin(entry);
    if (entry.loose) std::erase(_loose, &entry);
    _Detach(entry);
    _entries.erase(found);
}

void EntityGrid::Clear() {
    for (auto& [e, entry] : _entries) _Detach(entry);
    _entries.clear();
    for (auto& [key, cell] : _cells) cell.clear();
    _loose.clear();
    _radiusBound = 0;
}

void EntityGrid::_Detach(Entry& entry) {
    // The actor may have gone back to its pool and serve another entity, which has a watcher of its own.
    if (ActorTransform* actor = entry.actor.Get(); actor && actor->positionWatcher() == &entry) {
        actor->positionWatcher(nullptr);
    }
    entry.actor = {};
}

void EntityGrid::_Loosen(Entry& entry) {
    if (entry.loose) return;
    entry.loose = true;
    _loose.push_back(&entry);
}

void EntityGrid::_Unbin(Entry& entry) {
    if (!entry.binned) return;
    std::vector<Entry*>& cell = _cells[entry.cell];
    Entry* last = cell.back();
    cell[entry.slot] = last;
    last->slot = entry.slot;
    cell.pop_back();
    entry.binned = false;
}

void EntityGrid::_Flush() {
    size_t kept = 0;
    for (Entry* entry : _loose) {
        Actor* actor = entry->entity->actor();
        if (actor && entry->actor.Get() != actor) {
            _Detach(*entry);
            entry->actor = PooledRef<ActorTransform>(actor);
            actor->positionWatcher(entry);
        }
        const Vec3 pos = actor ? actor->position() : Vec3(0);
        if (!actor || !std::isfinite(pos.x) || !std::isfinite(pos.z)) {
            _Unbin(*entry);
            _loose[kept++] = entry;
            continue;
        }
        if (const EntityDbase* dbase = entry->entity->dbase()) NoteRadius(dbase->radius());
        entry->loose = false;
        entry->x = pos.x;
        entry->z = pos.z;
        const int64_t cell = _CellOf(pos.x, pos.z);
        if (entry->binned && entry->cell == cell) continue;
        _Unbin(*entry);
        std::vector<Entry*>& bin = _cells[cell];
        entry->cell = cell;
        entry->slot = bin.size();
        entry->binned = true;
        bin.push_back(entry);
    }
    _loose.resize(kept);
}

bool EntityGrid::Gather(float x, float z, float reach, std::vector<Entity*>& out, bool inOrder) {
    out.clear();
    // The tests square the reach, so a negative one reaches as far as its size; a little more covers rounding.
    const float r = (std::fabs(reach) + _radiusBound) * 1.001f + 0.01f;
    if (!enabled || !std::isfinite(r) || !std::isfinite(x) || !std::isfinite(z)) return false;
    _Flush();
    _gathered.clear();
    const auto near = [&](const Entry* entry) {
        return !entry->loose && std::fabs(entry->x - x) <= r && std::fabs(entry->z - z) <= r;
    };
    const int64_t cx0 = CellCoord(x - r);
    const int64_t cx1 = CellCoord(x + r);
    const int64_t cz0 = CellCoord(z - r);
    const int64_t cz1 = CellCoord(z + r);
    if ((cx1 - cx0 + 1) * (cz1 - cz0 + 1) > std::min<int64_t>(MAX_CELLS_VISITED, static_cast<int64_t>(_cells.size()))) {
        for (const auto& [key, cell] : _cells) std::ranges::copy_if(cell, std::back_inserter(_gathered), near);
    } else {
        for (int64_t cx = cx0; cx <= cx1; ++cx) {
            for (int64_t cz = cz0; cz <= cz1; ++cz) {
                const auto cell = _cells.find(CellKey(cx, cz));
                if (cell != _cells.end()) std::ranges::copy_if(cell->second, std::back_inserter(_gathered), near);
            }
        }
    }
    _gathered.insert(_gathered.end(), _loose.begin(), _loose.end());
    if (inOrder) std::ranges::sort(_gathered, {}, &Entry::order);
    for (const Entry* entry : _gathered) out.push_back(entry->entity);
    return true;
}

}  // namespace stage
