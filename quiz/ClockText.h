#pragma once

#include <string>

struct ClockParts {
    int hours;
    int minutes;
    int seconds;
};

// Truncating division, remainders keep the sign of the dividend.
ClockParts splitSeconds(int n);

// The last four characters of the count rendered as a time of day: one minute digit, a colon
// and two second digits. Hours and the tens of minutes are cut off on purpose.
std::string clockText(int n);

// Nearest whole second, exact halves to the even neighbour.
int roundSeconds(float x);
