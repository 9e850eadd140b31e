/*
 * Keeps a two-way cache between widget names and nodes, and adds and destroys a window's widgets
 * and child windows with its help. A lookup by name tries the cache first and then the node tree,
 * and what the tree gives is recorded for later calls. New widgets are copied from a template kept
 * per config name, and the whole copy is recorded at once under the requested name. The delayed
 * form checks its request, waits for the end of the frame and then runs the immediate form. Names
 * and event registrations of a destroyed element have to be dropped along with it.
 */
#include <algorithm>

#include "base/util/stage_ext.h"
#include "config/shell_cfgs.h"
#include "core/res/res_mgr.h"
#include "core/util/routine_utility.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/scene/template_asset.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_mgr.h"

// Widget names, child windows and dynamic children of a window.

namespace stage {

void UIBase::_Record(std::string name, Node* node) {
    if (!node) return;
    const Ref<Node> ref(node);
    // Several names may lead to one node, but the node keeps just the name recorded last. The name
    // is copied here and moved on the next line, so the two cannot change places.
    _trans2Name[ref] = name;
    _name2Trans[std::move(name)] = CachedChild{ref, Ref<RectTransform>(node->rectTransform())};
}

// Drops this name and the node's reverse entry, whatever name that entry holds. With a null node
// the name alone goes.
void UIBase::_Forget(std::string_view name, Node* node) {
    if (const auto found = _name2Trans.find(name); found != _name2Trans.end()) _name2Trans.erase(found);
    if (node) _trans2Name.erase(Ref<Node>(node));
}

Node* UIBase::FindChildUI(std::string_view name) {
    if (_isDestroyed) {
        Log::Err("窗口已销毁：FindChildUI({0})执行失败", name);
        return nullptr;
    }
    // The handle gives null once its node is destroyed, and the search below then replaces the
    // stale entry. A live node is served without a look at its place, so a moved widget still
    // answers to its old name.
    if (const CachedChild* cached = FindValue(_name2Trans, name)) {
        if (Node* node = cached->node.Get()) return node;
    }
    Node* found = node()->Find(name);
    if (found) _Record(std::string(name), found);
    return found;
}

const std::string& UIBase::GetChildUIName(Node* child) {
    static const std::string none;
    if (!child) return none;
    const Ref<Node> ref(child);
    if (const auto found = _trans2Name.find(ref); found != _trans2Name.end() && !found->second.empty()) {
        return found->second;
    }
    std::string name = child->name();
    // Puts the ancestors in front up to the window's node, which is left out: Icon below Row below
    // the window gives "Row/Icon".
    for (Node* up = child->parent(); up && up != node(); up = up->parent()) name = up->name() + "/" + name;
    _Record(name, child);
    return _trans2Name[ref];
}

void UIBase::HideChilds(std::string_view name) {
    Node* found = FindChildUI(name);
    if (!found) {
        Log::Err<UIBase>("child[{0}] is not exist", name);
        return;
    }
    StageExt::HideChilds(found->transform());
}

void UIBase::ShowChilds(std::string_view name) {
    Node* found = FindChildUI(name);
    if (!found) {
        Log::Err<UIBase>("child[{0}] is not exist", name);
        return;
    }
    StageExt::ShowChilds(found->transform());
}

void UIBase::HideChilds() {
    StageExt::HideChilds(node()->transform());
}

void UIBase::ShowChilds() {
    StageExt::ShowChilds(node()->transform());
}

void UIBase::DestroyUIElement(std::string_view name) {
    Node* found = FindChildUI(name);
    if (!found) {
        Log::Warn<UIBase>("DestroyChild({0}) fail, UI is null", name);
        return;
    }
    // The element's descendants go with it: their names and registrations too.
    std::vector<std::pair<std::string, Node*>> gone;
    // Collected first, because _Forget erases from the map that this loop walks. Entries whose
    // node is already dead are dropped too, with a null node.
    for (const auto& [cachedName, child] : _name2Trans) {
        Node* cached = child.node.Get();
        if (!cached || cached->IsChildOf(found)) gone.emplace_back(cachedName, cached);
    }
    for (const auto& [goneName, goneNode] : gone) {
        _RemoveUIEvents(goneName);
        _Forget(goneName, goneNode);
    }
    _RemoveUIEvents(name);
    _Forget(name, found);
    Destroy(found);
}

void UIBase::DestroyChildUI(const std::string& name) {
    if (_childUIs.empty()) return;
    _dbase->Set<bool>(name, false);
    const auto found = std::find_if(_childUIs.begin(), _childUIs.end(), [&](const Ref<UIBehaviour>& child) {
        const UIBehaviour* window = child.Get();
        return window && window->uiName() == name;
    });
    if (found == _childUIs.end()) return;
    // Taken before the last entry overwrites its slot. The removal does not keep the order of
    // _childUIs, and it comes before OnWillDestroy, so the list no longer holds the child by then.
    UIBehaviour* child = found->Get();
    *found = _childUIs.back();
    _childUIs.pop_back();
    child->OnWillDestroy();
    Destroy(child->node());
}

void UIBase::_InitChildUIs(Node* start, int depth, UIBehaviour* mainUI, UIBehaviour* parentUI) {
    // Started at depth 0, the walk looks at the start node, its children (1) and its grandchildren
    // (2), and turns back at 3.
    if (depth > 2) return;
    // A window ends its branch: windows nested inside it are not added to this list. The links to
    // its owners are set before Init, which thus finds them in place.
    if (auto* window = start->GetComponent<UIBehaviour>()) {
        mainUI->_childUIs.push_back(window);
        window->_mainUI = mainUI;
        window->_parentUI = parentUI;
        window->Init(start->name());
        return;
    }
    const std::vector<Node*> children = start->children();
    for (Node* child : children) _InitChildUIs(child, depth + 1, mainUI, parentUI);
}

void UIBase::AddDynamicUI(UIBase* child) {
    _Attach(child->node(), node());
    const UIMiscCfg* misc = UIMiscCfgMgr::TryGetByName(child->node()->name());
    // The configured index is used when the row exists, overrrideSorting is not 1 and the index is
    // not 10000; otherwise the child goes last.
    if (misc && misc->overrrideSorting != 1 && misc->siblingIndex != 10000) {
        child->node()->SetSiblingIndex(misc->siblingIndex);
    } else {
        child->node()->SetAsLastSibling();
    }
}

void UIBase::_Attach(Node* widget, Node* parent) {
    RectTransform* rect = widget->rectTransform();
    const Vec3 placed = rect ? rect->anchoredPosition3D() : Vec3(0);
    widget->SetParent(parent, false);
    if (rect && !widget->isDestroyed()) rect->SetAnchoredPosition3D(placed);
}

// Keys start at the given name, not at the window: "Item1" with a child Icon gives "Item1" and
// "Item1/Icon". A copy deep in the window is thus found by its short name through the cache. Among
// siblings of the same name the last one takes the key.
void UIBase::_RecordSubtree(Node* start, const std::string& name) {
    _Record(name, start);
    for (Node* child : start->children()) _RecordSubtree(child, name + "/" + child->name());
}

Node* UIBase::AddNewChildNow(Node* parent, const std::string& cfgName, const std::string& name) {
    if (!parent) {
        Log::Err<UIBase>("Failed to add child {0}, the parent is null", name);
        return nullptr;
    }
    // A widget that already has the name is reused, whatever cfgName it was made from.
    if (Node* existing = FindChildUI(name)) {
        if (existing->parent() != parent) _Attach(existing, parent);
        return existing;
    }
    const UICfg* row = UICfgMgr::GetByAssetName(cfgName);
    if (!row) {
        Log::Err<UIBase>("Failed to add child ui {0}, not found ui config", name);
        return nullptr;
    }
    Node* uiTemplate = nullptr;
    // Templates are kept by cfgName, so a second child of the same kind needs no load. A destroyed
    // template gives null here and is loaded again.
    if (const Ref<Node>* cached = FindValue(_uiTemplates, cfgName)) uiTemplate = cached->Get();
    if (!uiTemplate) {
        auto op = ResMgr::LoadAsset(row->assetPath, row->assetName);
        std::shared_ptr<TemplateAsset> asset;
        if (op) op->GetAsset(asset);
        if (!asset) {
            Log::Err<UIBase>("add child fail, load asset {0}/{1} fail", row->assetPath, row->assetName);
            return nullptr;
        }
        // A private copy of the template, inactive, which the window keeps until it goes. It waits in the UI pool,
        // outside the window, so that no widget name or operation of the window reaches it.
        uiTemplate = Instantiate(*asset);
        uiTemplate->SetActive(false);
        if (RectTransform* pool = UIMgr::uiPool()) _Attach(uiTemplate, pool->node());
        _uiTemplates[cfgName] = uiTemplate;
        AddUsedAsset(std::string(row->assetPath), std::string(row->assetName));
    }
    // The copy starts inactive, as its template is: the caller sets it up, then shows it.
    Node* copy = Instantiate(uiTemplate, parent);
    copy->SetTag("DynamicUI");
    copy->SetName(name);
    _RecordSubtree(copy, name);
    return copy;
}

void UIBase::AddNewChildNow(std::string_view parentName, const std::string& cfgName, const std::string& name) {
    Node* parent = FindChildUI(parentName);
    if (!parent) {
        Log::Err<UIBase>("parent {0}.{1} is null, add child fail", name, parentName);
        return;
    }
    AddNewChildNow(parent, cfgName, name);
}

void UIBase::AddNewChild(Node* parent, const std::string& cfgName, const std::string& name, AddChildCallback callback,
                         std::function<void()> failed) {
    if (!parent) {
        Log::Err<UIBase>("Failed to add new child {0}, the parent is null", name);
        if (failed) failed();
        return;
    }
    if (Node* existing = FindChildUI(name)) {
        if (existing->parent() != parent) _Attach(existing, parent);
        callback(existing);
        return;
    }
    if (!UICfgMgr::GetByAssetName(cfgName)) {
        Log::Err<UIBase>("Failed to add child ui {0}, not found ui config", name);
        if (failed) failed();
        return;
    }
    // While a request for this name waits, a second one ends here and neither of its callbacks is
    // called.
    if (!_waitingLoad.insert(name).second) return;
    const Ref<UIBase> self(this);
    const Ref<Node> parentRef(parent);
    // The values go in as parameters because a coroutine keeps those in its own frame. Captures
    // would live in the lambda object, which is gone after this statement, before the routine
    // resumes.
    RoutineUtility::RunRoutine([](Ref<UIBase> self, Ref<Node> parentRef, std::string cfgName, std::string name,
                                  AddChildCallback callback, std::function<void()> failed) -> Routine {
        co_await EndOfFrame{};
        UIBase* window = self.Get();
        // If the window went during the wait, the routine ends without a callback. A parent that
        // went gives null below, so the creation fails and `failed` is called.
        if (!window || window->_isDestroyed) co_return;
        Node* made = window->AddNewChildNow(parentRef.Get(), cfgName, name);
        // A failed creation forgets the request, so that it can be made again.
        window->_waitingLoad.erase(name);
        // The window is not used from here on, since a callback may destroy it.
        if (made) {
            callback(made);
        } else if (failed) {
            failed();
        }
    }(self, parentRef, cfgName, name, std::move(callback), std::move(failed)));
}

}  // namespace stage
