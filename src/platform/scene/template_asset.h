#pragma once

#include <memory>
#include <vector>

#include "platform/assets/asset.h"

namespace stage {

class Node;

/// A "template" asset (X.template.json): one tree of nodes, parsed once into a dormant prototype that runs no
/// callback. Instantiating clones the prototype and parses no JSON. docs/content.md has the format.
class TemplateAsset : public Asset {
public:
    explicit TemplateAsset(Node* root) : _root(root) {}
    ~TemplateAsset() override;

    const Node* root() const { return _root; }
    /// The prototype itself: what is changed on it (such as switching it inactive) reaches every later clone.
    Node* root() { return _root; }

    /// Throws an AssetError that names the file and the JSON pointer of the fault.
    static std::shared_ptr<TemplateAsset> Load(const AssetSource& source);

private:
    Node* _root;
};

/// A "scene" asset (X.scene.json): the same format with any number of roots. Scenes::Load puts it on stage.
class SceneAsset : public Asset {
public:
    explicit SceneAsset(std::vector<Node*> roots) : _roots(std::move(roots)) {}
    ~SceneAsset() override;

    const std::vector<Node*>& roots() const { return _roots; }

    static std::shared_ptr<SceneAsset> Load(const AssetSource& source);

private:
    std::vector<Node*> _roots;
};

/// A clone of the template below `parent` (at the template's local placement), or as a root of the active scene.
Node* Instantiate(const TemplateAsset& original, Node* parent = nullptr);

}  // namespace stage
