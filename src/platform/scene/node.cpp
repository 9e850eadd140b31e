/*
 * Builds and changes the tree of nodes, and destroys and clones parts of it. Creating, reparenting
 * and placing a clone go through _Move, which relinks the node and refreshes activity last,
 * because that runs callbacks. Destroyed objects are retired and put in the graveyard, and
 * RunDestruction frees them later, so pointers held by running callbacks can still be asked
 * isDestroyed. Cloning copies the structure, then the fields, and only then enters a scene. The
 * graveyard and the hierarchy version are shared by all scenes.
 */
#include "platform/scene/node.h"

#include <algorithm>
#include <unordered_map>

#include "platform/scene/lifecycle.h"
#include "platform/scene/rect_transform.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/util/format.h"
#include "platform/util/immortal.h"

namespace stage {
namespace {

struct Graveyard {
    // Handles, because an object may be destroyed by other means before its turn.
    std::vector<ObjectHandle> deferred;
    std::vector<Object*> dead;  // retired, freed at the destruction stage
};

Graveyard& TheGraveyard() {
    return Immortal<Graveyard>();
}

// Goes up when the tree or its activity changes, so a reader can compare it with the number it saw
// last.
uint64_t& HierarchyVersion() {
    static uint64_t version = 1;  // main thread only
    return version;
}

// Every node at and below `top`, parents before children.
void CollectSubtree(Node* top, std::vector<Node*>& nodes) {
    nodes.push_back(top);
    for (Node* child : top->children()) CollectSubtree(child, nodes);
}

}  // namespace

// Hierarchy.

uint64_t Node::hierarchyVersion() {
    return HierarchyVersion();
}

void Node::_HierarchyChanged() {
    ++HierarchyVersion();
}

Node::Node(std::string name, bool isRect) : _name(std::move(name)) {
    _SetTransform(isRect ? new RectTransform() : new Transform());
}

// Components and children are raw pointers and are not freed here: BuryNode buries the components,
// and DestroyNode buries the whole subtree.
Node::~Node() = default;

// Keeps the transform as the first component, which Cloner::Copy relies on when it starts at index
// 1. A replacement takes over that slot, and the caller must retire the old transform.
void Node::_SetTransform(Transform* transform) {
    transform->_node = this;
    transform->_class = dynamic_cast<RectTransform*>(transform) ? &ClassOf<RectTransform>() : &ClassOf<Transform>();
    if (_components.empty()) {
        _components.push_back(transform);
    } else {
        _components.front() = transform;
    }
    _transform = transform;
}

// The node is in no scene, so RefreshActivity cannot activate it and no Awake runs until it is
// moved into one.
Node* Node::_CreateDormant(std::string name, bool isRect) {
    return new Node(std::move(name), isRect);
}

Node* Node::Create(std::string name, Node* parent) {
    auto* node = new Node(std::move(name), false);
    node->_Move(parent, parent ? nullptr : Scenes::active(), -1);
    return node;
}

Node* Node::CreateRect(std::string name, Node* parent) {
    auto* node = new Node(std::move(name), true);
    node->_Move(parent, parent ? nullptr : Scenes::active(), -1);
    // A rectangle counts from its parent's, so the layout has to follow the move.
    node->rectTransform()->_Layout();
    return node;
}

void Node::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw Error(Format("a render layer is 0 to 31, not {0}", layer));
    _layer = layer;
}

void Node::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    Lifecycle::RefreshActivity(this);
}

RectTransform* Node::rectTransform() const {
    return _transform && _transform->_isRect ? static_cast<RectTransform*>(_transform) : nullptr;
}

