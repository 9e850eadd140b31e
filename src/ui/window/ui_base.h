#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/util/log.h"
#include "platform/lua/lua.h"
#include "platform/math/vector.h"
#include "platform/util/string_map.h"
#include "ui/window/ui_dbase.h"
#include "ui/window/ui_event_base.h"

namespace stage {

class LuaMgr;
class Node;
class RectTransform;
class TemplateAsset;
class UIBehaviour;
class UIDepth;
class UIFxData;
struct UICfg;

/// Native subscribers without arguments, called in the order added; one may remove itself (or another) while called.
class UIHook {
public:
    int Add(std::function<void()> subscriber);
    void Remove(int id);
    void Invoke() const;
    bool empty() const { return _subscribers.empty(); }

private:
    std::vector<std::pair<int, std::function<void()>>> _subscribers;
    int _lastId = 0;
};

/// The second class of a window: its life (load hooks, visibility, raycaster, showing and hiding), its sorting order
/// and that of its child windows, its widget-name cache, its dynamic children, and the transform operations that Lua
/// calls by widget name.
///
/// Lua callbacks: a Lua function that a window or one of its widgets keeps is called through CallLuaFunc, with the
/// window's Lua table first and then its values. A script may destroy the window from inside any such call; the
/// caller learns it from the result and goes no further.
class UIBase : public UIEventBase {
public:
    // Properties.
    const std::string& uiName() const;
    void uiName(std::string name);
    std::string uiResName() const;
    /// Own name for a main window, else the main window's name.
    const std::string& mainUIName() const;
    const std::string& uiClass() const { return _uiClass; }
    const std::string& rootPath() const { return _rootPath; }
    void rootPath(std::string path) { _rootPath = std::move(path); }
    const LuaTable& luaUI() const { return _luaUI; }
    UIBehaviour* mainUI() const { return _mainUI.Get(); }
    UIBehaviour* parentUI() const { return _parentUI.Get(); }
    UIDepth* uiDepth() const;
    UIDbase* dbase() const { return _dbase; }
    UIFxData* uiFxData() const { return _uiFxData; }
    bool isDestroyed() const { return _isDestroyed; }
    bool isMainUI() const { return _isMainUI; }
    bool isOpenComplete() const;
    void isOpenComplete(bool value);
    int cfgSortingOrder() const;
    void cfgSortingOrder(int order);
    RectTransform* rectTransform() const;
    const std::vector<Ref<UIBehaviour>>& childUIs() const { return _childUIs; }

    /// Called at the end of each opening.
    UIHook onOpened;
    /// Called after the window's sorting order changed.
    UIHook onOrderUpdated;
    /// Lua's subscriber to order changes, called after the native ones with the window's table.
    LuaFunction luaOrderUpdated;

    // Calling Lua. The function is copied first; nothing happens when it is empty or the window has no table. Returns
    // false when the window was destroyed, now or before: the caller must then stop. A Lua error is logged.
    template <class... Args>
    bool CallLuaFunc(const LuaFunction& func, const Args&... args);
    /// The same for a widget that keeps its window by handle: false when the window is missing (ui_behaviour.h).
    template <class... Args>
    static bool CallLuaFunc(const Ref<UIBehaviour>& ui, const LuaFunction& func, const Args&... args);
    /// Calls the method of that name in the window's table, with the table first; null when it is not a function.
    template <class... Args>
    LuaRef CallLuaMethod(std::string_view method, const Args&... args);

    // Life.
    void OnMainUILoaded(const UICfg* row);
    void OnChildUILoaded(UIBehaviour* mainUI, const UICfg* row);
    virtual void Init(const std::string& uiName);
    virtual void AddDynamicUI(UIBase* child);
    virtual void SetActive(bool visible);
    virtual void OnShowComplete();
    virtual void OnHideComplete();
    virtual void SetMask() {}
    virtual void RemoveMask() {}
    void BeginPlayHideAnim();
    void UpdateMainUIOrder(int order);
    void OnMainUIOrderUpdated();
    void OnWillDestroy() override;

    bool IsActive() const;
    bool IsActiveSelf() const { return _isActiveSelf; }
    bool IsActiveInHierarchy() const;
    bool IsTemporaryHide() const { return _isTemporaryHide; }
    void ShowUI(float x, float y);
    void SetUIPos(float x, float y);
    bool ShowUIAtPosWhenActive(float x, float y);
    void HideUI();
    void BeginTemporaryHide();
    void EndTemporaryHide();
    void BeginDestroy();
    const std::string& GetSortingLayer() const;
    int GetSortingOrder() const;
    /// Records a bundle asset that the window holds a reference on, once per asset name.
    void AddUsedAsset(const std::string& path, const std::string& name);
    void UpdateRaycaster();

