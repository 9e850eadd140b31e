/*
 * Captures console output for a test and fails it if error lines remain unclaimed at the end.
 */
#include "support/console_test.h"

#include <utility>

namespace stage {

ConsoleTest::ConsoleTest() {
    Console::Redirect([this](Severity severity, std::string_view line) {
        // Locked because lines may be logged from other threads.
        const std::lock_guard lock(_mutex);
        _lines[static_cast<int>(severity)].emplace_back(line);
    });
}

ConsoleTest::~ConsoleTest() {
    // The redirect is removed first, since its callback holds this object, which is about to go.
    Console::Redirect({});
    for (const std::string& line : TakeErrors()) ADD_FAILURE() << "unexpected error line: " << line;
}

void ConsoleTest::ExpectErrors(const std::vector<std::string>& fragments) {
    std::vector<testing::Matcher<std::string>> expected;
    for (const std::string& fragment : fragments) expected.push_back(testing::HasSubstr(fragment));
    // Number and order must match as well, and the lines are used up by the check.
    EXPECT_THAT(TakeErrors(), testing::ElementsAreArray(expected));
}

std::vector<std::string> ConsoleTest::_Take(Severity severity) {
    const std::lock_guard lock(_mutex);
    return std::exchange(_lines[static_cast<int>(severity)], {});
}

}  // namespace stage
