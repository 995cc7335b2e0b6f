#include "window/ToolkitTexts.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

// The window tests need one application object for the whole run, on the offscreen platform and
// with no sound device unless the environment says otherwise.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "none", 0);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    useJapaneseToolkitTexts();
    return RUN_ALL_TESTS();
}
