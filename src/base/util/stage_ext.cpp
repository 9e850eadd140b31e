/*
 * Guards common scene operations against null or destroyed objects, and walks, names and measures
 * parts of the transform tree. Most calls test their objects first and then forward to the engine,
 * so the result tells a caller whether to go on chaining. The tree walk is the one part with state
 * between calls: it reuses a queue shared by successive walks, and a flag sends a nested walk to a
 * queue of its own.
 */
#include "base/util/stage_ext.h"

#include "core/text/string_builder_utility.h"
#include "platform/engine/device.h"
#include "platform/math/rotation.h"
#include "platform/util/immortal.h"
#include "platform/util/scope_exit.h"

namespace stage {
namespace {

// The null test must come first, since the destroyed flag is read through the pointer.
bool IsMissing(const Object* object) {
    return !object || object->isDestroyed();
}

}  // namespace

const std::map<ChildAlignment, Vec2>& StageExt::AnchorsValues() {
    // Allocated once and never deleted, so the returned reference stays valid even while other
    // statics are destroyed at exit.
    static const auto& values = *new std::map<ChildAlignment, Vec2>{
        {ChildAlignment::UpperLeft, {0, 1}},          {ChildAlignment::UpperCenter, {0.5f, 1}},
        {ChildAlignment::UpperRight, {1, 1}},         {ChildAlignment::LowerLeft, {0, 0}},
        {ChildAlignment::LowerCenter, {0.5f, 0}},     {ChildAlignment::LowerRight, {1, 0}},
        {ChildAlignment::LeftCenter, {0, 0.5f}},      {ChildAlignment::RightCenter, {1, 0.5f}},
        {ChildAlignment::MiddleCenter, {0.5f, 0.5f}},
    };
    return values;
}

Transform* StageExt::SetVisible(Transform* trans, bool visible) {
    if (IsMissing(trans)) return nullptr;
    SceneNodeExt::SetVisible(trans->node(), visible);
    return trans;
}

// Switches direct children alone: grandchildren and `trans` itself keep their own active state.
// The child count is read again on each turn.
void StageExt::HideChilds(Transform* trans) {
    if (IsMissing(trans)) return;
    for (int index = 0; index < trans->childCount(); ++index) SetVisible(trans->GetChild(index), false);
}

void StageExt::ShowChilds(Transform* trans) {
    if (IsMissing(trans)) return;
    for (int index = 0; index < trans->childCount(); ++index) SetVisible(trans->GetChild(index), true);
}

Node* StageExt::SetParent(Node* go, Transform* parent, bool worldPositionStays) {
    if (IsMissing(go) || IsMissing(parent)) return nullptr;
    go->transform()->SetParent(parent, worldPositionStays);
    return go;
}

RectTransform* StageExt::SetParentEx(RectTransform* rect, Transform* parent, bool worldPositionStays) {
    if (!IsMissing(rect) && !IsMissing(parent)) rect->SetParent(parent, worldPositionStays);
    return rect;
}

// Clones first and looks at the parent afterwards, so a missing parent still yields a clone, which
// the caller must place.
Node* StageExt::AddChild(Node* parent, const Node* templateNode, int layer) {
    if (IsMissing(templateNode)) return nullptr;
    Node* clone = Instantiate(templateNode);
    if (IsMissing(clone) || IsMissing(parent)) return clone;
    Transform* trans = clone->transform();
    // Parenting comes before the local values, which are then set relative to the new parent.
    trans->SetParent(parent->transform(), false);
    trans->SetLocalPosition(Vec3(0));
    trans->SetLocalRotation(Quat(1, 0, 0, 0));
    trans->SetLocalScale(Vec3(1));
    // With a parent on layer 5, -1 gives the clone layer 5 and 8 gives it layer 8, while 40
    // matches neither branch and leaves the layer alone.
    if (layer == -1) {
        clone->SetLayer(parent->layer());
    } else if (layer >= 0 && layer <= 31) {
        clone->SetLayer(layer);
    }
    return clone;
}

// Measures the point from the screen centre in canvas units, then subtracts the rectangle's
// position divided by the root's scale. On a 1920x1080 screen with factor 2, (1160, 740) becomes
// (100, 100); a rectangle at (60, 20) under a root scaled by 2 takes off (30, 10), which leaves
// (70, 90).
Vec2 StageExt::ScreenPointToLocalPoint(const RectTransform* rect, Vec2 screenPoint, float scaleFactor) {
    if (IsMissing(rect)) return Vec2(0);
    const Vec2 screen = Vec2(Device::screenSize());
    const Vec2 a = (screenPoint - screen * 0.5f) / scaleFactor;
    const Vec3 p = rect->position();
    // Climbs to the top-most transform, whose scale converts the world position to canvas units; a
    // rectangle without a parent uses its own scale.
    const Transform* root = rect;
    while (root->parent()) root = root->parent();
    const Vec3& s = root->localScale();
    return {a.x - p.x / s.x, a.y - p.y / s.y};
}

bool StageExt::RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screenPoint, float scaleFactor) {
    // Needed although the conversion accepts a missing rectangle: its (0, 0) answer could not be
    // told from a real point, and `rect->rect()` needs the object.
    if (IsMissing(rect)) return false;
    return rect->rect().Contains(ScreenPointToLocalPoint(rect, screenPoint, scaleFactor));
}

