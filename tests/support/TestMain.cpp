#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/services/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // A test that opens the sound device gets OpenAL Soft's silent one, on any machine.
    setenv("ALSOFT_DRIVERS", "null", 0);
    // Tests assert on captured lines; the console only needs to show errors.
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    return RUN_ALL_TESTS();
}
