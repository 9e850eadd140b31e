/*
 * Reads a JSON list of nodes into dormant trees and hands them to an asset, from which instances
 * are cloned. The reader goes through the list once, creating a node, placing it below an earlier
 * one and loading its members and components; work deferred meanwhile runs after that pass, when
 * all the nodes exist. The steps that lead to the value being read are kept along the way, so that
 * an error can say where it arose. Until the asset is made, a failed read must destroy the trees;
 * afterwards the asset's destructor does.
 */
#include "platform/scene/template_asset.h"

#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/util/format.h"

namespace stage {

/// Reads the nodes of a template or scene file into dormant trees.
struct NodeFile final : FieldLoader {
    // A reference, so the source must outlive the reader.
    const AssetSource& source;
    std::vector<std::string> steps;
    // In the order of the file, because a "parent" is an index into this list.
    std::vector<Node*> nodes;
    // The tops of the trees built so far; destroying them takes all the nodes below along.
    std::vector<Node*> roots;
    // An action is stored with the steps at which it was deferred, so that a later failure still
    // names its own place.
    std::vector<std::pair<std::vector<std::string>, std::function<void()>>> deferred;

    explicit NodeFile(const AssetSource& source) : source(source) {}

    // The steps "nodes", "2", "rect" give "/nodes/2/rect", followed by the node's path of names if
    // that node exists already.
    std::string Where() const override {
        std::string pointer;
        for (const std::string& step : steps) pointer += "/" + step;
        return source.place + ": " + (pointer.empty() ? "/" : pointer) + NodeNamed();
    }
    // " (node Root/panel/title)" when the place lies inside a node that has been read, else nothing.
    std::string NodeNamed() const {
        if (steps.size() < 2 || steps[0] != "nodes") return "";
        size_t index = 0;
        // Read writes this step with std::to_string, so it holds digits alone: "12" gives 1, then
        // 1 * 10 + 2.
        for (const char digit : steps[1]) index = index * 10 + static_cast<size_t>(digit - '0');
        // An entry that fails before its node is created, as with a bad "parent", has an index
        // equal to the count here and gets no name.
        if (index >= nodes.size()) return "";
        std::string path = nodes[index]->name();
        for (const Node* up = nodes[index]->parent(); up; up = up->parent()) path = up->name() + "/" + path;
        return " (node " + path + ")";
    }
    Node* FindNode(std::string_view path) const override {
        // In a template the path starts below the single root, whose own name is not part of it.
        if (roots.size() == 1 && source.kind != "scene") return roots.front()->Find(path);
        // In a scene the path starts at a root's name.
        const auto slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        for (Node* root : roots) {
            if (root->name() == rootName) {
                // A path of just the root's name leaves an empty rest, for which Find returns the
                // root itself.
                return root->Find(slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1));
            }
        }
        return nullptr;
    }
    AssetPtr LoadAsset(std::string_view bundle, std::string_view name) const override {
        if (!source.resolve) Fail(Format("no asset \"{0}\" can be reached from here", name));
        return source.resolve(bundle, name);
    }
    void Defer(std::function<void()> action) override { deferred.emplace_back(steps, std::move(action)); }
    void Enter(std::string_view step) override { steps.emplace_back(step); }
    void Leave() override { steps.pop_back(); }

    // Runs `action` with the place extended by `step`; a JSON error becomes an AssetError that names the place.
    template <class Action>
    void At(std::string_view step, Action action) {
        Enter(step);
        try {
            action();
        } catch (const AssetError&) {
            // An inner step has already named the fuller place, so the error passes through
            // unchanged.
            throw;
        } catch (const std::exception& failure) {
            // Fails before Leave, while the step is still part of the place that the message
            // reports.
            Fail(failure.what());
        }
        Leave();
    }

