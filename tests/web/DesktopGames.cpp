// Plays scripted games through the desktop's own game flow, record file and history writer, so
// that the browser edition's bytes, and what its page is told, can be held against them: the games
// follow from the seed and the script alone, with a clock moved by hand.
//
// usage: desktop_games FOLDER SEED EPOCH SCRIPT...
// A script is one game, a letter a question (r right, w wrong, t timeout) and the milliseconds
// each answer takes after '@'; "erase" erases the best record instead. What the window would be
// told goes to standard output, a line a call.
#include "quiz/ClockText.h"
#include "quiz/GameFlow.h"
#include "records/BestRecord.h"
#include "records/GameHistory.h"
#include "records/ResultPosting.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// The number of a caption in full-width digits (U+FF10 to U+FF19, three bytes each in UTF-8).
int captionNumber(const std::string& caption) {
    int value = 0;
    for (std::size_t i = 0; i + 2 < caption.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(caption[i]);
        const auto b1 = static_cast<unsigned char>(caption[i + 1]);
        const auto b2 = static_cast<unsigned char>(caption[i + 2]);
        if (b0 == 0xEF && b1 == 0xBC && b2 >= 0x90 && b2 <= 0x99) {
            value = value * 10 + (b2 - 0x90);
            i += 2;
        }
    }
    return value;
}

// One line of what the window was told, on standard output, the arguments tab-separated.
void traceField(const std::string& text) {
    std::printf("\t%s", text.c_str());
}
void traceField(int value) {
    std::printf("\t%d", value);
}
void traceField(std::uint32_t value) {
    std::printf("\t%u", value);
}
void traceField(bool on) {
    std::printf("\t%d", on ? 1 : 0);
}
template <typename... Fields> void trace(const char* name, const Fields&... fields) {
    std::printf("%s", name);
    (traceField(fields), ...);
    std::printf("\n");
}

class Desk : public GameView, public GameClock, public WakeTimer {
public:
    Desk(std::uint64_t seed, std::time_t epoch)
        : generator(seededUniformSource(seed)), flow(*this, *this, generator, *this),
          posting(best, [] { return std::string("2026/12/25"); }),
          history([epoch] { return epoch; }) {
        flow.setRules(10, 10);
    }

    void setMessage(const std::string& text) override { trace("message", text); }
    void setQuestionNumber(const std::string& text) override { trace("question_number", text); }
    void setAnswerCaption(int index, const std::string& text) override {
        numbers[index] = captionNumber(text);
        trace("answer_caption", index, text);
    }
    void setAnswerColour(int index, Colour colour) override {
        trace("answer_colour", index, static_cast<std::uint32_t>(colour));
    }
    void showCorrectMark(bool on) override { trace("correct_mark", on); }
    void showWrongMark(bool on) override { trace("wrong_mark", on); }
    void setClockText(const std::string& text) override { trace("clock_text", text); }
    void setClockRunning(bool on) override { trace("clock_running", on); }
    RangeMode selectedMode() override { return RangeMode::UpTo100; }
    void playCue(SoundCue cue) override { trace("play_cue", static_cast<int>(cue)); }
    void postPerfectTime(float seconds) override {
        posting.postPerfectTime(seconds);
        showRecords();
        // Heard with the score, after the panel shows it.
        if (posting.newBest()) {
            trace("new_best");
        }
    }
    void clearHighlights() override {
        posting.clearHighlights();
        showRecords();
    }
    void gameFinished(const GameSummary& game) override { history.append(folder, game); }

    // The record panel as the desktop paints it after each change of the records.
    void showRecords() {
        const auto marked = [](bool isNew) {
            return static_cast<std::uint32_t>(isNew ? Colour::Yellow : Colour::White);
        };
        trace("jikan_caption", clockText(best.bestSeconds()));
        trace("jikan_background", marked(posting.newBest()));
        trace("namae_text", best.dateText());
        for (int i = 0; i < ResultPosting::TodayCount; ++i) {
            trace("jikan1_caption", i,
                  clockText(posting.todayTimes()[static_cast<std::size_t>(i)]));
            trace("jikan1_background", i, marked(posting.newToday() == i));
        }
    }

    double now() override { return ms / 1000.0; }
    std::uint32_t tickMs() override { return static_cast<std::uint32_t>(ms); }
    void wakeAfter(int after) override { pending = after; }

    void play(const std::string& script) {
        const std::size_t at = script.find('@');
        const long long delay = std::atoll(script.c_str() + at + 1);
        flow.start();
        for (std::size_t q = 0; q < at; ++q) {
            if (script[q] == 't') {
                while (flow.state() == GameFlow::State::Asking) {
                    ms += pending;
                    flow.wake();
                }
            } else {
                ms += delay;
                flow.clockTick();
                const int larger = numbers[1] > numbers[0] ? 1 : 0;
                flow.answer(script[q] == 'r' ? larger : 1 - larger);
            }
            while (flow.state() == GameFlow::State::Showing) {
                ms += pending;
                flow.wake();
            }
        }
    }

    std::string folder;
    QuestionGenerator generator;
    GameFlow flow;
    BestRecord best;
    ResultPosting posting;
    GameHistory history;
    int numbers[2] = {0, 0};
    long long ms = 1000;
    int pending = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: desktop_games FOLDER SEED EPOCH SCRIPT...\n");
        return 2;
    }
    Desk desk(std::strtoull(argv[2], nullptr, 10), std::strtoll(argv[3], nullptr, 10));
    desk.folder = argv[1];
    if (desk.best.loadBestRecord(desk.folder)) {
        std::fprintf(stderr, "desktop_games: cannot open the record in %s\n", argv[1]);
        return 1;
    }
    desk.posting.resetTodayTimes();
    desk.showRecords();
    for (int i = 4; i < argc; ++i) {
        const std::string script = argv[i];
        if (script == "erase") {
            desk.best.eraseBestRecord();
            desk.showRecords();
        } else {
            desk.play(script);
        }
    }
    desk.best.closeRecordFile();
    return 0;
}
