/*
 * Turns the node tree under each canvas into batched draw submissions and redoes as little of that
 * as it can from frame to frame. ForceUpdateCanvases places the root canvases, runs the pending
 * layout and then updates each canvas that sorts on its own; Collect later hands the result to a
 * camera. Between the two lies a gathered list of pieces, kept with raw pointers into the tree,
 * which may be read only while its version stamps still match. Enabling or disabling a canvas
 * moves a shared generation number that makes every gathered list stale.
 */
#include "platform/canvas/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas/graphic.h"
#include "platform/canvas/grid_layout_group.h"
#include "platform/canvas/mask.h"
#include "platform/engine/device.h"
#include "platform/render/layers.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/util/error.h"
#include "platform/util/immortal.h"

namespace stage {

namespace {

// State shared by all canvases. The raw canvas pointers are kept right by OnEnable and OnDisable,
// while pending layout is held by Ref because a marked rectangle may be gone before the layout
// runs.
struct CanvasState {
    std::vector<Canvas*> canvases;
    std::vector<Ref<RectTransform>> pendingLayout;
    std::vector<RectTransform*> layoutOrder;
    /// The canvases of the update under way, kept for their room; a nested update takes a copy of its own.
    std::vector<Canvas*> updating;
    int updateDepth = 0;
    /// Moves whenever something that a gathered canvas points at goes away.
    uint64_t generation = 1;
};

CanvasState& State() {
    return Immortal<CanvasState>();
}

int DepthOf(const Node* node) {
    int depth = 0;
    for (const Node* above = node->parent(); above; above = above->parent()) ++depth;
    return depth;
}

// Calls each enabled layout controller on the rectangle's node, each in its own Guarded call.
// Controllers on child nodes are not reached.
template <class Call>
void ForEachController(RectTransform* rect, Call call) {
    for (Component* component : rect->node()->components()) {
        if (auto* controller = dynamic_cast<LayoutController*>(component);
            controller && component->isActiveAndEnabled()) {
            Guarded([&] { call(*controller); });
        }
    }
}

// Runs the marked rectangles from the top of the tree down, so that a parent has set its
// children's sizes before their own controllers read them. The horizontal pass ends for all
// rectangles before the vertical one begins, which lets heights depend on final widths.
void RunLayout() {
    auto& state = State();
    GridLayoutGroup::MarkChangedGroups();
    if (state.pendingLayout.empty()) return;
    auto& order = state.layoutOrder;
    order.clear();
    for (const Ref<RectTransform>& pending : state.pendingLayout) {
        if (pending && pending->node()->activeInHierarchy()) order.push_back(&*pending);
    }
    // Emptied before any controller runs: a mark made during the passes goes into the fresh list
    // and waits for the next run instead of being lost.
    state.pendingLayout.clear();
    std::stable_sort(order.begin(), order.end(), [](const RectTransform* a, const RectTransform* b) {
        return DepthOf(a->node()) < DepthOf(b->node());
    });
    order.erase(std::unique(order.begin(), order.end()), order.end());
    for (RectTransform* rect : order) ForEachController(rect, [](LayoutController& c) { c.SetLayoutHorizontal(); });
    for (RectTransform* rect : order) ForEachController(rect, [](LayoutController& c) { c.SetLayoutVertical(); });
}

Canvas* EnabledCanvasOn(const Node* node) {
    for (Component* component : node->components()) {
        if (auto* canvas = dynamic_cast<Canvas*>(component); canvas && canvas->isActiveAndEnabled()) return canvas;
    }
    return nullptr;
}

// The smallest whole-pixel box around the four projected corners, rounded outwards: corners from
// 10.2 to 20.5 give x 10 and width 11. Clamping to 1e8 either way keeps both the conversion to int
// and the later subtraction within range.
PixelRect ScreenBox(const RectTransform& rect, const Camera& camera) {
    Vec2 low(1e30f), high(-1e30f);
    for (const Vec3& corner : rect.GetWorldCorners()) {
        const Vec2 point(camera.WorldToScreenPoint(corner));
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    const auto lowX = static_cast<int>(std::floor(std::clamp(low.x, -1e8f, 1e8f)));
    const auto lowY = static_cast<int>(std::floor(std::clamp(low.y, -1e8f, 1e8f)));
    const auto highX = static_cast<int>(std::ceil(std::clamp(high.x, -1e8f, 1e8f)));
    const auto highY = static_cast<int>(std::ceil(std::clamp(high.y, -1e8f, 1e8f)));
    return {lowX, lowY, std::max(0, highX - lowX), std::max(0, highY - lowY)};
}

// Boxes that do not meet give a size of 0, not a negative one: x 0 width 10 against x 20 width 5
// has its right edge at 10 and its left at 20, so the width becomes 0.
PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const int x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width), top = std::min(a.y + a.height, b.y + b.height);
    return {x, y, std::max(0, right - x), std::max(0, top - y)};
}

/// What a component is to the canvas walk, found once a class by casting: the walk meets thousands a frame.
enum Kind : uint8_t {
    KIND_NONE = 0,
    KIND_GRAPHIC = 1,
    KIND_GROUP = 2,
    KIND_MASK = 3,
    KIND_CLIP = 4,
    KIND_CANVAS = 5,
    KIND_MASKABLE = 6,  // a maskable graphic
};

// The casts run once for each class and the answer is remembered by the address of its class
// record. The later tests overwrite the earlier ones, so a class that matched several would take
// the last. Callers rely on the kind to make their static_cast valid, so a new kind needs its test
// here and its case in the walks.
uint8_t KindOf(Component* component) {
    static std::vector<std::pair<const ComponentClass*, uint8_t>> kinds;  // main thread only
    const ComponentClass* type = &component->componentClass();
    for (const auto& [known, kind] : kinds) {
        if (known == type) return kind;
    }
    uint8_t kind = KIND_NONE;
    if (dynamic_cast<Graphic*>(component))
        kind = dynamic_cast<MaskableGraphic*>(component) ? KIND_MASKABLE : KIND_GRAPHIC;
    if (dynamic_cast<CanvasGroup*>(component)) kind = KIND_GROUP;
    if (dynamic_cast<Mask*>(component)) kind = KIND_MASK;
    if (dynamic_cast<RectMask2D*>(component)) kind = KIND_CLIP;
    if (dynamic_cast<Canvas*>(component)) kind = KIND_CANVAS;
    kinds.emplace_back(type, kind);
    return kind;
}

/// A scale factor that can divide: tiny ones stay tiny, zero, negative and not-a-number ones count as 1.
float Positive(float value) {
    return std::isfinite(value) && value > 1e-4f ? value : (std::isfinite(value) && value > 0 ? 1e-4f : 1.f);
}

}  // namespace

