/*
 * Registers the curve component, whose behaviour is all in the header.
 */
#include "ui/widgets/ui_custom_curve.h"

namespace stage {

STAGE_COMPONENT(UICustomCurve);

}  // namespace stage
