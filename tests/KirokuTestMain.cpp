#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

// The parent's view tests need one application object for the whole run, on the offscreen
// platform with an 800×600 screen and window frames (the smallest screen the game fits), in
// English unless a test asks for another language, in a time zone whose clocks skip an hour in
// spring, so that the games' own offsets are what counts.
int main(int argc, char** argv) {
    std::string screens = "/tmp/kiroku-screens-XXXXXX";
    const int fd = ::mkstemp(screens.data());
    if (fd >= 0) {
        ::close(fd);
        std::ofstream(screens) << R"({"windowFrameMargins": true, "screens": [{"name": "small",
            "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96,
            "dpr": 1}]})";
    }
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).c_str(), 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("TZ", "America/New_York", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    ::unlink(screens.c_str());
    return result;
}
