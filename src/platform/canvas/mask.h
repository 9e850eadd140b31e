#pragma once

#include "platform/scene/component.h"

namespace stage {

/// Shows the maskable graphics below its node only where the graphic on its own node draws, through the stencil:
/// the graphic adds one to the stencil where it covers what the masks above left, the graphics below draw where the
/// stencil holds their depth, and the graphic takes its one back after them. With `showMaskGraphic` off the graphic
/// itself is not seen. It does nothing without an enabled graphic on its node. Up to 255 masks nest.
class Mask : public Component {
public:
    bool showMaskGraphic = true;

    static constexpr auto FIELDS = std::tuple{Field("showMaskGraphic", &Mask::showMaskGraphic)};
};

/// Clips the maskable graphics below its node to its rectangle, as the camera sees it on screen, through the scissor:
/// no stencil, so it costs no draw calls. Clips that nest intersect.
class RectMask2D : public Component {
public:
    void OnDisable() override;
};

}  // namespace stage
