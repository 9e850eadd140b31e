/*
 * Sends each log line to the redirected sink if one is set, else to stdout or stderr, with one
 * mutex guarding both the choice and the writing.
 */
#include "platform/util/console.h"

#include <cstdio>
#include <mutex>

#include "platform/util/immortal.h"

namespace stage {
namespace {

struct ConsoleState {
    std::mutex mutex;
    Console::Sink sink;
};

}  // namespace

void Console::Write(Severity severity, std::string_view line) {
    auto& state = Immortal<ConsoleState>();
    const std::lock_guard lock(state.mutex);
    // Runs with the mutex held, so a sink must not call Console itself.
    if (state.sink) return state.sink(severity, line);

    std::FILE* stream = severity == Severity::Info ? stdout : stderr;
    if (severity != Severity::Info) std::fputs(severity == Severity::Warning ? "warning: " : "error: ", stream);
    if (!line.empty()) std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

void Console::Redirect(Sink sink) {
    auto& state = Immortal<ConsoleState>();
    const std::lock_guard lock(state.mutex);
    state.sink = std::move(sink);
}

}  // namespace stage
