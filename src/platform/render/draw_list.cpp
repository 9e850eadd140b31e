#include "platform/render/draw_list.h"

#include <algorithm>

#include "platform/render/material.h"

namespace stage {
namespace {

constexpr int TRANSPARENT_FROM = 2500;

}  // namespace

DrawList::Geometry DrawList::Add(const DrawSubmission& submission, size_t vertexCount, size_t indexCount) {
    Item item;
    item.submission = submission;
    item.queue = submission.queue.value_or(submission.material ? submission.material->renderQueue() : 3000);
    item.sequence = static_cast<uint32_t>(_items.size());
    item.firstVertex = static_cast<uint32_t>(_vertices.size());
    item.vertexCount = static_cast<uint32_t>(vertexCount);
    item.firstIndex = static_cast<uint32_t>(_indices.size());
    item.indexCount = static_cast<uint32_t>(indexCount);
    _items.push_back(item);
    _vertices.resize(_vertices.size() + vertexCount);
    _indices.resize(_indices.size() + indexCount);
    return {std::span(_vertices).subspan(item.firstVertex, vertexCount),
            std::span(_indices).subspan(item.firstIndex, indexCount)};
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

void DrawList::Sort() {
    std::ranges::stable_sort(_items, [](const Item& a, const Item& b) {
        const bool aOpaque = a.queue < TRANSPARENT_FROM, bOpaque = b.queue < TRANSPARENT_FROM;
        if (aOpaque != bOpaque) return aOpaque;
        const DrawSubmission& x = a.submission;
        const DrawSubmission& y = b.submission;
        // Nearer first for opaque pieces, so that depth saves work; farther first for the others, so that they blend.
        const auto farther = [&](float first, float second) { return aOpaque ? first < second : first > second; };
        const auto outer = [](const DrawSubmission& s) {
            return s.sortingGroup ? std::tuple(s.groupLayerValue, s.groupOrder, s.groupDistance)
                                  : std::tuple(s.sortingLayerValue, s.sortingOrder, s.distance);
        };
        const auto [xLayer, xOrder, xDistance] = outer(x);
        const auto [yLayer, yOrder, yDistance] = outer(y);
        if (xLayer != yLayer) return xLayer < yLayer;
        if (xOrder != yOrder) return xOrder < yOrder;
        if (xDistance != yDistance) return farther(xDistance, yDistance);
        if (x.sortingGroup != y.sortingGroup) return x.sortingGroup < y.sortingGroup;
        if (x.sortingGroup) {
            if (x.sortingLayerValue != y.sortingLayerValue) return x.sortingLayerValue < y.sortingLayerValue;
            if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
            if (x.distance != y.distance) return farther(x.distance, y.distance);
        }
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.sequence < b.sequence;
    });
}

}  // namespace stage
