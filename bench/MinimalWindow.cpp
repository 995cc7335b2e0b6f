// The floor for start-up: a minimal Qt Widgets window of the game's size with one kana label.

#include "FirstFrame.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QString::fromUtf8("すうじっこ"));
    QFont font;
    font.setFamilies({"ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic", "Noto Sans CJK JP"});
    font.setPointSizeF(27.75);
    label.setFont(font);
    label.setFixedSize(672, 568);
    FirstFrame probe(label);
    label.show();
    return QApplication::exec();
}
