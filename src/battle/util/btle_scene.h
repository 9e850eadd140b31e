#pragma once

namespace stage {

/// What the battle reads of the current scene: its type, its grid's borders and its ground height. The scene service
/// writes them as a switch goes on; the battle only reads. Main thread only.
struct BtleScene {
    /// Type 2 is the hall; 0 before the first switch.
    static inline int sceneType = 0;
    /// The x of the grid's first and last node; 0 without a grid.
    static inline float sceneLeftBorder = 0;
    static inline float sceneRightBorder = 0;
    /// The mean height of the grid's first and last node; it keeps its value through a scene without a grid.
    static inline float sceneHeight = 0;

    static bool IsInTheHall() { return sceneType == 2; }
};

}  // namespace stage
