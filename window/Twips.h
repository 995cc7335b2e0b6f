#pragma once

#include <QPoint>
#include <QRect>

// The layout is designed in twips; the window works in pixels at 15 twips each.
namespace twips {

constexpr int perPixel = 15;

constexpr int px(int t) {
    return (t + perPixel / 2) / perPixel;
}
inline QRect rect(int left, int top, int width, int height) {
    return {px(left), px(top), px(width), px(height)};
}
inline QPoint point(int x, int y) {
    return {px(x), px(y)};
}

} // namespace twips
