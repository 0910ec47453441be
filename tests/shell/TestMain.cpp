// main() of the shell tests: they run inside the viewer's own application object.
#include <gtest/gtest.h>

#include "shell/OvApplication.h"

int main(int argc, char** argv) {
    ov::OvApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