bool Canvas::isRootCanvas() const {
    return rootCanvas() == this;
}

// Climbs all the way up and keeps the last enabled canvas found, so the topmost one wins and not
// the nearest. With no enabled canvas above, a canvas is its own root, even when it is disabled
// itself.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (const Node* above = node()->parent(); above; above = above->parent()) {
        if (Canvas* found = EnabledCanvasOn(above)) root = found;
    }
    return root;
}

// The root's settings decide for every canvas below it. Null means either a world-space root,
// which belongs to no one camera, or that there is no main camera to fall back on, so callers must
// test the result.
Camera* Canvas::drawCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::WorldSpace) return nullptr;
    if (root->worldCamera && root->worldCamera->isActiveAndEnabled()) return &*root->worldCamera;
    return Camera::main();
}

namespace {

// The nearest canvas at or above this one that sorts on its own. Unlike rootCanvas, the climb
// stops at the first match.
const Canvas* SortingRootOf(const Canvas* canvas) {
    if (canvas->overrideSorting) return canvas;
    for (const Node* above = canvas->node()->parent(); above; above = above->parent()) {
        if (const Canvas* found = EnabledCanvasOn(above); found && found->isSortingRoot()) return found;
    }
    return canvas;
}

}  // namespace

const Canvas* Canvas::sortingRoot() const {
    return SortingRootOf(this);
}

bool Canvas::Draws(const Graphic& graphic) const {
    return graphic.node()->IsChildOf(node());
}

// The name lookup is cached on the sorting root and repeated only when the name differs or the
// layer table's generation has moved.
int Canvas::sortingLayerValue() const {
    const Canvas* root = SortingRootOf(this);
    if (root != this) return root->sortingLayerValue();
    if (_layerGeneration != SortingLayers::generation() || _layerName != sortingLayerName) {
        _layerName = sortingLayerName;
        _layerValue = SortingLayers::ValueOf(sortingLayerName);
        _layerGeneration = SortingLayers::generation();
    }
    return _layerValue;
}