// Swaps a plain transform for a rectangle with the same local position, rotation and scale. The
// old one is retired, not deleted, so until the next RunDestruction a pointer to it can still
// learn that it is destroyed.
RectTransform* Node::AddRectTransform() {
    if (RectTransform* rect = rectTransform()) return rect;
    Transform* old = _transform;
    auto* rect = new RectTransform();
    rect->_localPosition = old->_localPosition;
    rect->_localRotation = old->_localRotation;
    rect->_localScale = old->_localScale;
    _SetTransform(rect);
    old->_Retire();
    TheGraveyard().dead.push_back(old);
    _HierarchyChanged();
    rect->_Invalidate();
    rect->_OnParentChanged();
    // Child rectangles now have a parent rectangle to count from.
    for (Node* child : _children) {
        if (RectTransform* childRect = child->rectTransform()) childRect->_Layout();
    }
    return rect;
}

Node* Node::GetChild(int index) const {
    return index >= 0 && index < childCount() ? _children[index] : nullptr;
}

namespace {

// The list that holds a node: its parent's children, else the scene's roots. It is null for the
// top node of a template, which has neither.
std::vector<Node*>* SiblingsOf(Node* parent, Scene* scene) {
    if (parent) return const_cast<std::vector<Node*>*>(&parent->children());
    return scene ? const_cast<std::vector<Node*>*>(&scene->roots()) : nullptr;
}

}  // namespace

int Node::siblingIndex() const {
    const auto* siblings = SiblingsOf(_parent, _scene);
    if (!siblings) return 0;
    return static_cast<int>(std::ranges::find(*siblings, this) - siblings->begin());
}

void Node::SetSiblingIndex(int index) {
    auto* siblings = SiblingsOf(_parent, _scene);
    if (!siblings) return;
    const int from = siblingIndex();
    // Out of range means the nearest end: among four siblings 9 becomes 3 and -1 becomes 0, unlike
    // in _Move, where -1 appends.
    const int to = std::clamp(index, 0, static_cast<int>(siblings->size()) - 1);
    if (from != to) _HierarchyChanged();
    if (from < to) {
        // Moving A from 0 to 2 in A B C D gives B C A D.
        std::rotate(siblings->begin() + from, siblings->begin() + from + 1, siblings->begin() + to + 1);
    } else if (to < from) {
        // Moving D from 3 to 1 in A B C D gives A D B C.
        std::rotate(siblings->begin() + to, siblings->begin() + from, siblings->begin() + from + 1);
    }
}

void Node::SetAsLastSibling() {
    const auto* siblings = SiblingsOf(_parent, _scene);
    if (siblings) SetSiblingIndex(static_cast<int>(siblings->size()) - 1);
}

// Takes the first child with the right name at each step and does not go back to try a namesake.
// An empty path gives the node itself. "Panel/Title" looks for Panel, then for Title among Panel's
// children.
Node* Node::Find(std::string_view path) const {
    const Node* node = this;
    while (!path.empty() && node) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const auto found =
            std::ranges::find_if(node->_children, [&](const Node* child) { return child->_name == name; });
        node = found == node->_children.end() ? nullptr : *found;
    }
    return const_cast<Node*>(node);
}

// A node counts as its own child, so SetParent's check also refuses to put a node below itself.
bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* node = this; node; node = node->_parent) {
        if (node == ancestor) return true;
    }
    return false;
}

void Node::_Detach() {
    // Finds the list by the old _parent and _scene, so it must run before either is changed.
    if (auto* siblings = SiblingsOf(_parent, _scene)) std::erase(*siblings, this);
    _parent = nullptr;
    _HierarchyChanged();
    RectTransform::_SizeChanged();  // a rectangle counts from its parent's
}

void Node::_SetScene(Scene* scene) {
    _scene = scene;
    for (Node* child : _children) child->_SetScene(scene);
}

