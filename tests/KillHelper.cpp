// Plays one perfect game on the real window, says so on standard output, then waits in the
// event loop to be killed. Usage: kill_helper FOLDER
// Or appends games to the history in FOLDER without end, saying so after the first.
// Usage: kill_helper FOLDER append

#include "fakes/FakeClock.h"
#include "fakes/FormDriver.h"
#include "fakes/HistoryGames.h"
#include "fakes/ScriptedSource.h"
#include "fakes/SoundOutputs.h"
#include "records/GameHistory.h"
#include "window/Form1.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[2]) == "append") {
        GameHistory history;
        for (int i = 0;; ++i) {
            if (history.append(argv[1], historygames::game(RangeMode::UpTo100, i % 11))) {
                return 1;
            }
            if (i == 0) {
                std::printf("appending\n");
                std::fflush(stdout);
            }
        }
    }
    if (argc != 2) {
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    soundoutputs::use(std::string(argv[1]) + "/alsa.conf", soundoutputs::noDevice);
    QApplication app(argc, argv);
    FakeClock clock;
    ScriptedSource source;
    Form1 form(clock, std::ref(source), [] { return std::string("2026/12/22"); });
    if (form.load(argv[1])) {
        return 1;
    }
    form.show();
    drive::playGame(form, clock, source, std::vector<int>(10, 1));
    std::printf("best %d\n", form.bestSeconds());
    std::fflush(stdout);
    return QApplication::exec();
}
