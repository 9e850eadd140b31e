/*
 * Records where an Error was thrown, and turns a caught exception into one console message.
 */
#include "platform/util/error.h"

#include <string_view>

#include "platform/util/console.h"
#include "platform/util/format.h"
#include "platform/util/type_name.h"

namespace stage {

Error::Error(const std::string& message, std::source_location thrownAt) : runtime_error(message) {
    const std::string_view file = thrownAt.file_name();
    // Keeps the file name alone; without a slash, rfind gives npos, and npos + 1 is 0, which keeps
    // the whole name.
    _trace = Format("  at {0}:{1}", file.substr(file.rfind('/') + 1), thrownAt.line());
}

std::string ExceptionType(const std::exception& exception) {
    // typeid on a reference to a polymorphic class gives the thrown class, not std::exception.
    return ShortTypeName(typeid(exception));
}

std::string ExceptionTrace(const std::exception& exception) {
    const auto* error = dynamic_cast<const Error*>(&exception);
    return error ? error->trace() : "";
}

void LogException(const std::exception& exception) {
    const std::string trace = ExceptionTrace(exception);
    Console::Err(
        Format("{0}: {1}{2}{3}", ExceptionType(exception), exception.what(), trace.empty() ? "" : "\n", trace));
}

}  // namespace stage
