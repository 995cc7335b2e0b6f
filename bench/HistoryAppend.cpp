// The cost of one game's append to the history against what the file already holds: an empty
// history (the first game, which makes the file), 1, 1 000, 9 999 and 10 000 games, 10 300 (past
// the bound: the file moves to the older one), and a sparse 8 GB file (which moves too). Each run
// times APPENDS appends of each kind, the file put back as it was after each one (outside the
// timing), and takes their median; every figure is a ratio to the empty history's median in the
// same run. Usage: history_append [RUNS [APPENDS [FOLDER]]]

#include "RandomGame.h"
#include "records/GameHistory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The bytes of a history of `games` games, one a minute, as the game writes them.
std::string historyOf(int games, std::mt19937& random) {
    std::string bytes = historyline::header() + "\n";
    for (int i = 0; i < games; ++i) {
        const std::time_t ended = 1798156800 - static_cast<std::time_t>(games - i) * 60;
        bytes +=
            historyline::format({historyline::localTimestamp(ended), randomGame(random)}) + "\n";
    }
    return bytes;
}

struct Kind {
    const char* name;
    int games;
    bool sparse;
};

// Lays down the history of `kind` in `folder`, nothing else there.
void prepare(const fs::path& folder, const Kind& kind, const std::string& bytes) {
    fs::remove(folder / GameHistory::FileName);
    fs::remove(folder / GameHistory::OlderFileName);
    if (kind.games < 0) {
        return;
    }
    std::ofstream(folder / GameHistory::FileName, std::ios::binary) << bytes;
    if (kind.sparse) {
        fs::resize_file(folder / GameHistory::FileName, 8ULL << 30);
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 7;
    const int appends = argc > 2 ? std::atoi(argv[2]) : 51;
    const fs::path base = argc > 3 ? fs::path(argv[3]) : fs::temp_directory_path();
    std::string pattern = (base / "history-append-XXXXXX").string();
    if (runs < 1 || appends < 1 || ::mkdtemp(pattern.data()) == nullptr) {
        return 2;
    }
    const fs::path folder = pattern;
    const Kind kinds[] = {
        {"empty history (reference)", -1, false},
        {"1 game", 1, false},
        {"1 000 games", 1000, false},
        {"9 999 games", 9999, false},
        {"10 000 games", 10000, false},
        {"10 300 games", 10300, false},
        {"8 GB, sparse", 3, true},
    };
    constexpr int kindCount = sizeof kinds / sizeof kinds[0];
    std::mt19937 random(24);
    std::vector<std::string> bytes;
    for (const Kind& kind : kinds) {
        bytes.push_back(kind.games < 0 ? std::string() : historyOf(kind.games, random));
    }
    const GameSummary game = randomGame(random);
    GameHistory history;
    std::vector<std::vector<double>> ratios(kindCount);
    std::vector<std::vector<double>> micros(kindCount);
    std::vector<bool> moved(kindCount);
    for (int run = 0; run < runs; ++run) {
        std::vector<double> medians(kindCount);
        for (int k = 0; k < kindCount; ++k) {
            std::vector<double> times;
            for (int i = 0; i < appends; ++i) {
                prepare(folder, kinds[k], bytes[static_cast<std::size_t>(k)]);
                const auto start = std::chrono::steady_clock::now();
                const std::error_code error = history.append(folder.string(), game);
                const auto end = std::chrono::steady_clock::now();
                if (error) {
                    std::fprintf(stderr, "%s: %s\n", kinds[k].name, error.message().c_str());
                    return 1;
                }
                times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            }
            medians[static_cast<std::size_t>(k)] = median(times);
            moved[static_cast<std::size_t>(k)] = fs::exists(folder / GameHistory::OlderFileName);
        }
        for (int k = 0; k < kindCount; ++k) {
            ratios[static_cast<std::size_t>(k)].push_back(medians[static_cast<std::size_t>(k)] /
                                                          medians[0]);
            micros[static_cast<std::size_t>(k)].push_back(medians[static_cast<std::size_t>(k)]);
        }
    }
    fs::remove_all(folder);
    std::printf("%d runs, each the median of %d appends of a kind\n", runs, appends);
    std::printf("| history before the append | one append, median of a run (min / median / max) "
                "| ratio to the empty history (min / median / max) |\n|---|---|---|\n");
    for (int k = 0; k < kindCount; ++k) {
        auto& r = ratios[static_cast<std::size_t>(k)];
        auto& t = micros[static_cast<std::size_t>(k)];
        std::sort(r.begin(), r.end());
        std::sort(t.begin(), t.end());
        std::printf("| %s%s | %.1f / %.1f / %.1f µs | %.2f / %.2f / %.2f |\n", kinds[k].name,
                    moved[static_cast<std::size_t>(k)] ? ", moves to the older file" : "",
                    t.front(), t[t.size() / 2], t.back(), r.front(), r[r.size() / 2], r.back());
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory of the whole benchmark: %ld KiB\n", usage.ru_maxrss);
    return 0;
}
