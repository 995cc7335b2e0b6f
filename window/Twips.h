#pragma once

#include "form/Design.h"

#include <QPoint>
#include <QRect>

#include <cmath>

// The layout is designed in twips; the window works in pixels at 15 twips each, times the one
// scale the whole window is drawn at (1 where it fits its screen).
namespace twips {

constexpr int perPixel = layout::twipsPerPixel;

inline int px(int t, double scale = 1.0) {
    return static_cast<int>(std::floor(t * scale / perPixel + 0.5));
}
inline QRect rect(int left, int top, int width, int height, double scale = 1.0) {
    return {px(left, scale), px(top, scale), px(width, scale), px(height, scale)};
}
inline QPoint point(int x, int y, double scale = 1.0) {
    return {px(x, scale), px(y, scale)};
}

} // namespace twips
