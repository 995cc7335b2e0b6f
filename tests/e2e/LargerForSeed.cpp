// Prints, for the program's random source with the given seed, which button holds the larger
// number in each of the first N questions of the 0-to-20 range. Usage: larger_for_seed SEED N

#include "quiz/QuestionGenerator.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    QuestionGenerator generator(seededUniformSource(std::strtoull(argv[1], nullptr, 10)));
    for (int i = std::atoi(argv[2]); i > 0; --i) {
        std::printf("%d\n", generator.generate(RangeMode::UpTo20).largerIndex);
    }
    return 0;
}
