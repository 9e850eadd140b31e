#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace stage {

class RectTransform;
class UIBehaviour;

/// One element of the minimap. Nothing adds elements yet.
class MiniMapElem {
public:
    void Dispose() {}
};

/// Binds the minimap to a window: the window and its container child, whose height is the map's radius. Main thread
/// only.
class MiniMapMgr {
public:
    /// Makes the element lists; once, when the entry object wakes up.
    static void Init();
    /// A second binding is refused ("Init minimap repeat!"); a window without the child keeps the window but binds
    /// nothing ("MiniMap container is null!").
    static void InitMimiMapUI(UIBehaviour* ui, std::string_view containerName);
    /// Forgets the window and the container and disposes the elements; nothing when no window is bound.
    static void CloseMiniMapUI();

    static bool isInitUI();
    static float miniMapRadius();
    static UIBehaviour* mapUI();
    static RectTransform* mapContainer();
};

}  // namespace stage
