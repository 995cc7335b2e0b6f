#pragma once

#include "form/Design.h"

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QRect>
#include <QSize>

namespace layout {

// Room left for a panel where the toolkit cannot know the screen's available area (Wayland):
// weston's and GNOME's panels are 32 pixels high, Plasma's 44.
constexpr int unknownPanelHeight = 48;

// The scale at which a client area of `client` designed pixels fits, with `frame` around it, in
// `available`: 1 where it fits as designed, else the largest that fits.
double fitScale(QSize available, QMargins frame, QSize client);

// A font of `face` at `points`, which stand in for "ＭＳ Ｐゴシック" and "ＭＳ ゴシック".
QFont font(Face face, double points, bool bold);
// The window's own font at `scale`.
QFont formFont(double scale);

} // namespace layout
