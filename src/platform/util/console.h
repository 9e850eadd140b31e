#pragma once

#include <functional>
#include <string_view>

namespace stage {

enum class Severity { Info, Warning, Error };

/// The engine's log: plain lines go to stdout, warnings and errors to stderr. Safe on any thread.
class Console {
public:
    using Sink = std::function<void(Severity, std::string_view)>;

    static void Write(Severity severity, std::string_view line);
    static void Info(std::string_view line) { Write(Severity::Info, line); }
    static void Warn(std::string_view line) { Write(Severity::Warning, line); }
    static void Err(std::string_view line) { Write(Severity::Error, line); }

    /// Sends the lines to `sink` instead, one call at a time. An empty sink restores the standard streams.
    static void Redirect(Sink sink);
};

}  // namespace stage
