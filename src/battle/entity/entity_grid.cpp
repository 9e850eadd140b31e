#include "battle/entity/entity_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/actor/actor.h"
#include "battle/entity/entity.h"

namespace stage {

namespace {

// Cell coordinates stay well inside 32 bits, whatever the position; an entry at the limit lies beyond the laid
// cells.
constexpr float CELL_LIMIT = 1 << 30;
// The laid cells never pass this many; entries beyond them are candidates of every scan.
constexpr int64_t MAX_LAID_CELLS = 1 << 16;
// Room left about the entries when the cells are laid, so that units walking out of them seldom lay them again.
constexpr int64_t LAID_MARGIN = 8;
// Scans wider than this many cells visit every entry instead.
constexpr int64_t MAX_CELLS_VISITED = 1024;

int64_t CellCoord(float value) {
    // floor() without the call: truncation, one down for a negative fraction.
    const float cell = std::clamp(value / EntityGrid::CELL_SIZE, -CELL_LIMIT, CELL_LIMIT);
    const auto whole = static_cast<int64_t>(cell);
    return whole - (static_cast<float>(whole) > cell);
}

bool AtLimit(int64_t c) {
    return std::fabs(static_cast<float>(c)) >= CELL_LIMIT;
}

}  // namespace

void EntityGrid::Entry::OnPositionChanged() {
    grid->_Loosen(*this);
}

EntityGrid::Camps EntityGrid::Camps::EnemiesOf(const Entity* src) {
    const EntityDbase* dbase = src ? src->dbase() : nullptr;
    return dbase ? Camps{Kind::Other, dbase->campType()} : Camps{Kind::None, 0};
}

EntityGrid::Camps EntityGrid::Camps::FriendsOf(const Entity* src) {
    const EntityDbase* dbase = src ? src->dbase() : nullptr;
    return dbase ? Camps{Kind::Same, dbase->campType()} : Camps{Kind::None, 0};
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
    // The next battle lays its own cells.
    for (Layer& layer : _layers) layer.cells.clear();
    _originX = _originZ = _width = _depth = 0;
    _far.clear();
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
    std::vector<Entry*>& bin = _BinOf(entry);
    Entry* last = bin.back();
    bin[entry.slot] = last;
    last->slot = entry.slot;
    bin.pop_back();
    entry.binned = false;
}

void EntityGrid::_Bin(Entry& entry) {
    entry.far = !_Laid(entry.cx, entry.cz);
    std::vector<Entry*>& bin = _BinOf(entry);
    entry.slot = bin.size();
    entry.binned = true;
    bin.push_back(&entry);
}

bool EntityGrid::_Lay(int64_t cx0, int64_t cz0, int64_t cx1, int64_t cz1) {
    if (_width > 0) {
        cx0 = std::min(cx0, _originX);
        cz0 = std::min(cz0, _originZ);
        cx1 = std::max(cx1, _originX + _width - 1);
        cz1 = std::max(cz1, _originZ + _depth - 1);
    }
    const int64_t width = cx1 - cx0 + 1 + 2 * LAID_MARGIN;
    const int64_t depth = cz1 - cz0 + 1 + 2 * LAID_MARGIN;
    if (width * depth > MAX_LAID_CELLS) return false;
    _originX = cx0 - LAID_MARGIN;
    _originZ = cz0 - LAID_MARGIN;
    _width = width;
    _depth = depth;
    for (Layer& layer : _layers) {
        for (std::vector<Entry*>& cell : layer.cells) cell.clear();
        layer.cells.resize(static_cast<size_t>(width * depth));
    }
    _far.clear();
    for (auto& [e, entry] : _entries) {
        if (entry.binned) _Bin(entry);
    }
    return true;
}

size_t EntityGrid::_LayerOf(const Entity* e) {
    const EntityDbase* dbase = e->dbase();
    const bool hasCamp = dbase != nullptr;
    const int camp = dbase ? dbase->campType() : 0;
    for (size_t at = 0; at < _layers.size(); ++at) {
        if (_layers[at].hasCamp == hasCamp && _layers[at].camp == camp) return at;
    }
    _layers.push_back({hasCamp, camp, std::vector<std::vector<Entry*>>(static_cast<size_t>(_width * _depth))});
    return _layers.size() - 1;
}

bool EntityGrid::_Wants(const Layer& layer, Camps camps) {
    switch (camps.kind) {
        case Camps::Kind::All:
            return true;
        case Camps::Kind::Other:
            return layer.hasCamp && layer.camp != camps.camp;
        case Camps::Kind::Same:
            return layer.hasCamp && layer.camp == camps.camp;
        case Camps::Kind::None:
            return false;
    }
    return true;
}

void EntityGrid::_CheckCamps() {
    if (_campsSeen == _campChanges) return;
    _campsSeen = _campChanges;
    for (auto& [e, entry] : _entries) {
        if (entry.binned && _LayerOf(e) != entry.layer) _Loosen(entry);
    }
}

void EntityGrid::_Flush() {
    _CheckCamps();
    size_t kept = 0;
    // The cells that the entries to bin need laid, from (x0, z0) to (x1, z1): laid once for them all.
    int64_t x0 = std::numeric_limits<int64_t>::max(), z0 = x0;
    int64_t x1 = std::numeric_limits<int64_t>::min(), z1 = x1;
    // Not laid for an entry at the limit of cell coordinates: its cell does not say where it is.
    const auto wantsCell = [this](const Entry& entry) {
        return !_Laid(entry.cx, entry.cz) && !AtLimit(entry.cx) && !AtLimit(entry.cz);
    };
    _placing.clear();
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
        const int64_t cx = CellCoord(pos.x);
        const int64_t cz = CellCoord(pos.z);
        const size_t layer = _LayerOf(entry->entity);
        if (entry->binned && !entry->far && entry->cx == cx && entry->cz == cz && entry->layer == layer) continue;
        _Unbin(*entry);
        entry->cx = cx;
        entry->cz = cz;
        entry->layer = layer;
        if (wantsCell(*entry)) {
            x0 = std::min(x0, cx);
            z0 = std::min(z0, cz);
            x1 = std::max(x1, cx);
            z1 = std::max(z1, cz);
        }
        _placing.push_back(entry);
    }
    _loose.resize(kept);
    if (x0 <= x1 && !_Lay(x0, z0, x1, z1)) {
        // Too many cells for them all: each one's cell as long as they fit, the rest far.
        for (const Entry* entry : _placing) {
            if (wantsCell(*entry)) _Lay(entry->cx, entry->cz, entry->cx, entry->cz);
        }
    }
    for (Entry* entry : _placing) _Bin(*entry);
}