RectTransform* StageExt::SetLocalScale(RectTransform* rect, const Vec3& scale) {
    if (IsMissing(rect)) return nullptr;
    rect->SetLocalScale(scale);
    return rect;
}

RectTransform* StageExt::SetAnchoredPosition3D(RectTransform* rect, const Vec3& position) {
    if (IsMissing(rect)) return nullptr;
    rect->SetAnchoredPosition3D(position);
    return rect;
}

RectTransform* StageExt::SetLocalRotation(RectTransform* rect, float x, float y, float z) {
    if (IsMissing(rect)) return nullptr;
    rect->SetLocalRotation(FromEuler(Vec3(x, y, z)));
    return rect;
}

// Climbs from `trans` and puts each ancestor's name in front: "Hand", then "Arm/Hand", then
// "Body/Arm/Hand". The climb stops before `root`, so the root's name is left out.
std::string StageExt::GetFullPath(const Transform* trans, const Transform* root) {
    if (IsMissing(trans) || (root && root == trans)) return "";
    IStringBuilder& builder = StringBuilderUtility::New(32);
    // Marks the first name instead of asking whether the text is empty, so a node with an empty
    // name still gets its separator.
    bool isEmpty = true;
    for (const Transform* at = trans; at && at != root; at = at->parent()) {
        if (isEmpty) {
            builder.Append(at->node()->name());
            isEmpty = false;
        } else {
            builder.Insert(0, "/").Insert(0, at->node()->name());
        }
    }
    return builder.GetAndRelease();
}

// Compares squares, which spares the square root: an offset of (3, 4, 0) gives 25, in range for
// radius 5.
bool StageExt::IsInRange(const Vec3& srcPos, const Vec3& dstPos, float radius) {
    const Vec3 offset = dstPos - srcPos;
    return glm::dot(offset, offset) <= radius * radius;
}

// Breadth-first: the queue is read by a moving index while children are appended behind it. A root
// with children A and B, where A has child C, is visited as root, A, B, C. Entries are not taken
// out during the walk, so the queue grows to the number of nodes reached.
void StageExt::_Walk(Transform* trans, const std::function<void(Transform*)>& visit) {
    // One queue serves every walk; a walk that starts while another runs gets its own.
    static bool isWalking = false;
    struct Queue {
        std::vector<Ref<Transform>> childs;
    };
    std::vector<Ref<Transform>>& shared = Immortal<Queue>().childs;
    std::vector<Ref<Transform>> own;
    std::vector<Ref<Transform>>& childs = isWalking ? own : shared;
    // Taken before the flag is raised, so that the outermost walk alone lowers it. If a nested
    // walk lowered it, the next nested one would clear the queue still being read.
    const bool ownsShared = !isWalking;
    isWalking = true;
    // Runs on an exception from the callback too; otherwise the flag would stay up and the shared
    // queue would go unused from then on.
    const ScopeExit done([&] {
        childs.clear();
        if (ownsShared) isWalking = false;
    });
    childs.clear();
    childs.emplace_back(trans);
    for (size_t index = 0; index < childs.size(); ++index) {
        // Copies the pointer out, because appending children may reallocate the vector and
        // invalidate a reference into it.
        Transform* each = childs[index].Get();
        if (!each) continue;
        visit(each);
        // The callback may have destroyed the node, so its children are not read then.
        if (each->isDestroyed()) continue;
        for (int child = 0; child < each->childCount(); ++child) childs.emplace_back(each->GetChild(child));
    }
}

}  // namespace stage