    void Read(bool manyRoots) {
        Json document;
        try {
            document =
                Json::Parse(std::string_view(reinterpret_cast<const char*>(source.bytes.data()), source.bytes.size()));
        } catch (const JsonError& failure) {
            throw AssetError(Format("{0}: {1}", source.place, failure.what()));
        }
        if (!document.IsObject()) Fail("expected an object with \"nodes\"");
        const Json* list = document.Find("nodes");
        if (!list || !list->IsArray()) Fail("expected \"nodes\", a list of nodes");
        // A scene may be empty; a template is one tree, so it needs its root.
        if (list->AsArray().empty() && !manyRoots) Fail("a template needs at least its root node");
        // Unknown members are refused before a node is created, and the step added here lets the
        // error name the offending key.
        for (const auto& [key, value] : document.AsObject()) {
            if (key != "nodes") At(key, [] { throw Error("unknown member"); });
        }
        At("nodes", [&] {
            const auto& entries = list->AsArray();
            for (size_t index = 0; index < entries.size(); ++index) {
                At(std::to_string(index), [&] { ReadNode(entries[index], manyRoots); });
            }
        });
        // Runs after the whole list has been read, so an action can find nodes that come later in
        // the file than its own. The parsed document is still alive here.
        for (auto& [place, action] : deferred) {
            steps = place;
            action();
        }
        steps.clear();
    }

    void ReadNode(const Json& entry, bool manyRoots) {
        if (!entry.IsObject()) entry.ThrowExpected("a node");
        Node* parent = nullptr;
        if (const Json* parentIndex = entry.Find("parent")) {
            At("parent", [&] {
                const int64_t index = parentIndex->AsInt64();
                // The current node is not in the list yet, so entry 3 may name 0, 1 or 2 but not
                // itself. This keeps parents ahead of their children and makes a cycle impossible.
                if (index < 0 || index >= static_cast<int64_t>(nodes.size())) {
                    throw Error(Format("the parent must be an earlier node, not {0}", index));
                }
                parent = nodes[index];
            });
        } else if (!manyRoots && !nodes.empty()) {
            Fail("a template has one root: every node after the first needs a \"parent\"");
        }
        // Looked up before the loop over the members because the kind of transform is chosen when
        // the node is created.
        const Json* rect = entry.Find("rect");
        Node* node = Node::_CreateDormant(entry.At("name").AsString(), rect != nullptr);
        // The node joins its tree, or the roots, before its members are read, so that a failure in
        // one of them finds it among the trees to destroy.
        if (parent) {
            node->_Move(parent, nullptr, -1);
        } else {
            roots.push_back(node);
        }
        // Must come before the members are read: from here on errors can name the node, and a path
        // lookup can reach it.
        nodes.push_back(node);

        Transform& transform = *node->transform();
        for (const auto& [key, value] : entry.AsObject()) {
            At(key, [&] {
                // These are handled outside the loop; the empty branch keeps them from being
                // refused as unknown below.
                if (key == "name" || key == "parent" || key == "rect") {
                } else if (key == "active") {
                    // Written directly instead of through SetActive: a dormant node belongs to no
                    // scene, so there are no components to enable or disable.
                    node->_activeSelf = value.AsBool();
                } else if (key == "tag") {
                    node->SetTag(value.AsString());
                } else if (key == "layer") {
                    node->SetLayer(value.AsInt());
                } else if (key == "position") {
                    Vec3 position;
                    // Fills x, y and z through a pointer to the first, which relies on the three
                    // lying next to each other in Vec3.
                    LoadNumbers(value, &position.x, 3);
                    transform.SetLocalPosition(position);
                } else if (key == "rotation") {
                    Vec3 degrees;
                    LoadNumbers(value, &degrees.x, 3);
                    transform.SetLocalEulerAngles(degrees);
                } else if (key == "scale") {
                    Vec3 scale;
                    LoadNumbers(value, &scale.x, 3);
                    transform.SetLocalScale(scale);
                } else if (key == "components") {
                    ReadComponents(*node, value);
                } else {
                    throw Error("a node has no such member");
                }
            });
        }
        // Comes after the other members wherever it stands in the file, so an "anchoredPosition"
        // overrides the x and y of "position". With two numbers it keeps the z from there.
        if (rect) At("rect", [&] { ReadRect(*node->rectTransform(), *rect); });
    }

