/*
 * Marks the canvas state stale when a rectangular clip is disabled.
 */
#include "platform/canvas/mask.h"

#include "platform/canvas/canvas.h"

namespace stage {

void RectMask2D::OnDisable() {
    Canvas::MarkStale();
}

STAGE_COMPONENT(Mask);
STAGE_COMPONENT(RectMask2D);

}  // namespace stage