bool EntityGrid::_Begin(float x, float z, float reach, Camps camps, Rings& rings) {
    // The tests square the reach, so a negative one reaches as far as its size; a little more covers rounding.
    const float r = (std::fabs(reach) + _radiusBound) * 1.001f + 0.01f;
    if (!enabled || !std::isfinite(r) || !std::isfinite(x) || !std::isfinite(z)) return false;
    _Flush();
    _wanted.clear();
    for (const Layer& layer : _layers) {
        if (_Wants(layer, camps)) _wanted.push_back(&layer);
    }
    rings.camps = camps;
    rings.x = x;
    rings.z = z;
    rings.r = r;
    rings.cx = CellCoord(x);
    rings.cz = CellCoord(z);
    // The square of cells in reach, cut to the laid ones.
    rings.cx0 = std::max(CellCoord(x - r), _originX);
    rings.cx1 = std::min(CellCoord(x + r), _originX + _width - 1);
    rings.cz0 = std::max(CellCoord(z - r), _originZ);
    rings.cz1 = std::min(CellCoord(z + r), _originZ + _depth - 1);
    const int64_t cells =
        std::max<int64_t>(0, rings.cx1 - rings.cx0 + 1) * std::max<int64_t>(0, rings.cz1 - rings.cz0 + 1);
    // Rings about a point at the limit of cell coordinates would not be nearer first.
    rings.everyEntry = cells > MAX_CELLS_VISITED || AtLimit(rings.cx) || AtLimit(rings.cz);
    rings.last = rings.everyEntry || cells == 0 || _wanted.empty()
                     ? 0
                     : std::max({rings.cx - rings.cx0, rings.cx1 - rings.cx, rings.cz - rings.cz0, rings.cz1 - rings.cz,
                                 int64_t{0}});
    return true;
}