    void ReadRect(RectTransform& rect, const Json& entry) {
        // The setters leave one another's values alone, so the order of the keys does not affect
        // the final rectangle.
        for (const auto& [key, value] : entry.AsObject()) {
            At(key, [&] {
                Vec2 vector;
                // A third number is the local z; other keys, and an anchoredPosition of another
                // length, go on to be read as two numbers.
                if (key == "anchoredPosition" && value.IsArray() && value.AsArray().size() == 3) {
                    Vec3 position;
                    LoadNumbers(value, &position.x, 3);
                    rect.SetAnchoredPosition3D(position);
                    return;
                }
                LoadNumbers(value, &vector.x, 2);
                if (key == "anchorMin") {
                    rect.SetAnchorMin(vector);
                } else if (key == "anchorMax") {
                    rect.SetAnchorMax(vector);
                } else if (key == "pivot") {
                    rect.SetPivot(vector);
                } else if (key == "sizeDelta") {
                    rect.SetSizeDelta(vector);
                } else if (key == "anchoredPosition") {
                    rect.SetAnchoredPosition(vector);
                } else {
                    throw Error("a rect has anchorMin, anchorMax, pivot, sizeDelta and anchoredPosition");
                }
            });
        }
    }

    void ReadComponents(Node& node, const Json& components) {
        for (const auto& [className, fields] : components.AsObject()) {
            At(className, [&] {
                const ComponentClass* componentClass = ComponentClass::Find(className);
                if (!componentClass) throw Error(Format("no component class \"{0}\"", className));
                if (!fields.IsObject()) fields.ThrowExpected("an object of fields");
                // The node is dormant, so adding the component runs no callback, and its fields
                // can be filled one after another.
                Component& component = *node.AddComponent(*componentClass);
                for (const auto& [fieldName, value] : fields.AsObject()) {
                    At(fieldName, [&] {
                        // Declared fields come first: a class with a field of its own called
                        // "enabled" receives the value there, and the component's switch is not
                        // touched.
                        const ComponentField* field = componentClass->FindField(fieldName);
                        if (field) {
                            field->load(component, value, *this);
                        } else if (fieldName == "enabled") {
                            component.SetEnabled(value.AsBool());
                        } else {
                            throw Error(Format("{0} has no field \"{1}\"", className, fieldName));
                        }
                    });
                }
            });
        }
    }

    ~NodeFile() override = default;
};

namespace {

template <class Result>
std::shared_ptr<Result> LoadFile(const AssetSource& source, bool manyRoots) {
    NodeFile file(source);
    try {
        file.Read(manyRoots);
    } catch (...) {
        // No asset owns these trees yet, so they would stay behind if the error simply passed on.
        for (Node* root : file.roots) DestroyImmediate(root);
        throw;
    }
    if constexpr (std::is_same_v<Result, TemplateAsset>) {
        // There is a first root to take: Read has refused an empty list for a template, and a node
        // without a parent after the first.
        return std::make_shared<TemplateAsset>(file.roots.front());
    } else {
        return std::make_shared<SceneAsset>(file.roots);
    }
}

// Registered during static initialisation, so that a source of this kind is passed to the matching
// Load.
const AssetKindRegistration templates("template", [](const AssetSource& source) -> AssetPtr {
    return TemplateAsset::Load(source);
});
const AssetKindRegistration scenes("scene",
                                   [](const AssetSource& source) -> AssetPtr { return SceneAsset::Load(source); });

}  // namespace

std::shared_ptr<TemplateAsset> TemplateAsset::Load(const AssetSource& source) {
    return LoadFile<TemplateAsset>(source, false);
}

std::shared_ptr<SceneAsset> SceneAsset::Load(const AssetSource& source) {
    return LoadFile<SceneAsset>(source, true);
}

TemplateAsset::~TemplateAsset() {
    // The asset owns its dormant tree, and destroying the root takes the children with it.
    // Instances are clones and live on.
    DestroyImmediate(_root);
}

SceneAsset::~SceneAsset() {
    for (Node* root : _roots) DestroyImmediate(root);
}

Node* Instantiate(const TemplateAsset& original, Node* parent) {
    // Clones from the asset's root, which is passed as const and stays as the pattern for further
    // instances.
    return Instantiate(original.root(), parent);
}

}  // namespace stage