int Canvas::effectiveSortingOrder() const {
    return SortingRootOf(this)->sortingOrder;
}

// Asks the root, whose own root is itself, so the call passes on at most once. An enabled scaler
// there replaces the scaleFactor field, measuring the draw camera's pixels, or the whole screen
// without a camera.
float Canvas::effectiveScaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root != this) return root->effectiveScaleFactor();
    if (auto* scaler = node()->GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled()) {
        const Camera* camera = drawCamera();
        const PixelRect view =
            camera ? camera->pixelRect() : PixelRect{0, 0, Device::screenSize().x, Device::screenSize().y};
        return scaler->ComputeScaleFactor({static_cast<float>(view.width), static_cast<float>(view.height)});
    }
    return Positive(scaleFactor);
}

// Gives the sorting root's list, which for a nested canvas also holds graphics outside this one.
// Only the generation is compared, not the full stamp: the pointers are then good to read, while
// moves and edits since the last update may not show yet.
const std::vector<Graphic*>& Canvas::graphics() {
    auto* root = const_cast<Canvas*>(SortingRootOf(this));
    // As of the latest update, unless something gathered then has gone since.
    if (root->_gathered.stale != State().generation) root->_Gather();
    return root->_graphics;
}

void Canvas::MarkStale() {
    ++State().generation;
}

const std::vector<Canvas*>& Canvas::allCanvases() {
    return State().canvases;
}

// The order matters: placing sets the root sizes that layout works from, and layout sets the
// rectangles that the gathering reads.
void Canvas::ForceUpdateCanvases() {
    auto& state = State();
    std::vector<Canvas*> nested;
    std::vector<Canvas*>& canvases = state.updateDepth == 0 ? state.updating : nested;
    // The loops walk a copy, because layout work may enable or disable canvases and so change the
    // shared list under them.
    canvases = state.canvases;
    ++state.updateDepth;
    // Lowers the depth on every way out, an exception included; otherwise later updates would
    // never get the kept vector again.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{state.updateDepth};
    // A canvas destroyed by layout work stays readable until the destruction stage, and is no longer enabled.
    for (Canvas* canvas : canvases) {
        if (!canvas->isActiveAndEnabled()) continue;
        if (canvas->renderMode == RenderMode::ScreenSpaceCamera && canvas->isRootCanvas()) {
            Guarded([&] { canvas->_Place(); });
        }
    }
    RunLayout();
    for (Canvas* canvas : canvases) {
        if (canvas->isActiveAndEnabled() && canvas->isSortingRoot()) Guarded([&] { canvas->_Update(); });
    }
}

// Fits a root canvas to its camera's view: its size is the view in canvas units, and its scale
// turns those units into world units at planeDistance. Each setter is called only when the value
// differs, so a canvas that stays put does not move the versions that gathered lists are checked
// against.
void Canvas::_Place() {
    RectTransform* rect = node()->rectTransform();
    if (!rect) return;
    const Camera* camera = drawCamera();
    const Vec2i screen = Device::screenSize();
    const PixelRect view = camera ? camera->pixelRect() : PixelRect{0, 0, std::max(1, screen.x), std::max(1, screen.y)};
    const Vec2 pixels(static_cast<float>(view.width), static_cast<float>(view.height));
    const float scale = effectiveScaleFactor();
    // A view of 1920 by 1080 pixels at scale 2 gives a canvas of 960 by 540 units.
    const Vec2 size = pixels / scale;
    if (rect->anchorMin() != Vec2(0.5f)) rect->SetAnchorMin(Vec2(0.5f));
    if (rect->anchorMax() != Vec2(0.5f)) rect->SetAnchorMax(Vec2(0.5f));
    if (rect->pivot() != Vec2(0.5f)) rect->SetPivot(Vec2(0.5f));
    if (rect->sizeDelta() != size) rect->SetSizeDelta(size);
    if (!camera) return;
    const Transform* eye = camera->transform();
    float worldPerPixel = 0;
    if (camera->orthographic) {
        // An orthographic view is twice orthographicSize high: size 5 over 1000 pixels is 0.01
        // world units a pixel. At canvas scale 2 each canvas unit is then 0.02, and the canvas's
        // 500 units of height span the full 10.
        worldPerPixel = 2 * camera->orthographicSize / pixels.y;
    } else {
        // The height of the view cone at planeDistance, shared out over the pixels, so the canvas
        // fills the view exactly at that distance.
        worldPerPixel = 2 * planeDistance * std::tan(glm::radians(camera->fieldOfView) * 0.5f) / pixels.y;
    }
    // A camera of no size gives a canvas of almost none, never a zero scale that the inverse matrix cannot take.
    const float perUnit = std::abs(worldPerPixel * scale);
    const Vec3 localScale(std::isfinite(perUnit) && perUnit > 1e-6f ? perUnit : 1e-6f);
    if (rect->localScale() != localScale) rect->SetLocalScale(localScale);
    // A camera below its own canvas moves with it: it keeps the canvas where it is.
    if (camera->node()->IsChildOf(node())) return;
    const Vec3 position = eye->position() + eye->forward() * planeDistance;
    if (rect->position() != position) rect->SetPosition(position);
    if (rect->rotation() != eye->rotation()) rect->SetRotation(eye->rotation());
}

