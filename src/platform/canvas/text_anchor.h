#pragma once

#include "platform/util/enum_names.h"

namespace stage {

/// Where content sits in a rectangle: rows upper, middle, lower; columns left, centre, right. Texts align by it, and a
/// grid places its block of cells by it.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};
STAGE_ENUM_NAMES(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                 LowerCenter, LowerRight);

}  // namespace stage
