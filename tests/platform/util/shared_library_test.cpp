#include "platform/util/shared_library.h"

#include <gmock/gmock.h>

#include "platform/util/error.h"

namespace stage {
namespace {

TEST(SharedLibraryTest, FindsAFunctionAndNamesWhatIsMissing) {
    const SharedLibrary maths("libm.so.6");
    double (*cosine)(double) = nullptr;
    maths.Find(cosine, "cos");
    EXPECT_DOUBLE_EQ(cosine(0), 1);

    EXPECT_THAT([&] { maths.Find(cosine, "no_such_function"); },
                testing::ThrowsMessage<Error>(testing::StrEq("libm.so.6 has no no_such_function")));
    EXPECT_THAT([] { SharedLibrary("libno-such-library.so.0"); },
                testing::ThrowsMessage<Error>(testing::StartsWith("libno-such-library.so.0 cannot be loaded: ")));
}

}  // namespace
}  // namespace stage
