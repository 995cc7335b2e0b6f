#include "window/Layout.h"

namespace layout {

QFont font(Face face, double points, bool bold) {
    QFont font;
    switch (face) {
    case Face::PGothic:
        font.setFamilies({"ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic", "Noto Sans CJK JP"});
        break;
    case Face::Gothic:
        font.setFamilies({"ＭＳ ゴシック", "MS Gothic", "IPAGothic", "Noto Sans Mono CJK JP"});
        break;
    }
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont formFont(double scale) {
    return font(Face::PGothic, formPoints * scale, false);
}

} // namespace layout
