// Prints, for the program's random source with the given seed, which button holds the larger
// number in each of the first N questions of the 0-to-20 range; with --pairs, each line also
// gives the left and the right number. Usage: larger_for_seed SEED N [--pairs]

#include "quiz/QuestionGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 4 && std::strcmp(argv[3], "--pairs") == 0)) {
        return 2;
    }
    const bool pairs = argc == 4;
    QuestionGenerator generator(seededUniformSource(std::strtoull(argv[1], nullptr, 10)));
    for (int i = std::atoi(argv[2]); i > 0; --i) {
        const Question q = generator.generate(RangeMode::UpTo20);
        if (pairs) {
            std::printf("%d %d %d\n", q.largerIndex, q.left, q.right);
        } else {
            std::printf("%d\n", q.largerIndex);
        }
    }
    return 0;
}
