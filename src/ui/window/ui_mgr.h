#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/pool/obj_pool.h"
#include "platform/engine/routine.h"
#include "platform/lua/lua.h"
#include "platform/math/vector.h"
#include "platform/scene/object.h"
#include "platform/util/string_map.h"

namespace stage {

class Canvas;
class Node;
class RectTransform;
class UIAniGroup;
class UIAniMgr;
class UIAtlasMgr;
class UIBehaviour;
class UIBlackMask;
class UIEffectMgr;
struct UICfg;

/// The window manager. Lua asks it by window name to create, show, hide and destroy windows; it keeps every main
/// window, plays the open and close animations and sounds of the UI table, keeps the three most recently hidden
/// windows for a quick re-open, switches the main camera off behind full-screen windows, and holds the UI root, the
/// masks and the animation, effect and atlas managers. It never destroys a window by itself: it hands windows to the
/// Lua function "UI.DestroyUI", and Lua destroys them with DestroyUI. Main thread only.
class UIMgr {
public:
    /// Raised with the window's name when it has finished opening, and once the manager is ready.
    static constexpr int EventUIOpened = 5101;
    static constexpr int EventUIMgrInited = 5108;

    // The root.
    static void InitRoot();
    static Node* uiRoot();
    static RectTransform* uiRootRect();
    static Canvas* uiCanvas();
    static RectTransform* uiPool();
    static Node* uiView();
    /// Size of the root rectangle in canvas units; 0 before the root is built.
    static float GetRootWidth();
    static float GetRootHeight();
    static Vec2 GetUIRootSize();

    // The manager.
    /// Once: the animation, effect and atlas managers, then event 5108.
    static void Init();
    static bool isInit() { return IsFlag(1); }
    static bool IsFlag(int n) { return (_flag >> (n & 31) & 1) != 0; }
    static void SetFlag(int n) { _flag |= 1 << (n & 31); }
    /// After the frame's updates: the animation manager, then the effect manager.
    static void Update();
    /// Null until Init.
    static UIAniMgr* uiAniMgr() { return _uiAniMgr; }
    static UIEffectMgr* uiEffectMgr() { return _uiEffectMgr; }
    static UIAtlasMgr* uiAtlasMgr() { return _uiAtlasMgr; }
    static Vec3 lastClickPos() { return _lastClickPos; }
    static void lastClickPos(Vec3 pos) { _lastClickPos = pos; }

    static void CreateUI(const std::string& resName, const std::string& uiName, bool isSync);
    static void ShowUI(const std::string& uiName, bool isSilent, int posX, int posY);
    static void HideUI(const std::string& uiName, bool isSilent);
    static void DestroyUI(const std::string& uiName);
    /// A child window loaded from its own template into `parent`.
    static void CreateChildUI(UIBehaviour* parent, const std::string& uiName);
    static void RemoveFromScreen(const std::string& uiName);
    static void MoveToScreen(const std::string& uiName);
    static bool IsUILastClickScreenLeft();
    /// Null for an empty or unknown name.
    static UIBehaviour* GetUI(std::string_view uiName);
    static bool IsUIExist(std::string_view uiName) { return GetUI(uiName) != nullptr; }
    /// Asks Lua to close the window ("UI.CloseUIAni"), when it is shown.
    static void HideUIByLua(const std::string& uiName, bool isSilent);
    /// Hands the window to Lua for destruction ("UI.DestroyUI").
    static void DestroyUIByLua(const std::string& uiName);

    // Masks; alpha 0 to 1.
    static void SetUIMask(UIBehaviour* ui, float alpha, bool isThrough, bool isClose, bool isIndependent,
                          const LuaFunction& closeCallBack);
    static void ResetMaskPos(UIBehaviour* ui);
    static void CheckHoldMask(UIBehaviour* ui, const LuaFunction& closeCallBack);
    static void RemoveUIMask(UIBehaviour* ui);
    static UIBlackMask* _AllocUIMask(UIBehaviour* ui, bool isIndependent);

    // For tests and tools.
    static const std::list<std::string>& hiddenStack() { return _uiStacks; }
    static size_t uiCount() { return _uis.size(); }
    /// Windows holding a mask, and the shared mask (null before the first).
    static size_t holdMaskCount() { return _uiHoldMasks.size(); }
    static UIBlackMask* sharedMask();

private:
    static void _OnLoadUIFinish(Node* uiTemplate, const std::string& uiName, const std::string& resName);
    static void _OnLoadChilUIFinish(Node* uiTemplate, Ref<UIBehaviour> parent, const std::string& uiName);
    static Node* _InstantiateWindow(Node* uiTemplate, const UICfg& row, std::string_view invalidName);
    static void _OpenUIImmediate(UIBehaviour* ui, int posX, int posY);
    static void _OpenUIFinish(UIBehaviour* ui);
    static Routine _OpenUIByAnim(Ref<UIBehaviour> ui, PooledRef<UIAniGroup> group, int posX, int posY);
    static void _OnOpenAnimPlayDone(UIBehaviour* ui, const std::string& aniName);
    static void _OnHideAniPlayDone(UIBehaviour* ui, const std::string& aniName);
    static void _StopOpeningRoutines(const std::string& uiName);
    static void _PushStack(Ref<UIBehaviour> ui);
    static void _SetMainCameraInactive(UIBehaviour* ui);
    static void _SetMainCameraActive(UIBehaviour* ui);
    static bool _AnyCloseCameraUIShown();
    static bool _IsHidden(const std::string& uiName);
    static void _ShowMaskFor(UIBlackMask* mask, UIBehaviour* ui, bool forceAlpha, const LuaFunction& closeCallBack);
    static bool _IsAbove(UIBehaviour* a, UIBehaviour* b);

    static inline int _flag = 0;
    static inline Vec3 _lastClickPos{0, 0, 0};
    static inline int _maxStackCount = 3;
    static inline UIAniMgr* _uiAniMgr = nullptr;
    static inline UIEffectMgr* _uiEffectMgr = nullptr;
    static inline UIAtlasMgr* _uiAtlasMgr = nullptr;
    static inline StringMap<Ref<UIBehaviour>> _uis;
    static inline std::vector<Ref<UIBlackMask>> _uiMasks;
    static inline std::vector<std::pair<Ref<UIBehaviour>, Ref<UIBlackMask>>> _uiHoldMasks;
    static inline std::list<std::string> _uiStacks;
    static inline StringSet _hideUIList;
    static inline StringMap<RoutineHandle> _openingUIs;
    static inline std::vector<Ref<UIBehaviour>> _closeCameraUIs;
    static inline StringMap<bool> _waitingForCreate;

    static inline Ref<Node> _uiRoot;
    static inline Ref<RectTransform> _uiRootRt;
    static inline Ref<Canvas> _uiCanvas;
    static inline Ref<Node> _uiView;
    static inline Ref<RectTransform> _uiPool;
};

}  // namespace stage
