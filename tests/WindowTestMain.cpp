#include "app/ToolkitTexts.h"
#include "fakes/SoundOutputs.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

// The window tests need one application object for the whole run, on the offscreen platform and
// with no sound device unless the environment says otherwise.
int main(int argc, char** argv) {
    // A screen roomy enough for the whole window, so that it is drawn at its designed size, and
    // beside it a small one, to which the tests of small screens move it: the area a 1024x600
    // screen leaves beside a 40-pixel panel; beside that, one that fits the narrow window as
    // designed but not the record panel. Further down, apart from those, two more pairs of a big
    // screen with a small one beside it.
    const std::string config =
        std::string(P_tmpdir) + "/sujikko-offscreen-" + std::to_string(::getpid()) + ".json";
    std::ofstream(config) << R"({"screens": [
        {"name": "roomy", "x": 0, "y": 0, "width": 1920, "height": 1200,
         "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "small", "x": 1920, "y": 0, "width": 1024, "height": 560,
         "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "narrow", "x": 2944, "y": 0, "width": 900, "height": 700,
         "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "big1280", "x": 0, "y": 3000, "width": 1280, "height": 1024,
         "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "small640", "x": 1280, "y": 3000, "width": 640, "height": 480,
         "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "big1920", "x": 0, "y": 5000, "width": 1920, "height": 1080,
         "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "small1024", "x": 1920, "y": 5000, "width": 1024, "height": 600,
         "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 0);
    const std::string alsaConfig =
        std::string(P_tmpdir) + "/sujikko-alsa-" + std::to_string(::getpid()) + ".conf";
    soundoutputs::use(alsaConfig, soundoutputs::noDevice, false);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    useJapaneseToolkitTexts();
    const int status = RUN_ALL_TESTS();
    std::remove(config.c_str());
    std::remove(alsaConfig.c_str());
    return status;
}