// The generation, the tree's shape, the rectangle sizes and the scale: a change in any one of them
// calls for a new gathering. Plain moves are left out, since _PlaceVertices handles those by each
// transform's own version.
Canvas::GatherStamp Canvas::_Stamp() const {
    return {State().generation, Node::hierarchyVersion(), RectTransform::sizeVersion(), effectiveScaleFactor()};
}

bool Canvas::_IsGathered() const {
    // The versions first: while they stand, every component watched is still there to be read.
    if (_gathered != _Stamp()) return false;
    // These are plain fields that move no version when written, so the values used by the
    // gathering are compared one by one. They are compared as written, before any clamping.
    for (const Watched& watched : _watched) {
        switch (watched.kind) {
            case KIND_GROUP: {
                const auto* group = static_cast<const CanvasGroup*>(watched.component);
                if (group->alpha != watched.value || group->ignoreParentGroups != watched.flag) return false;
                break;
            }
            case KIND_MASK:
                if (static_cast<const Mask*>(watched.component)->showMaskGraphic != watched.flag) return false;
                break;
            case KIND_CANVAS:
                if (static_cast<const Canvas*>(watched.component)->overrideSorting != watched.flag) return false;
                break;
            default:
                break;
        }
    }
    for (const Piece& piece : _pieces) {
        if (piece.isMaskableGraphic && static_cast<const MaskableGraphic*>(piece.graphic)->maskable != piece.maskable)
            return false;
    }
    return true;
}

// Takes the cheapest way that is still right: a full gathering when the stamp or a watched value
// changed, nothing when no mesh was marked dirty, and otherwise only a geometry pass over the
// graphics already listed.
void Canvas::_Update() {
    if (!_IsGathered()) return _Gather();
    // Nothing moved in the tree: only the meshes marked dirty since are built again, in their rectangles as gathered.
    if (_builtAt == Graphic::_dirtyVersion()) return;
    // Noted before the meshes are built, so a mark made during the building still differs from it
    // and is seen at the next update.
    _builtAt = Graphic::_dirtyVersion();
    const float scale = _gathered.scale;
    for (size_t index = 0; index < _graphics.size(); ++index) {
        Graphic* graphic = _graphics[index];
        Guarded([&] { graphic->_UpdateGeometry(_areas[index], scale); });
    }
}

