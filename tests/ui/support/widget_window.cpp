/*
 * Builds the JSON of a shared test window by closing an unfinished node list around the caller's
 * nodes, and plays a tap as a press and a release with an engine frame after each.
 */
#include "ui/support/widget_window.h"

#include "platform/engine/device.h"
#include "platform/engine/engine.h"
#include "platform/input/event_system.h"

namespace stage {

namespace {

// The text stops after the comma that follows node 4, so WidgetWindow must be given at least one
// more node before it closes the list; the first one added is node 5.
constexpr const char* WIDGETS = R"({"nodes": [
  {"name": "Win", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   "components": {"Canvas": {}, "UIBehaviour": {}}},
  {"name": "okBtn", "parent": 0, "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [200, 200]},
   "components": {"Image": {}, "UIButton": {"targetGraphic": "okBtn", "invalidTime": 0}}},
  {"name": "title", "parent": 0, "components": {"UIText": {}}},
  {"name": "toggle", "parent": 0, "rect": {"anchorMin": [0.2, 0.5], "anchorMax": [0.2, 0.5], "sizeDelta": [100, 100]},
   "components": {"Image": {}, "UIToggle": {"targetGraphic": "toggle"}}},
  {"name": "slider", "parent": 0, "rect": {"anchorMin": [0.8, 0.5], "anchorMax": [0.8, 0.5], "sizeDelta": [100, 100]},
   "components": {"UISlider": {}}},)";

}  // namespace

std::string WidgetWindow(std::string_view moreNodes) {
    return WIDGETS + std::string(moreNodes) + "\n]}";
}

void Tap(float x) {
    const Vec2i screen = Device::screenSize();
    const Vec2 at(screen.x * x, screen.y / 2.0f);
    EventSystem::PointerDown(-1, at);
    Engine::RunFrame();
    EventSystem::PointerUp(-1, at);
    Engine::RunFrame();
}

}  // namespace stage
