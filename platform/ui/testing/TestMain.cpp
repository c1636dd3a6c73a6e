// main() of the window layer's test programs: GoogleTest with the layer's Qt
// application, headless unless the environment names another platform.
#include "platform/ui/App.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ui::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
