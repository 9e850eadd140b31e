#pragma once

#include <string_view>

namespace stage {

/// Logs an error the first time that this message is given in the run, and nothing after: a missing texture or shader
/// is drawn every frame, but told once.
void LogMissingOnce(std::string_view message);

}  // namespace stage