// Rebuilds the piece list from the tree, then carries over the vertex bookkeeping of pieces that
// did not change. The old list is swapped aside rather than dropped because that last step
// compares against it.
void Canvas::_Gather() {
    _lastPieces.swap(_pieces);
    _pieces.clear();
    _clips.clear();
    _graphics.clear();
    _areas.clear();
    _watched.clear();
    // Stamped before the walk: if building a mesh changes the tree or a size, the stamp no longer
    // matches and the next check gathers again.
    _gathered = _Stamp();
    _builtAt = Graphic::_dirtyVersion();
    if (isActiveAndEnabled()) {
        const Node* above = node()->parent();
        const RectTransform* parentRect = above ? above->rectTransform() : nullptr;
        // Groups above reach into a canvas that sorts on its own, as they reach everything below them.
        float alpha = 1;
        bool ignoring = false;
        // Stops after the first node with a group that ignores its parents. Every group read on
        // the way is watched too, since a change of its alpha must reach this canvas although the
        // group lies outside it.
        for (const Node* at = above; at && !ignoring; at = at->parent()) {
            for (Component* component : at->components()) {
                if (KindOf(component) != KIND_GROUP || !component->isActiveAndEnabled()) continue;
                const auto* group = static_cast<const CanvasGroup*>(component);
                _Watch(group, KIND_GROUP, group->alpha, group->ignoreParentGroups);
                alpha *= std::clamp(group->alpha, 0.f, 1.f);
                ignoring = ignoring || group->ignoreParentGroups;
            }
        }
        _Visit(node(), parentRect ? parentRect->rect().size() : Vec2(0), alpha, 0, -1, true, _gathered.scale);
    }
    // What is drawn as before keeps its placed vertices; the stamps tell whether they still hold.
    const size_t kept = std::min(_pieces.size(), _lastPieces.size());
    for (size_t index = 0; index < kept; ++index) {
        Piece& piece = _pieces[index];
        const Piece& last = _lastPieces[index];
        // Pieces are matched by position in the list. The alpha must match as well, because it is
        // multiplied into the placed vertex colours, and a piece that only moved does not have its
        // colours written again.
        if (piece.graphic != last.graphic || piece.alpha != last.alpha) continue;
        piece.worldAt = last.worldAt;
        piece.meshAt = last.meshAt;
        piece.firstVertex = last.firstVertex;
        piece.vertexCount = last.vertexCount;
        piece.firstIndex = last.firstIndex;
        piece.indexCount = last.indexCount;
    }
}