    // Widget names. FindChildUI serves a name from the cache once found; a miss searches the path below
    // the window's node each time.
    Node* FindChildUI(std::string_view name);
    const std::string& GetChildUIName(Node* node);
    bool HasChildUI(std::string_view name) { return FindChildUI(name) != nullptr; }
    void HideChilds(std::string_view name);
    void ShowChilds(std::string_view name);
    void HideChilds();
    void ShowChilds();
    void DestroyUIElement(std::string_view name);
    void DestroyChildUI(const std::string& name);

    // Dynamic children: copies of small templates named in the UI table, added under a widget.
    using AddChildCallback = std::function<void(Node*)>;
    /// On the next frame; a name that exists already calls back at once. `failed`, when given, hears a request that
    /// cannot be made (at once for a null parent or an unknown UI row, later for a template that cannot be loaded),
    /// so that a caller waiting for its children can count it.
    void AddNewChild(Node* parent, const std::string& cfgName, const std::string& name, AddChildCallback callback,
                     std::function<void()> failed = {});
    template <class V1>
    void AddNewChild(Node* parent, const std::string& cfgName, const std::string& name,
                     std::function<void(Node*, V1)> callback, V1 v1);
    template <class V1, class V2>
    void AddNewChild(Node* parent, const std::string& cfgName, const std::string& name,
                     std::function<void(Node*, V1, V2)> callback, V1 v1, V2 v2);
    Node* AddNewChildNow(Node* parent, const std::string& cfgName, const std::string& name);
    void AddNewChildNow(std::string_view parentName, const std::string& cfgName, const std::string& name);

    // Transform operations by widget name; a missing node logs and gives 0, "" or the zero vector.
    std::string GetSibingIndexName(std::string_view uiName, int index);
    void SetAsLastSibling(std::string_view uiName);
    void SetAsFirstSibling(std::string_view uiName);
    void SetSiblingIndex(std::string_view uiName, int index);
    float GetRectWidth();
    float GetRectHeight();
    float GetRectWidth(std::string_view uiName);
    float GetRectHeight(std::string_view uiName);
    Vec2 GetRectSize(std::string_view uiName);
    Vec2 GetSizeDelta(std::string_view uiName);
    float GetSizeDeltaX(std::string_view uiName);
    float GetSizeDeltaY(std::string_view uiName);
    void SetSizeDelta(std::string_view uiName, Vec2 size);
    void SetSizeDelta(std::string_view uiName, float x, float y) { SetSizeDelta(uiName, Vec2(x, y)); }
    void SetSizeDeltaX(std::string_view uiName, float x);
    void SetSizeDeltaY(std::string_view uiName, float y);
    void ScaleSizeDelta(std::string_view uiName, float scaleX, float scaleY);
    void AddSizeDelta(std::string_view uiName, float x, float y);
    void SetSizeDeltaTop(std::string_view uiName, float top);
    void SetOffsetTop(std::string_view uiName, float y);
    void SetOffsetBottom(std::string_view uiName, float y);
    void SetWidthWithCurrentAnchors(std::string_view uiName, float width);
    void SetHeightWithCurrentAnchors(std::string_view uiName, float height);
    Vec2 GetAnchoredPosition(std::string_view uiName);
    void SetAnchoredPosition(std::string_view uiName, Vec2 pos);
    void SetAnchoredPosition(std::string_view uiName, float x, float y);
    void SetAnchoredPositionX(std::string_view uiName, float x);
    void SetAnchoredPositionY(std::string_view uiName, float y);
    Vec3 GetAnchoredPosition3D(std::string_view uiName);
    void SetAnchoredPosition3D(std::string_view uiName, Vec3 pos);
    void SetUIPosByWorld(std::string_view uiName, float x, float y, float z);
    Vec3 GetUIPosByWorld(float x, float y, float z);
    Vec3 GetPosition(std::string_view uiName);
    void SetPosition(std::string_view uiName, float x, float y, float z);
    void SetPositionForTarget(std::string_view uiName, std::string_view targetName);
    Vec3 GetLocalPosition(std::string_view uiName);
    void SetLocalPosition(std::string_view uiName, float x, float y, float z);
    void SetLocalPosition(std::string_view uiName, Vec3 pos);
    void SetLocalPositionX(std::string_view uiName, float x);
    void AddLocalPosition(std::string_view uiName, float x, float y, float z);
    void SetRotation(std::string_view uiName, float x, float y, float z);
    void SetLocalRotation(std::string_view uiName, float x, float y, float z);
    void SetScale(std::string_view uiName, float x, float y, float z);
    void SetLocalScale(std::string_view uiName, float x, float y, float z);
    void SetParent(std::string_view childUiName, std::string_view parentUiName);
    Vec3 TransformPoint(std::string_view uiName, float x, float y, float z);
    Vec3 InverseTransformPoint(std::string_view uiName, float x, float y, float z, float xOffset, float yOffset);
    Vec3 GetInverseTransformPointAssignTier(std::string_view targetUiName, std::string_view transUiName, float x,
                                            float y, float z);
    Vec3 InverseTransformPoint2UIRoot(std::string_view uiName);
    Vec3 InverseTransformCenterPoint2UIRoot(std::string_view uiName);
    Vec3 InverseTransformPoint2AnotherUI(std::string_view srcUIName, std::string_view dstUIName);

