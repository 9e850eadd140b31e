#pragma once

#include <string>
#include <vector>

#include "base/tween/tween_ease.h"
#include "platform/input/event_system.h"
#include "platform/lua/lua.h"
#include "platform/math/vector.h"

namespace stage {

class Node;
class UIBehaviour;
class Image;

/// Static UI utilities.
class Component;

class UIHelper {
public:
    /// The node's own window, else that of its nearest ancestor below the UI root; null when none.
    static UIBehaviour* GetParentUI(Node* node);
    /// ", UI: Hall, node: Hall/top/coin, asked for at game/hall.lua:12": the window, the node's path and the running
    /// script line, for the error lines of widgets; the parts that are not known are left out.
    static std::string DescribeWidget(Node* node);
    /// The path of the component's node from the top of its hierarchy, for messages.
    static std::string FullPath(const Component& component);
    /// Everything under a screen point, through the event system's raycast, into `list` (emptied first).
    static void GetOverSceneNodes(Vec2 position, std::vector<RaycastResult>& list);
    static void GetOverSceneNodes(const PointerEventData& pointer, std::vector<RaycastResult>& list);
    /// The local position of a filled image's moving edge.
    static Vec3 CalcHorizontalFillPos(const Image& image);
    static Vec3 CalcVerticalFillPos(const Image& image);
    static Vec3 Calc360FillPos(const Image& image);
    static void StopKinetra(int id);
    /// Composite formatting with {0} to {3}.
    static std::string FormatStr(const std::string& format, const LuaRef& a0, const LuaRef& a1, const LuaRef& a2,
                                 const LuaRef& a3);
    static void OpenUrl(const std::string& url);
};

}  // namespace stage