// Walks depth first, a node before its children and children in their order, which is also the
// drawing order. Alpha, stencil depth and clip are passed by value, so what a node changes reaches
// its subtree but not its siblings. The node's components are all read before its graphic is
// added, so their order on the node does not decide whether a group, mask or clip applies to that
// graphic.
void Canvas::_Visit(Node* at, Vec2 parentSize, float alpha, int stencilDepth, int clip, bool isTop, float scale) {
    if (!at->activeInHierarchy()) return;
    // The rectangle from the parent's, as RectTransform::rect has it, without climbing the tree again.
    Transform* placement = at->transform();
    Rect area;
    if (&placement->componentClass() == &ClassOf<RectTransform>()) {
        const auto* rect = static_cast<const RectTransform*>(placement);
        // With anchors at 0 and 1, a parent 200 wide and a sizeDelta of -20, the width is 180; a
        // pivot of 0.5 then puts the left edge at -90.
        const Vec2 size = rect->sizeDelta() + (rect->anchorMax() - rect->anchorMin()) * parentSize;
        area = {-rect->pivot().x * size.x, -rect->pivot().y * size.y, size.x, size.y};
    }
    Graphic* graphic = nullptr;
    bool isMaskableGraphic = false, isMaskable = false;
    const Mask* mask = nullptr;
    for (Component* component : at->components()) {
        if (component == placement || !component->isActiveAndEnabled()) continue;
        switch (KindOf(component)) {
            case KIND_GRAPHIC:
            case KIND_MASKABLE:
                // Only the first enabled graphic of a node is drawn by the canvas.
                if (!graphic) {
                    graphic = static_cast<Graphic*>(component);
                    isMaskableGraphic = KindOf(component) == KIND_MASKABLE;
                    isMaskable = isMaskableGraphic && static_cast<MaskableGraphic*>(graphic)->maskable;
                }
                break;
            case KIND_GROUP: {
                const auto* group = static_cast<CanvasGroup*>(component);
                _Watch(group, KIND_GROUP, group->alpha, group->ignoreParentGroups);
                const float own = std::clamp(group->alpha, 0.f, 1.f);
                alpha = group->ignoreParentGroups ? own : alpha * own;
                break;
            }
            case KIND_MASK:
                mask = static_cast<Mask*>(component);
                _Watch(mask, KIND_MASK, 0, mask->showMaskGraphic);
                break;
            case KIND_CLIP:
                if (RectTransform* rect = at->rectTransform()) {
                    // Clips form a chain by index, -1 being the end. An outer clip is always added
                    // before those inside it, and Collect relies on that order to resolve all of
                    // them in one pass.
                    _clips.push_back({rect, clip});
                    clip = static_cast<int>(_clips.size()) - 1;
                }
                break;
            case KIND_CANVAS:
                // The canvas being gathered meets itself on the top node. Without this test, one
                // with overrideSorting would return here and gather nothing.
                if (isTop) break;
                _Watch(component, KIND_CANVAS, 0, static_cast<Canvas*>(component)->overrideSorting);
                if (static_cast<Canvas*>(component)->overrideSorting) return;  // drawn as a piece of its own
                break;
            default:
                break;
        }
    }
    // A mask needs a graphic to write its shape. The limit of 255 keeps the depth below it within
    // the stencil's eight bits; deeper masks have no effect.
    const bool masking = mask && graphic && stencilDepth < 255;
    Piece unmask;  // for a mask: what takes its graphic out of the stencil again, where its own piece put it
    if (graphic) {
        Guarded([&] { graphic->_UpdateGeometry(area, scale); });
        Piece piece{graphic, alpha, {}, isMaskable ? clip : -1, true, isMaskable, isMaskableGraphic};
        const auto depth = static_cast<uint8_t>(stencilDepth);
        if (masking) {
            // Each mask raises the stencil by one where the level so far matches. For two nested
            // masks the outer goes from 0 to 1 and the inner from 1 to 2, so what lies inside both
            // draws only where the value equals 2.
            piece.stencil = {true, depth, 0xFF, 0xFF, CompareFunction::Equal, StencilOperation::IncrementSaturate};
            piece.colorWrite = mask->showMaskGraphic;
        } else if (isMaskable && stencilDepth > 0) {
            piece.stencil = {true, depth, 0xFF, 0, CompareFunction::Equal, StencilOperation::Keep};
        }
        // The position in the full list, so graphics with an alpha of 0 are counted although they
        // may add no piece.
        graphic->_depth = static_cast<int>(_graphics.size());
        _graphics.push_back(graphic);
        _areas.push_back(area);
        // An invisible graphic needs no piece unless it masks: its shape must still enter the
        // stencil, or nothing below it would pass the test.
        if (masking || alpha > 0) _pieces.push_back(piece);
        unmask = piece;
    }
    const int below = masking ? stencilDepth + 1 : stencilDepth;
    for (Node* child : at->children()) _Visit(child, area.size(), alpha, below, clip, false, scale);
    // The same shape is drawn again after the children, without colour, to lower the stencil to
    // what it was. Without it, later siblings would still meet the raised values inside the mask's
    // shape.
    if (masking) {
        unmask.alpha = 0;
        unmask.colorWrite = false;
        unmask.stencil = {true, static_cast<uint8_t>(below), 0xFF,
                          0xFF, CompareFunction::Equal,      StencilOperation::DecrementSaturate};
        _pieces.push_back(unmask);
    }
}

