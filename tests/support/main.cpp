#include <gmock/gmock.h>

#include <cstdio>

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    const int status = RUN_ALL_TESTS();
    if (status != 0 && testing::UnitTest::GetInstance()->test_to_run_count() > 1) {
        std::puts("The managers are static, so each test needs a process of its own: run them through ctest.");
    }
    return status;
}
