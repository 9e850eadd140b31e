#include "platform/render/draw_list.h"

#include <algorithm>

#include "platform/render/material.h"

namespace stage {
namespace {

constexpr int TRANSPARENT_FROM = 2500;

}  // namespace

DrawList::Geometry DrawList::Add(const DrawSubmission& submission, size_t vertexCount, size_t indexCount) {
    _AddItem(submission, vertexCount, indexCount);
    _vertices.resize(_vertices.size() + vertexCount);
    _indices.resize(_indices.size() + indexCount);
    const Item& item = _items.back();
    return {std::span(_vertices).subspan(item.firstVertex, vertexCount),
            std::span(_indices).subspan(item.firstIndex, indexCount)};
}

void DrawList::AddKept(const DrawSubmission& submission, std::span<const Vertex> vertices,
                       std::span<const uint32_t> indices, uint32_t firstIndexed) {
    _AddItem(submission, 0, 0);
    Item& item = _items.back();
    item.vertexCount = static_cast<uint32_t>(vertices.size());
    item.indexCount = static_cast<uint32_t>(indices.size());
    item.keptVertices = vertices.data();
    item.keptIndices = indices.data();
    item.indexBase = firstIndexed;
}

void DrawList::_AddItem(const DrawSubmission& submission, size_t vertexCount, size_t indexCount) {
    Item item;
    item.submission = submission;
    item.queue = submission.queue.value_or(submission.material ? submission.material->renderQueue() : 3000);
    item.sequence = static_cast<uint32_t>(_items.size());
    item.firstVertex = static_cast<uint32_t>(_vertices.size());
    item.vertexCount = static_cast<uint32_t>(vertexCount);
    item.firstIndex = static_cast<uint32_t>(_indices.size());
    item.indexCount = static_cast<uint32_t>(indexCount);
    _items.push_back(item);
}

void DrawList::AddQuad(const DrawSubmission& submission, const Vertex (&corners)[4]) {
    const Geometry geometry = Add(submission, 4, 6);
    std::copy_n(corners, 4, geometry.vertices.begin());
    constexpr uint32_t QUAD[6] = {0, 1, 2, 2, 3, 0};
    std::copy_n(QUAD, 6, geometry.indices.begin());
}

void DrawList::Clear() {
    _items.clear();
    _vertices.clear();
    _indices.clear();
}

namespace {

/// What orders two items: by class (opaque first), layer, order, distance, sorting group, then the group's own, the
/// queue and the order of submission.
struct SortKey {
    bool transparent;
    int layer, order;
    float distance;  // negated where farther goes first
    uint32_t group;
    int innerLayer, innerOrder;
    float innerDistance;
    int queue;
    uint32_t sequence;
    auto operator<=>(const SortKey&) const = default;
};

SortKey KeyOf(const DrawList::Item& item, uint32_t index) {
    const DrawSubmission& s = item.submission;
    // Nearer first for opaque pieces, so that depth saves work; farther first for the others, so that they blend.
    const bool transparent = item.queue >= TRANSPARENT_FROM;
    const float sign = transparent ? -1.f : 1.f;
    SortKey key{transparent, s.sortingLayerValue, s.sortingOrder, s.distance * sign, 0, 0, 0, 0, item.queue, index};
    if (s.sortingGroup) {
        key.layer = s.groupLayerValue;
        key.order = s.groupOrder;
        key.distance = s.groupDistance * sign;
        key.group = s.sortingGroup;
        key.innerLayer = s.sortingLayerValue;
        key.innerOrder = s.sortingOrder;
        key.innerDistance = s.distance * sign;
    }
    return key;
}

}  // namespace

void DrawList::Sort() {
    // Sorted as small keys, then the items moved once: the items are large. Most frames gather their pieces in drawing
    // order already, and then nothing moves.
    static std::vector<SortKey> keys;  // main thread only; kept for its room
    keys.clear();
    keys.reserve(_items.size());
    for (uint32_t index = 0; index < _items.size(); ++index) keys.push_back(KeyOf(_items[index], index));
    if (std::ranges::is_sorted(keys)) return;
    std::ranges::sort(keys);
    _sorted.clear();
    _sorted.reserve(_items.size());
    for (const SortKey& key : keys) _sorted.push_back(_items[key.sequence]);
    _items.swap(_sorted);
}

}  // namespace stage
