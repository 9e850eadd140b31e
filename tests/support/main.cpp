#include <gmock/gmock.h>

#include <cstdio>

// The leak checker cannot name the frames of a library that has been unloaded, so a leak inside a graphics driver
// that the window system unloads at its end could not be told from one of ours. Nothing is unloaded in the tests;
// tests/lsan.supp then passes over the drivers' leaks by library name.
extern "C" int dlclose(void*) {
    return 0;
}

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    const int status = RUN_ALL_TESTS();
    if (status != 0 && testing::UnitTest::GetInstance()->test_to_run_count() > 1) {
        std::puts("The managers are static, so each test needs a process of its own: run them through ctest.");
    }
    return status;
}