// `index` counts places after the node has been taken out; a negative or too large one appends.
// With a parent, the parent's scene is used and `scene` is ignored.
void Node::_Move(Node* parent, Scene* scene, int index) {
    _Detach();
    _parent = parent;
    Scene* target = parent ? parent->_scene : scene;
    if (auto* siblings = SiblingsOf(parent, target)) {
        const auto size = static_cast<int>(siblings->size());
        siblings->insert(siblings->begin() + (index < 0 || index > size ? size : index), this);
    }
    if (target != _scene) _SetScene(target);
    _HierarchyChanged();
    _transform->_Invalidate();
    // Last, so that callbacks find the links and the scene complete. They may destroy this very
    // node, hence the isDestroyed checks in SetParent and Place.
    Lifecycle::RefreshActivity(this);
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    // A node that is being destroyed goes with its parent: it cannot be rescued from an OnDestroy.
    if (parent == _parent || _isDying) return;
    if (parent && parent->IsChildOf(this)) {
        throw Error(Format("\"{0}\" cannot go below itself or its own descendant \"{1}\"", _name, parent->_name));
    }
    if (!_scene || (parent && !parent->_scene)) throw Error(Format("\"{0}\": a template's node stays in it", _name));
    Transform& placement = *_transform;
    // Read before the move, since world values depend on the present ancestors.
    const Vec3 position = placement.position();
    const Quat rotation = placement.rotation();
    const Vec3 scale = placement.lossyScale();
    _Move(parent, parent ? nullptr : _scene, -1);
    if (worldPositionStays && !isDestroyed()) {
        const Transform* above = parent ? parent->_transform : nullptr;
        placement._localPosition = above ? above->InverseTransformPoint(position) : position;
        placement._localRotation = above ? glm::inverse(above->rotation()) * rotation : rotation;
        if (above) {
            const Vec3 aboveScale = above->lossyScale();
            for (int axis = 0; axis < 3; ++axis) {
                // World scale 6 below a parent of scale 2 gives local 3. An axis on which the
                // parent has scale 0 gets 0, which avoids a division by zero.
                placement._localScale[axis] = aboveScale[axis] != 0 ? scale[axis] / aboveScale[axis] : 0;
            }
        } else {
            placement._localScale = scale;
        }
        placement._Invalidate();
    }
    if (!isDestroyed()) placement._OnParentChanged();
}

void Node::SurviveSceneLoads() {
    if (!_scene) throw Error(Format("\"{0}\": a template's node cannot survive scene loads", _name));
    Node* root = this;
    while (root->_parent) root = root->_parent;
    // The topmost ancestor is moved and takes the whole tree along, because a child shares its
    // parent's scene.
    if (root->_scene != Scenes::persistent()) root->_Move(nullptr, Scenes::persistent(), -1);
}

// Components.

Component* Node::_Attach(Component* component, const ComponentClass& componentClass) {
    component->_node = this;
    component->_class = &componentClass;
    _components.push_back(component);
    // On an inactive node, Awake waits for the RefreshActivity that activates it.
    if (_activeInHierarchy) Lifecycle::Awaken(component);
    return component;
}

Component* Node::AddComponent(const ComponentClass& componentClass) {
    // A node has one transform, made by its constructor; AddRectTransform is the way to swap it.
    if (!componentClass.make || componentClass.type == &typeid(Transform) ||
        componentClass.type == &typeid(RectTransform)) {
        throw Error(Format("a {0} cannot be added to a node", componentClass.name));
    }
    return _Attach(componentClass.make(), componentClass);
}

// Destruction.

struct Destruction {
    static void BuryComponent(Component* component) {
        // Covers QUIT too, which TurnOff leaves alone, so no walk meets the component after it is
        // freed.
        for (int list = 0; list < Lifecycle::LIST_COUNT; ++list) {
            Lifecycle::Leave(component, static_cast<Lifecycle::List>(list));
        }
        Routines::StopAll(component->handle());
        component->_Retire();
        TheGraveyard().dead.push_back(component);
    }
    static void BuryNode(Node* node) {
        for (Component* component : node->_components) BuryComponent(component);
        node->_Retire();
        TheGraveyard().dead.push_back(node);
    }