    void OnDestroy() override;
    ~UIBase() override;

protected:
    void CancelDragDrop(Node* node) override;
    /// Lua's form: by widget name.
    void _CancelDragDropByName(std::string_view name);
    void _OnTriggerEvent(Node* node, UIEventHandler* handler) override;
    void _SetActiveInternal();
    void _SetDeactiveInternal();
    /// The nested windows among the node's children and grandchildren.
    void _InitChildUIs(Node* node, int depth, UIBehaviour* mainUI, UIBehaviour* parentUI);
    void _LoadUIFxData();
    /// The node of a transform operation, or null after logging "<op> error, child ui[window：name] not found! ".
    Node* _FindForTransform(std::string_view uiName, std::string_view funName);
    /// The child's rectangle for a transform operation: from the name cache when it holds one, else as
    /// `_FindForTransform` finds it (null, after its message, when the child is missing).
    RectTransform* _FindRectForTransform(std::string_view uiName, std::string_view funName);
    void _Record(std::string name, Node* node);
    void _Forget(std::string_view name, Node* node);
    void _RecordSubtree(Node* node, const std::string& name);
    /// Parents a widget keeping its anchors and its offsets from them, so that it lands where its template placed it
    /// within the new parent, whatever the parent's size.
    static void _Attach(Node* widget, Node* parent);

    bool _isActiveSelf = false;
    bool _isTemporaryHide = false;
    bool _isStaticUI = true;
    bool _isMainUI = false;
    bool _isLoaded = false;
    std::string _uiClass;
    std::string _rootPath;
    bool _isDestroyed = false;
    Vec2 _orgPos{0, 0};
    Ref<UIBehaviour> _mainUI;
    Ref<UIBehaviour> _parentUI;
    LuaTable _luaUI;
    Ref<UIDepth> _uiDepth;
    LuaMgr* _luaMgr = nullptr;
    UIDbase* _dbase = nullptr;
    UIFxData* _uiFxData = nullptr;
    std::shared_ptr<UIFxData> _uiFxAsset;
    StringSet _waitingLoad;
    std::vector<Ref<UIBehaviour>> _childUIs;
    StringMap<Ref<Node>> _uiTemplates;
    std::unordered_map<Ref<Node>, std::string> _trans2Name;
    /// A found child and its rectangle, kept together so that the transform operations need no cast per call.
    struct CachedChild {
        Ref<Node> node;
        Ref<RectTransform> rect;
    };
    StringMap<CachedChild> _name2Trans;  // looked up on every transform call from Lua
    std::map<std::string, std::string> _uiAssets;

public:
    static constexpr auto FIELDS =
        std::tuple{Field("uiClass", &UIBase::_uiClass), Field("rootPath", &UIBase::_rootPath)};
};

/// Logs a Lua error that a window's callback raised, and goes on.
void LogUICallbackError(const std::exception& error);

template <class... Args>
bool UIBase::CallLuaFunc(const LuaFunction& func, const Args&... args) {
    if (_isDestroyed) return false;
    if (!func || !_luaUI) return true;
    const LuaFunction copy = func;  // the call may replace the original
    const LuaTable table = _luaUI;
    const Ref<UIBase> self(this);
    try {
        copy.Call(table, args...);
    } catch (const LuaError& error) {
        LogUICallbackError(error);
    }
    return self && !self->_isDestroyed;
}

template <class... Args>
LuaRef UIBase::CallLuaMethod(std::string_view method, const Args&... args) {
    if (_isDestroyed || !_luaUI) return {};
    const LuaTable table = _luaUI;
    const LuaRef value = table.Get<LuaRef>(method);
    if (value.type() != LUA_TFUNCTION) return {};
    const LuaFunction func = table.Get<LuaFunction>(method);
    return func.Invoke<LuaRef>(table, args...);
}

template <class V1>
void UIBase::AddNewChild(Node* parent, const std::string& cfgName, const std::string& name,
                         std::function<void(Node*, V1)> callback, V1 v1) {
    AddNewChild(parent, cfgName, name, [callback = std::move(callback), v1](Node* node) { callback(node, v1); });
}

template <class V1, class V2>
void UIBase::AddNewChild(Node* parent, const std::string& cfgName, const std::string& name,
                         std::function<void(Node*, V1, V2)> callback, V1 v1, V2 v2) {
    AddNewChild(parent, cfgName, name,
                [callback = std::move(callback), v1, v2](Node* node) { callback(node, v1, v2); });
}

}  // namespace stage
