/*
 * Keeps a set of the messages already given and passes only new ones on.
 */
#include "platform/render/missing.h"

#include "platform/util/console.h"
#include "platform/util/immortal.h"
#include "platform/util/string_map.h"

namespace stage {

void LogMissingOnce(std::string_view message) {
    if (Immortal<StringSet>().emplace(message).second) Console::Err(message);
}

}  // namespace stage