    // Marks the whole subtree as dying, which makes it inactive and blocks SetParent. Then come
    // OnDisable, OnDestroy and the burial, in that order. The subtree is collected anew between
    // these stages, because callbacks may add or destroy nodes in it.
    static void DestroyNode(Node* node) {
        if (node->_isDying) return;
        std::vector<Node*> subtree;
        CollectSubtree(node, subtree);
        for (Node* each : subtree) each->_isDying = true;
        Lifecycle::RefreshActivity(node);  // OnDisable
        subtree.clear();
        CollectSubtree(node, subtree);
        for (Node* each : subtree) {
            const std::vector<Component*> components = each->_components;
            for (Component* component : components) {
                // A component that never woke gets no OnDestroy.
                if (component->_isAwake) Lifecycle::Call(component, &Component::OnDestroy);
            }
        }
        // What the callbacks put below the node goes with it.
        subtree.clear();
        CollectSubtree(node, subtree);
        node->_Detach();
        for (Node* each : subtree) BuryNode(each);
    }

    static void DestroyComponent(Component* component) {
        if (dynamic_cast<Transform*>(component)) {
            throw Error(Format("the transform of \"{0}\" goes only with its node", component->node()->name()));
        }
        Routines::StopAll(component->handle());
        Lifecycle::TurnOff(component);
        // OnDisable may have destroyed the component already.
        if (component->isDestroyed()) return;
        Node* node = component->node();
        // Out of the list first, so that OnDestroy cannot be called twice.
        std::erase(node->_components, component);
        Node::_HierarchyChanged();
        if (component->_isAwake) Lifecycle::Call(component, &Component::OnDestroy);
        BuryComponent(component);
    }
};

// Only queues the object, which stays in use until RunDestruction. Queuing it twice is harmless:
// at the second turn it is already destroyed.
void Destroy(Object* object) {
    if (object && !object->isDestroyed()) TheGraveyard().deferred.push_back(object->handle());
}

void DestroyImmediate(Object* object) {
    if (!object || object->isDestroyed()) return;
    if (auto* node = dynamic_cast<Node*>(object)) {
        Destruction::DestroyNode(node);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        // A component missing from its node's list is already being destroyed, so a call from its
        // own OnDestroy does nothing.
        if (std::ranges::find(component->node()->components(), component) != component->node()->components().end()) {
            Destruction::DestroyComponent(component);
        }
    } else {
        throw Error("only nodes and components are destroyed so");
    }
}

void Objects::RunDestruction() {
    auto& graveyard = TheGraveyard();
    // The size is read anew each time: an OnDestroy may queue more objects, and they go in the
    // same run.
    for (size_t index = 0; index < graveyard.deferred.size(); ++index) {
        Guarded([&] { DestroyImmediate(graveyard.deferred[index].Resolve()); });
    }
    graveyard.deferred.clear();
    // Freed last, once the queued destructions and their callbacks are over. The list is taken out
    // first, so the loop is not disturbed if a destructor buries something more.
    for (Object* object : std::exchange(graveyard.dead, {})) delete object;
}

// Cloning.

struct Cloner final : CloneMap {
    std::unordered_map<const Object*, Object*> clones;
    std::vector<std::pair<const Component*, Component*>> components;

    // If A and its child B are cloned, a reference from A to B leads to B's copy, while one to a
    // node outside the subtree keeps its target.
    Object* Remap(Object* original) const override {
        const auto found = clones.find(original);
        return found == clones.end() ? original : found->second;
    }

