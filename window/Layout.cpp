/*
 * Builds fonts from the design's family lists, with formFont multiplying its point size by the
 * scale.
 */
#include "window/Layout.h"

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
    // Qt tries the families in list order, so an earlier one wins where several are installed.
    font.setFamilies(families);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont formFont(double scale) {
    return font(Face::PGothic, formPoints * scale, false);
}

} // namespace layout
