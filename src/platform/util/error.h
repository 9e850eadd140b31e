#pragma once

#include <source_location>
#include <stdexcept>
#include <string>
#include <utility>

namespace stage {

/// The base of every exception that Stage throws.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message, std::source_location thrownAt = std::source_location::current());
    /// For an error that brings its own trace, as a script's does.
    Error(const std::string& message, std::string trace) : runtime_error(message), _trace(std::move(trace)) {}

    const std::string& trace() const { return _trace; }

private:
    std::string _trace;
};

/// The short name of the exception's class.
std::string ExceptionType(const std::exception& exception);
/// Where it was thrown; empty when it is not an Error.
std::string ExceptionTrace(const std::exception& exception);
/// Writes type, message and trace to the console as one error.
void LogException(const std::exception& exception);

/// Runs `action`; an exception is logged and gives false.
template <class Action>
bool Guarded(Action&& action) {
    try {
        action();
        return true;
    } catch (const std::exception& exception) {
        LogException(exception);
        return false;
    }
}

}  // namespace stage