    // Builds the copy outside any scene and links it by hand instead of with _Move or _Attach, so
    // no callback runs while fields are still unset. Transforms are entered in `clones` too, so
    // references to them are remapped.
    stage::Node* Copy(const stage::Node& original) {
        auto* copy = new stage::Node(original._name, original.rectTransform() != nullptr);
        copy->_tag = original._tag;
        copy->_layer = original._layer;
        copy->_activeSelf = original._activeSelf;
        Transform& to = *copy->_transform;
        const Transform& from = *original._transform;
        to._localPosition = from._localPosition;
        to._localRotation = from._localRotation;
        to._localScale = from._localScale;
        if (const RectTransform* fromRect = original.rectTransform()) {
            RectTransform& toRect = *copy->rectTransform();
            toRect._anchorMin = fromRect->_anchorMin;
            toRect._anchorMax = fromRect->_anchorMax;
            toRect._pivot = fromRect->_pivot;
            toRect._sizeDelta = fromRect->_sizeDelta;
            toRect._anchoredPosition = fromRect->_anchoredPosition;
        }
        clones[&original] = copy;
        clones[&from] = &to;
        for (size_t index = 1; index < original._components.size(); ++index) {
            const Component* component = original._components[index];
            const ComponentClass& componentClass = component->componentClass();
            if (!componentClass.make) throw Error(Format("a {0} cannot be cloned", componentClass.name));
            Component* clone = componentClass.make();
            clone->_node = copy;
            clone->_class = &componentClass;
            clone->_enabled = component->_enabled;
            copy->_components.push_back(clone);
            clones[component] = clone;
            components.emplace_back(component, clone);
        }
        for (const stage::Node* child : original._children) {
            stage::Node* childCopy = Copy(*child);
            childCopy->_parent = copy;
            copy->_children.push_back(childCopy);
        }
        return copy;
    }

    // Must run after Copy has finished: by then each object has its clone, so a reference to one
    // copied later is remapped as well.
    void CopyFields() const {
        for (const auto& [from, to] : components) {
            for (const ComponentField& field : from->componentClass().fields) field.copy(*from, *to, *this);
        }
    }

    /// Puts a copy in place, with callbacks; `toWorld` gives it the original's world placement.
    static stage::Node* Place(stage::Node* copy, const stage::Node& original, stage::Node* parent, Scene* scene,
                              bool toWorld) {
        // The copy will be a root, where local and world placement are the same. An unrotated,
        // unscaled original at 1 below a parent at 10 gives a copy at 11. Set before the move, so
        // that Awake already sees it.
        if (toWorld) {
            Transform& placement = *copy->_transform;
            placement._localPosition = original._transform->position();
            placement._localRotation = original._transform->rotation();
            placement._localScale = original._transform->lossyScale();
        }
        copy->_Move(parent, scene, -1);
        if (copy->isDestroyed()) return copy;
        if (toWorld) {
            copy->_transform->_OnParentChanged();
        } else if (RectTransform* rect = copy->rectTransform()) {
            rect->_Layout();
        }
        return copy;
    }
};

// The object must already be retired and out of use; this only queues its memory to be freed.
void BuryObject(Object* retired) {
    TheGraveyard().dead.push_back(retired);
}

std::vector<Node*> Instantiate(const std::vector<Node*>& originals, Scene* scene) {
    Cloner cloner;
    std::vector<Node*> copies;
    // One Cloner serves all the originals, so references between them lead to the copies. None is
    // placed until the fields of all are copied.
    for (const Node* original : originals) copies.push_back(cloner.Copy(*original));
    cloner.CopyFields();
    for (size_t index = 0; index < copies.size(); ++index) {
        Cloner::Place(copies[index], *originals[index], nullptr, scene, false);
    }
    return copies;
}

Node* Instantiate(const Node* original, Node* parent) {
    if (!original || original->isDestroyed()) throw MissingObjectError(typeid(Node));
    Cloner cloner;
    Node* copy = cloner.Copy(*original);
    cloner.CopyFields();
    // A template has no scene, so its copy keeps the local placement, as does a copy that is given
    // a parent.
    const bool toWorld = !parent && original->scene();
    return Cloner::Place(copy, *original, parent, parent ? nullptr : Scenes::active(), toWorld);
}

}  // namespace stage
