#pragma once

#include <string>

// Half-width decimal text with a leading space for a non-negative value (a minus sign otherwise),
// and no fractional part when the value is whole: 70 gives " 70".
std::string signedText(double x);
