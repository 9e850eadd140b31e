#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace stage {

class RectTransform;
class Scene;
class Transform;

/// A node of the scene graph: a name, a tag, a render layer, a transform and components, in a tree whose roots belong
/// to a scene. Every node has exactly one Transform (a RectTransform for UI), its first component. Main thread only.
///
/// Pointers from these functions are good within the present call; keep a Ref<Node> beyond it.
class Node : public Object {
public:
    /// A new, active node with a plain Transform: under `parent` at its local origin, or a root of the active scene.
    static Node* Create(std::string name, Node* parent = nullptr);
    /// The same with a RectTransform.
    static Node* CreateRect(std::string name, Node* parent = nullptr);

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    /// 0 to 31.
    int layer() const { return _layer; }
    /// Throws for a layer outside 0 to 31.
    void SetLayer(int layer);

    /// Null for a template's dormant node, which never runs a callback.
    Scene* scene() const { return _scene; }
    bool activeSelf() const { return _activeSelf; }
    /// Active itself, with every ancestor, in a scene.
    bool activeInHierarchy() const { return _activeInHierarchy; }
    /// Awakens and enables, or disables, the components of every node whose activity in the hierarchy changes.
    void SetActive(bool active);

    Transform* transform() const { return _transform; }
    /// Null when the node has a plain Transform.
    RectTransform* rectTransform() const;
    /// The node's RectTransform. A plain Transform is replaced, keeping the local placement; Refs to it go missing.
    RectTransform* AddRectTransform();

    Node* parent() const { return _parent; }
    const std::vector<Node*>& children() const { return _children; }
    int childCount() const { return static_cast<int>(_children.size()); }
    /// Null when out of range.
    Node* GetChild(int index) const;
    /// The place among the parent's children, or among the scene's roots.
    int siblingIndex() const;
    /// Clamped to the siblings.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    /// The descendant at a "/"-separated path of names below this node; at each level the first child of that name.
    /// An empty path is this node. Null when there is none.
    Node* Find(std::string_view path) const;
    /// True for this node and its descendants.
    bool IsChildOf(const Node* ancestor) const;

    /// Null makes the node a root of its scene. With `worldPositionStays` the node keeps its place, rotation and (as
    /// near as the new parent allows) scale in the world; otherwise its local values. A node cannot go below itself
    /// or a descendant (throws Error), and a template's node cannot join a scene.
    void SetParent(Node* parent, bool worldPositionStays = true);
    /// Moves the node's root, with all below it, to the scene that scene loads leave alone.
    void SurviveSceneLoads();

    /// Moves whenever any node joins, leaves or changes place in a tree or changes its activity, a component turns
    /// on or off or goes, or a transform is replaced: what walks a tree may keep what it found while this stands.
    static uint64_t hierarchyVersion();

    /// The first component that is a T (or derives from it), in the order that they were added; null when none.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// Depth first, this node included; inactive nodes only when asked.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    const std::vector<Component*>& components() const { return _components; }

    /// A new T at the end of the components; see Component for when its callbacks run. A Transform cannot be added.
    template <class T>
    T* AddComponent() {
        static_assert(!std::derived_from<T, Transform>, "a node has one transform: see AddRectTransform");
        return static_cast<T*>(_Attach(new T(), ClassOf<T>()));
    }
    template <class T>
    T* GetOrAddComponent() {
        T* found = GetComponent<T>();
        return found ? found : AddComponent<T>();
    }
    /// Adds a component of a registered class by its name; null when the name is unknown.
    Component* AddComponent(const ComponentClass& componentClass);

    ~Node() override;

private:
    friend class Scene;
    friend struct Lifecycle;
    friend struct Cloner;
    friend struct Destruction;
    friend struct NodeFile;

    explicit Node(std::string name, bool isRect);
    static void _HierarchyChanged();
    /// A node of no scene, for a template: it never runs a callback.
    static Node* _CreateDormant(std::string name, bool isRect);
    Component* _Attach(Component* component, const ComponentClass& componentClass);
    void _SetTransform(Transform* transform);
    /// Moves the node below `parent`, or to the roots of `scene`, and runs what activity changes.
    void _Move(Node* parent, Scene* scene, int index);
    void _Detach();
    void _SetScene(Scene* scene);
    template <class T>
    void _Collect(std::vector<T*>& found, bool includeInactive, bool firstOnly) const;

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _isDying = false;
    Scene* _scene = nullptr;
    Node* _parent = nullptr;
    std::vector<Node*> _children;
    Transform* _transform = nullptr;
    std::vector<Component*> _components;
};

/// Destroys at the frame's destruction stage, calling OnDisable and OnDestroy then; children go with their node.
void Destroy(Object* object);
/// Destroys now: callbacks run at once and every Ref to it, and to what goes with it, is missing on return. The memory
/// waits for the destruction stage, so a pointer held by a caller further up stays readable (see isDestroyed).
void DestroyImmediate(Object* object);

/// Clones a node with its subtree: names, activity, placement, components and their declared fields, with Refs into
/// the subtree pointing at the clones. The clone goes below `parent` with the original's local values, or to the
/// roots of the active scene with its world values. Callbacks run as for new components.
Node* Instantiate(const Node* original, Node* parent = nullptr);
/// Clones several trees at once, as roots of `scene` with their local values: Refs between them point at the clones.
std::vector<Node*> Instantiate(const std::vector<Node*>& originals, Scene* scene);

/// For the frame loop and for tools.
class Objects {
public:
    /// Carries out the deferred destructions, then frees the memory of every destroyed object.
    static void RunDestruction();
};

template <class T>
T* FindComponentOn(Node* node) {
    return node->GetComponent<T>();
}

template <class T>
void Node::_Collect(std::vector<T*>& found, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !_activeInHierarchy && _scene) return;
    for (Component* component : _components) {
        if (auto* match = dynamic_cast<T*>(component)) {
            found.push_back(match);
            if (firstOnly) return;
        }
    }
    for (const Node* child : _children) {
        child->_Collect(found, includeInactive, firstOnly);
        if (firstOnly && !found.empty()) return;
    }
}

template <class T>
T* Node::GetComponent() const {
    for (Component* component : _components) {
        if (auto* match = dynamic_cast<T*>(component)) return match;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponents() const {
    std::vector<T*> found;
    for (Component* component : _components) {
        if (auto* match = dynamic_cast<T*>(component)) found.push_back(match);
    }
    return found;
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    _Collect(found, includeInactive, false);
    return found;
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> found;
    _Collect(found, includeInactive, true);
    return found.empty() ? nullptr : found.front();
}

template <class T>
T* Component::GetComponent() const {
    return _node->GetComponent<T>();
}

}  // namespace stage
