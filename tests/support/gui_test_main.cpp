// GUI tests run headless on the offscreen platform with one QApplication for the process.
#include <gtest/gtest.h>

#include <QApplication>

#include "support/private_home.h"

int main(int argc, char** argv) {
    glyph::test::UsePrivateHome();
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
