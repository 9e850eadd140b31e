#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/object.h"

namespace stage {

class Node;
class SceneAsset;

/// A loaded scene: the roots of its node trees. Main thread only.
class Scene : public Object {
public:
    const std::string& name() const { return _name; }
    const std::vector<Node*>& roots() const { return _roots; }
    /// The node at a path whose first name is a root's: "Canvas/Panel".
    Node* Find(std::string_view path) const;

private:
    friend class Node;
    friend class Scenes;

    explicit Scene(std::string name) : _name(std::move(name)) {}

    std::string _name;
    std::vector<Node*> _roots;
};

/// The loaded scenes. There is always an active scene, which new nodes join: at first an empty one, "Untitled".
class Scenes {
public:
    static Scene* active();
    /// Throws for a scene that is not loaded.
    static void SetActive(Scene* scene);
    /// Where the nodes that survive scene loads live. It is never unloaded, and never active.
    static Scene* persistent();
    /// In the order that they were loaded; the persistent scene is not among them.
    static std::vector<Scene*> loaded();

    /// Clones the asset's roots into a new scene, named after the asset, and leaves the active scene as it was.
    static Scene* LoadAdditive(const SceneAsset& asset);
    /// Unloads every loaded scene, then loads this one and makes it active.
    static Scene* Load(const SceneAsset& asset);
    /// Destroys the scene's nodes at once. When it was the active scene, the first other loaded scene becomes active,
    /// or a new empty one.
    static void Unload(Scene* scene);

private:
    friend class Node;
    static void _Remove(Scene* scene);
};

}  // namespace stage
