#pragma once

#include <string>
#include <string_view>

namespace stage {

/// The template of a full-screen window "Win" with a canvas and UIBehaviour (node 0), whose first widgets are a
/// button "okBtn" of 200 by 200 in the screen's middle (node 1), a text "title" (2), a toggle "toggle" of 100 by 100
/// at a fifth of the middle line (3) and a slider "slider" at four fifths (4). `moreNodes`, nodes separated by commas,
/// follow them.
std::string WidgetWindow(std::string_view moreNodes);

/// A tap at a point of the screen's middle line, `x` a fraction of its width: down, a frame, up, a frame.
void Tap(float x = 0.5f);

}  // namespace stage
