// Non-GUI tests: a QCoreApplication-free main; QImage and QFile need no application object.
#include <gtest/gtest.h>

#include "support/private_home.h"

int main(int argc, char** argv) {
    glyph::test::UsePrivateHome();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