// Lays the meshes of all pieces end to end in world space, in drawing order, so that neighbours
// can be drawn as one span. Only pieces whose place, mesh or transform changed are written; the
// others keep what an earlier call left in the buffers.
void Canvas::_PlaceVertices() {
    uint32_t vertexAt = 0, indexAt = 0;
    for (Piece& piece : _pieces) {
        Graphic& graphic = *piece.graphic;
        const auto& vertices = graphic._mesh.vertices();
        const auto& indices = graphic._mesh.indices();
        const auto vertexCount = static_cast<uint32_t>(vertices.size());
        const auto indexCount = vertexCount > 0 ? static_cast<uint32_t>(indices.size()) : 0u;
        if (piece.firstVertex != vertexAt || piece.vertexCount != vertexCount || piece.firstIndex != indexAt ||
            piece.indexCount != indexCount) {
            // It moved in the row, or its mesh changed size: placed anew.
            piece.worldAt = piece.meshAt = 0;
            piece.firstVertex = vertexAt;
            piece.vertexCount = vertexCount;
            piece.firstIndex = indexAt;
            piece.indexCount = indexCount;
            // The buffers only grow inside the loop. Cutting them here could throw away vertices
            // of later pieces that are still good, so they are trimmed once at the end.
            if (_placedVertices.size() < vertexAt + vertexCount) _placedVertices.resize(vertexAt + vertexCount);
            if (_placedIndices.size() < indexAt + indexCount) _placedIndices.resize(indexAt + indexCount);
        }
        vertexAt += vertexCount;
        indexAt += indexCount;
        const Transform& placement = *graphic.transform();
        const Mat4& toWorld = placement.localToWorldMatrix();
        const uint64_t world = placement.worldVersion();
        const bool meshChanged = graphic._builtAt != piece.meshAt;
        if (world == piece.worldAt && !meshChanged) continue;
        piece.worldAt = world;
        piece.meshAt = graphic._builtAt;
        Vertex* out = _placedVertices.data() + piece.firstVertex;
        if (meshChanged) {
            std::copy(vertices.begin(), vertices.end(), out);
            if (piece.alpha < 1) {
                for (uint32_t at = 0; at < vertexCount; ++at) {
                    // The added half rounds to the nearest value: 255 at an alpha of 0.5 is 127.5
                    // and becomes 128.
                    out[at].color.a = static_cast<uint8_t>(static_cast<float>(out[at].color.a) * piece.alpha + 0.5f);
                }
            }
            // Counted from the canvas's first vertex; an index past the piece's own vertices would read another's,
            // so it is dropped to the piece's first.
            uint32_t* placed = _placedIndices.data() + piece.firstIndex;
            for (uint32_t at = 0; at < indexCount; ++at) {
                placed[at] = piece.firstVertex + (indices[at] < vertexCount ? indices[at] : 0);
            }
        }
        // Moved only: the positions alone are placed again, by the matrix's affine part.
        const Vec3 x(toWorld[0]), y(toWorld[1]), z(toWorld[2]), origin(toWorld[3]);
        for (uint32_t at = 0; at < vertexCount; ++at) {
            const Vec3& local = vertices[at].position;
            out[at].position = origin + x * local.x + y * local.y + z * local.z;
        }
    }
    _placedVertices.resize(vertexAt);
    _placedIndices.resize(indexAt);
}

// Adds this canvas's pieces to one camera's list. A nested canvas without its own sorting returns
// at once, as its sorting root already holds its graphics. Under a screen-space camera root only
// the chosen camera gets them, while a world-space root goes to every camera that asks.
void Canvas::Collect(const Camera& camera, DrawList& list) {
    if (!isActiveAndEnabled() || !isSortingRoot()) return;
    if (rootCanvas()->renderMode == RenderMode::ScreenSpaceCamera && drawCamera() != &camera) return;
    // The tree may have changed since the last update, and the raw pointers must not be read
    // before the stamp is checked.
    if (!_IsGathered()) _Gather();
    if (_pieces.empty()) return;

    _clipPixels.resize(_clips.size());
    for (size_t index = 0; index < _clips.size(); ++index) {
        const Clip& clip = _clips[index];
        _clipPixels[index] = ScreenBox(*clip.rect, camera);
        // The parent's box has already been cut by its own parents, so one intersection covers the
        // whole chain.
        if (clip.parent >= 0) _clipPixels[index] = Intersect(_clipPixels[index], _clipPixels[size_t(clip.parent)]);
    }
    _PlaceVertices();
    const Transform* eye = camera.transform();
    DrawSubmission next;
    next.sortingLayerValue = sortingLayerValue();
    next.sortingOrder = effectiveSortingOrder();
    // The canvas's depth along the view direction. One value serves all its pieces, so the whole
    // canvas is sorted against other things as a unit.
    next.distance = glm::dot(transform()->position() - eye->position(), eye->forward());

    // Pieces in a row that draw alike go to the list as one: their vertices and indices lie in a row already.
    DrawSubmission run;
    const Piece* first = nullptr;  // of the run under way
    const Piece* last = nullptr;
    const auto flush = [&] {
        if (!first) return;
        // The span runs from the first piece's start to the last one's end: pieces with vertices 0
        // to 4 and 4 to 8 go out as 8 vertices. The indices count from the start of the canvas's
        // buffer, so the run's first vertex is passed along with them.
        const std::span<const Vertex> vertices(_placedVertices.data() + first->firstVertex,
                                               last->firstVertex + last->vertexCount - first->firstVertex);
        const std::span<const uint32_t> indices(_placedIndices.data() + first->firstIndex,
                                                last->firstIndex + last->indexCount - first->firstIndex);
        list.AddKept(run, vertices, indices, first->firstVertex);
        first = last = nullptr;
    };
    for (const Piece& piece : _pieces) {
        if (piece.indexCount == 0) continue;  // draws nothing; its vertices, if any, may lie within a run
        Graphic& graphic = *piece.graphic;
        if (!camera.DrawsLayer(graphic.node()->layer())) {
            // A hidden piece must end the run, or the span from first to last would include its
            // indices and draw it.
            flush();
            continue;
        }
        next.material = graphic.material().get();
        next.texture = graphic.mainTexture();
        next.block = graphic.propertyBlock();
        next.spriteRect = graphic.spriteRect();
        next.stencil = piece.stencil;
        next.colorWrite = piece.colorWrite;
        next.scissor.reset();
        if (piece.clip >= 0) next.scissor = _clipPixels[size_t(piece.clip)];
        if (!first || !run.DrawsAlike(next)) {
            flush();
            run = next;
            first = &piece;
        }
        last = &piece;
    }
    // The last run has no following piece to end it.
    flush();
}

