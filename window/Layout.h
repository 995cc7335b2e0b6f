#pragma once

#include "form/Design.h"

#include <QColor>
#include <QFont>
#include <QStringList>

namespace layout {

// Room left for a panel where the toolkit cannot know the screen's available area (Wayland):
// weston's and GNOME's panels are 32 pixels high, Plasma's 44.
constexpr int unknownPanelHeight = 48;

// A font of `face` at `points`, which stand in for "ＭＳ Ｐゴシック" and "ＭＳ ゴシック".
QFont font(Face face, double points, bool bold);
// The window's own font at `scale`.
QFont formFont(double scale);

} // namespace layout
