#pragma once

#include "platform/util/file.h"

namespace stage {

/// The keyless transform of shipped text files, on whole groups of three bytes. It hides; it does not protect.
Bytes Scramble(Bytes bytes);
/// Undoes Scramble, which is not its own inverse.
Bytes Unscramble(Bytes bytes);

}  // namespace stage