void Canvas::OnEnable() {
    auto& state = State();
    state.canvases.push_back(this);
    Graphics::AddSource(this);
    MarkStale();
}

// The gathered lists are emptied because they hold raw pointers into the tree, and the generation
// moves so that the other canvases gather again too.
void Canvas::OnDisable() {
    auto& canvases = State().canvases;
    std::erase(canvases, this);
    Graphics::RemoveSource(this);
    _pieces.clear();
    _clips.clear();
    _graphics.clear();
    _areas.clear();
    _watched.clear();
    MarkStale();
}

float CanvasScaler::ComputeScaleFactor(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return Positive(scaleFactor);
    // Both sizes are raised to at least 1, which rules out a division by zero and the logarithm of
    // zero below. For a reference of 800 by 600 and a screen of 1600 by 900 the ratios are 2 and
    // 1.5: Expand gives 1.5 and Shrink gives 2.
    const Vec2 reference = glm::max(referenceResolution, Vec2(1));
    const Vec2 ratio = glm::max(screen, Vec2(1)) / reference;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return Positive(std::min(ratio.x, ratio.y));
        case ScreenMatchMode::Shrink:
            return Positive(std::max(ratio.x, ratio.y));
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    const float blend = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    // Blended as logarithms, so that doubling and halving cancel out: ratios of 2 and 0.5 at a
    // match of 0.5 give 1, where a plain average would give 1.25.
    return Positive(std::exp2(std::log2(ratio.x) * (1 - blend) + std::log2(ratio.y) * blend));
}

namespace {

// Climbs from the node to the root and stops at the first group that refuses. A group that ignores
// its parents is itself still asked, but nothing after it is; with no enabled group at all the
// answer is yes.
template <class Test>
bool AllowedByGroups(const Node* node, Test test) {
    for (const Node* at = node; at; at = at->parent()) {
        for (Component* component : at->components()) {
            auto* group = dynamic_cast<CanvasGroup*>(component);
            if (!group || !group->isActiveAndEnabled()) continue;
            if (!test(*group)) return false;
            if (group->ignoreParentGroups) return true;
        }
    }
    return true;
}

}  // namespace

bool CanvasGroup::AllowsRaycasts(const Node* node) {
    return AllowedByGroups(node, [](const CanvasGroup& group) { return group.blocksRaycasts; });
}

bool CanvasGroup::AllowsInteraction(const Node* node) {
    return AllowedByGroups(node, [](const CanvasGroup& group) { return group.interactable; });
}

// Only notes the rectangle; its controllers run in the next RunLayout, provided that it still
// exists and is active by then.
void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect) return;
    State().pendingLayout.emplace_back(rect);
}

// Runs this one rectangle's controllers now, horizontal before vertical as in RunLayout. It
// neither descends to the children nor removes a pending mark, so a marked rectangle is laid out
// again at the next update.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect) return;
    ForEachController(rect, [](LayoutController& controller) { controller.SetLayoutHorizontal(); });
    ForEachController(rect, [](LayoutController& controller) { controller.SetLayoutVertical(); });
}

STAGE_COMPONENT(Canvas);
STAGE_COMPONENT(CanvasScaler);
STAGE_COMPONENT(CanvasGroup);
}  // namespace stage
