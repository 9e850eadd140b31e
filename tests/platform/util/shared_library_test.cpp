/*
 * Checks loading a system library and finding its functions by name, first with SharedLibrary,
 * which throws on failure, then with LoadedLibrary, which turns the same failure into one error
 * line and a null function table. Both name the library or the function that was missing.
 */
#include "platform/util/shared_library.h"

#include <gmock/gmock.h>

#include "platform/util/error.h"
#include "support/console_test.h"

namespace stage {
namespace {

TEST(SharedLibraryTest, FindsAFunctionAndNamesWhatIsMissing) {
    const SharedLibrary maths("libm.so.6");
    // The pointer's own type gives the signature. Find cannot check it against the library, so it
    // has to match the real function.
    double (*cosine)(double) = nullptr;
    maths.Find(cosine, "cos");
    EXPECT_DOUBLE_EQ(cosine(0), 1);

    EXPECT_THAT([&] { maths.Find(cosine, "no_such_function"); },
                testing::ThrowsMessage<Error>(testing::StrEq("libm.so.6 has no no_such_function")));
    EXPECT_THAT([] { SharedLibrary("libno-such-library.so.0"); },
                testing::ThrowsMessage<Error>(testing::StartsWith("libno-such-library.so.0 cannot be loaded: ")));
}

struct Maths {
    double (*cos)(double);
    double (*sin)(double);
};

using LoadedLibraryTest = ConsoleTest;

// A library that is missing, or misses a function, is one error line that names it and what failed; its functions
// are then null.
TEST_F(LoadedLibraryTest, LoadsTheFunctionsOrWritesOneErrorLineThatNamesWhatFailed) {
    // The callback fills the table one function at a time. If a Find in it throws, the whole table
    // counts as missing.
    const LoadedLibrary<Maths> maths("libm.so.6", "maths cannot be done", [](const SharedLibrary& library, Maths& m) {
        library.Find(m.cos, "cos");
        library.Find(m.sin, "sin");
    });
    ASSERT_NE(maths.functions(), nullptr);
    EXPECT_DOUBLE_EQ(maths.functions()->cos(0), 1);
    EXPECT_EQ(maths.failure(), "");
    ExpectErrors({});

    // The first case fails on opening the library, the second on a function that the opened
    // library lacks.
    for (const auto& [name, symbol, line] : {
             std::tuple{"libno-such-library.so.0", "cos",
                        "maths cannot be done: libno-such-library.so.0 cannot be loaded: "},
             std::tuple{"libm.so.6", "no_such_function", "maths cannot be done: libm.so.6 has no no_such_function"},
         }) {
        const LoadedLibrary<Maths> broken(name, "maths cannot be done",
                                          [&](const SharedLibrary& library, Maths& m) { library.Find(m.cos, symbol); });
        EXPECT_EQ(broken.functions(), nullptr);
        EXPECT_THAT(broken.failure(), testing::StartsWith(line));
        // Taking the lines also clears them, so the second round again finds exactly one.
        const std::vector<std::string> errors = TakeErrors();
        EXPECT_THAT(errors, testing::ElementsAre(broken.failure()));
    }
}

}  // namespace
}  // namespace stage
