#include "window/Layout.h"

#include <algorithm>
#include <cmath>

namespace layout {

QFont font(Face face, double points, bool bold) {
    QStringList families;
    switch (face) {
    case Face::PGothic:
        for (const char* family : pGothicFamilies) {
            families << QString::fromUtf8(family);
        }
        break;
    case Face::Gothic:
        for (const char* family : gothicFamilies) {
            families << QString::fromUtf8(family);
        }
        break;
    }
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont formFont(double scale) {
    return font(Face::PGothic, formPoints * scale, false);
}

double fitScale(QSize available, QMargins frame, QSize client) {
    const double room = std::min(
        static_cast<double>(available.width() - frame.left() - frame.right()) / client.width(),
        static_cast<double>(available.height() - frame.top() - frame.bottom()) / client.height());
    if (room >= 1.0) {
        return 1.0;
    }
    // Rounded down to a whole pixel of the client's longer side, so that the rounded client size
    // never exceeds the room.
    const int longer = std::max(client.width(), client.height());
    return std::max(0.1, std::floor(room * longer) / longer);
}

} // namespace layout
