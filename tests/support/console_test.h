#pragma once

#include <gmock/gmock.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/util/console.h"

namespace stage {

/// The base of every fixture: captures the console, and fails the test on any error line that it did not take.
class ConsoleTest : public testing::Test {
protected:
    ConsoleTest();
    ~ConsoleTest() override;

    // Each returns the lines written since it was last called.
    std::vector<std::string> TakeInfos() { return _Take(Severity::Info); }
    std::vector<std::string> TakeWarnings() { return _Take(Severity::Warning); }
    std::vector<std::string> TakeErrors() { return _Take(Severity::Error); }

    /// Takes the error lines and expects exactly one for each fragment, containing it, in this order.
    void ExpectErrors(const std::vector<std::string>& fragments);

private:
    std::vector<std::string> _Take(Severity severity);

    std::mutex _mutex;
    std::vector<std::string> _lines[3];
};

}  // namespace stage
