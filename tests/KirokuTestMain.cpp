#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

// The parent's view tests need one application object for the whole run, on the offscreen
// platform, in English unless a test asks for another language.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("LANG", "C.UTF-8", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