void EntityGrid::_Cells(const Rings& rings, int64_t x0, int64_t x1, int64_t z0, int64_t z1,
                        std::vector<Entry*>& out) const {
    for (const Layer* layer : _wanted) {
        for (int64_t cz = z0; cz <= z1; ++cz) {
            const std::vector<Entry*>* cell = layer->cells.data() + _CellIndex(x0, cz);
            for (int64_t cx = x0; cx <= x1; ++cx, ++cell) {
                for (Entry* entry : *cell) {
                    if (rings.Near(*entry)) {
                        out.push_back(entry);
                    }
                }
            }
        }
    }
}

void EntityGrid::_Extras(const Rings& rings, std::vector<Entry*>& out) {
    out.insert(out.end(), _loose.begin(), _loose.end());
    for (Entry* entry : _far) {
        if (_Wants(_layers[entry->layer], rings.camps) && rings.Near(*entry)) out.push_back(entry);
    }
    if (!rings.everyEntry) return;
    for (auto& [e, entry] : _entries) {
        if (entry.binned && !entry.far && _Wants(_layers[entry.layer], rings.camps) && rings.Near(entry)) {
            out.push_back(&entry);
        }
    }
}

void EntityGrid::_Ring(const Rings& rings, int64_t k, std::vector<Entry*>& out) {
    out.clear();
    if (k == 0) _Extras(rings, out);
    if (rings.everyEntry) return;
    const int64_t left = rings.cx - k, right = rings.cx + k, bottom = rings.cz - k, top = rings.cz + k;
    // The ring's rows and columns, cut to the square in reach: the bottom and top rows whole, the two columns
    // between them.
    const int64_t x0 = std::max(left, rings.cx0), x1 = std::min(right, rings.cx1);
    if (k == 0) {
        if (x0 <= x1 && rings.cz >= rings.cz0 && rings.cz <= rings.cz1) _Cells(rings, x0, x1, rings.cz, rings.cz, out);
        return;
    }
    if (x0 <= x1 && bottom >= rings.cz0 && bottom <= rings.cz1) _Cells(rings, x0, x1, bottom, bottom, out);
    if (x0 <= x1 && top >= rings.cz0 && top <= rings.cz1) _Cells(rings, x0, x1, top, top, out);
    const int64_t z0 = std::max(bottom + 1, rings.cz0), z1 = std::min(top - 1, rings.cz1);
    if (z0 > z1) return;
    if (left >= rings.cx0 && left <= rings.cx1) _Cells(rings, left, left, z0, z1, out);
    if (right >= rings.cx0 && right <= rings.cx1) _Cells(rings, right, right, z0, z1, out);
}

float EntityGrid::_Bound(const Rings& rings, int64_t k) {
    // The way out of the square of rings 0 to k, on the sides that have cells in reach beyond it. Worked in double
    // and made a little shorter, so that it never exceeds a distance that a caller works out in float.
    double bound = std::numeric_limits<double>::infinity();
    const double size = CELL_SIZE;
    if (rings.cx - k > rings.cx0) bound = std::min(bound, rings.x - static_cast<double>(rings.cx - k) * size);
    if (rings.cx + k < rings.cx1) bound = std::min(bound, static_cast<double>(rings.cx + k + 1) * size - rings.x);
    if (rings.cz - k > rings.cz0) bound = std::min(bound, rings.z - static_cast<double>(rings.cz - k) * size);
    if (rings.cz + k < rings.cz1) bound = std::min(bound, static_cast<double>(rings.cz + k + 1) * size - rings.z);
    return static_cast<float>(std::max(0.0, bound * (1 - 1e-5) - 1e-4));
}

bool EntityGrid::Gather(float x, float z, float reach, std::vector<Entity*>& out, Camps camps) {
    out.clear();
    Rings rings;
    if (!_Begin(x, z, reach, camps, rings)) return false;
    _gathered.clear();
    _Extras(rings, _gathered);
    if (!rings.everyEntry) _Cells(rings, rings.cx0, rings.cx1, rings.cz0, rings.cz1, _gathered);
    std::ranges::sort(_gathered, {}, &Entry::order);
    for (const Entry* entry : _gathered) out.push_back(entry->entity);
    return true;
}

}  // namespace stage
