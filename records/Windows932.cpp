#include "records/Windows932.h"

#include <algorithm>

namespace windows932 {

char16_t codePoint(std::size_t index) {
    // The last run that starts at or before index; the first starts at 0.
    const Run* run = std::upper_bound(Runs, Runs + RunCount, index,
                                      [](std::size_t i, const Run& r) { return i < r.start; }) -
                     1;
    const std::size_t offset = index - run->start;
    if (run->listed) {
        return Listed[run->value + offset];
    }
    return run->value == 0 ? 0 : static_cast<char16_t>(run->value + offset);
}

} // namespace windows932
