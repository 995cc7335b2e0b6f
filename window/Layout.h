#pragma once

#include "form/Design.h"

#include <QColor>
#include <QFont>
#include <QStringList>

namespace layout {

// A font of `face` at `points`, which stand in for "ＭＳ Ｐゴシック" and "ＭＳ ゴシック".
QFont font(Face face, double points, bool bold);
// The window's own font at `scale`.
QFont formFont(double scale);

} // namespace layout
