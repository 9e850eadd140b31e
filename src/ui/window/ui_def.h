#pragma once

#include <cstdint>

#include "platform/math/vector.h"
#include "platform/util/enum_names.h"

namespace stage {

/// The UI constants. The two render layers are looked up by name on first use.
struct UIDef {
    /// Milliseconds that a click waits for a second one (the click listener and the button).
    static constexpr int DoubleClickTime = 300;
    /// Anchored position of the parking node, far above the screen.
    static constexpr Vec2 InActivePos{0, 5000};
    /// Reference resolution of the root canvas's scaler (portrait).
    static constexpr Vec2 UIResolution{750, 1334};
    /// The render layer "UI": every visible UI object.
    static int ActiveUILayer();
    /// The mask of the UI's render layer: "UI", or Default in a project without that layer.
    static uint32_t UILayerMask();
    /// The render layer "InactiveUI": the parking node, which the UI camera does not draw.
    static int InactiveUILayer();
};

/// The ten UI layers; each is also the name of a sorting layer of the project.
enum class UILayerType {
    Billboard = 1,
    Inter = 2,
    Home = 3,
    Normal = 4,
    Info = 5,
    Popup = 6,
    Tips = 7,
    Loading = 8,
    Drag = 9,
    Debug = 10,
};
STAGE_ENUM_NAMES(UILayerType, Billboard, Inter, Home, Normal, Info, Popup, Tips, Loading, Drag, Debug);

/// The input events that windows register by widget name; bit n of a mask stands for type n.
enum class UIEventType {
    Click = 1,
    Hover = 2,
    Press = 3,
    LongPress = 4,
    BeginDrag = 5,
    Drag = 6,
    EndDrag = 7,
    BeginDragDrop = 8,
    EndDragDrop = 9,
    Url = 10,
    DoubleClick = 11,
};
STAGE_ENUM_NAMES(UIEventType, Click, Hover, Press, LongPress, BeginDrag, Drag, EndDrag, BeginDragDrop, EndDragDrop, Url,
                 DoubleClick);
constexpr int UI_EVENT_TYPE_COUNT = 11;
constexpr uint32_t UIEventBit(UIEventType type) {
    return 1u << (static_cast<int>(type) & 31);
}

/// The sound of an input event; `UIDefaultSound` and a window's animation asset map these to Sound table ids.
enum class UISoundEventType {
    None = 0,
    SoundOnClick = 1,
    SoundOnSubmit = 2,
    SoundOnHover = 3,
    SoundOnPress = 4,
    SoundOnLongPress = 5,
    SoundOnSelect = 6,
    SoundOnScroll = 7,
    SoundOnBeginDrag = 8,
    SoundOnDrag = 9,
    SoundOnEndDrag = 10,
    SoundOnDrop = 11,
    SoundOnBeginDragDrop = 12,
    SoundOnEndDragDrop = 13,
    SoundOnInputChanged = 14,
    SoundOnDropDownChanged = 15,
    SoundOnUrl = 16,
    SoundOnDoubleClick = 17,
    SoundOnToggeClick = 18,
};
STAGE_ENUM_NAMES(UISoundEventType, None, SoundOnClick, SoundOnSubmit, SoundOnHover, SoundOnPress, SoundOnLongPress,
                 SoundOnSelect, SoundOnScroll, SoundOnBeginDrag, SoundOnDrag, SoundOnEndDrag, SoundOnDrop,
                 SoundOnBeginDragDrop, SoundOnEndDragDrop, SoundOnInputChanged, SoundOnDropDownChanged, SoundOnUrl,
                 SoundOnDoubleClick, SoundOnToggeClick);

/// What becomes of a hidden main window.
enum class UIDestroyType {
    Normal = 0,      // kept; handed to Lua for destruction when pushed out of the hidden-window stack
    Never = 1,       // kept until Lua destroys it
    AfterClose = 2,  // handed to Lua for destruction as soon as it is hidden
};
STAGE_ENUM_NAMES(UIDestroyType, Normal, Never, AfterClose);

enum class UIState { None = 0, Show = 1, Showing = 2, Hide = 3, Hiding = 4 };
STAGE_ENUM_NAMES(UIState, None, Show, Showing, Hide, Hiding);

/// The sound ids of the event types that a widget does not configure: a click and a toggle click play sound 1.
class UIDefaultSound {
public:
    static int GetSound(UISoundEventType type);
};

}  // namespace stage
