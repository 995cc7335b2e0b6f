#include "window/Form1.h"
#include "window/LocalServices.h"
#include "window/SteadyClock.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    SteadyClock clock;
    Form1 form(clock, clockSeededSource(), todayShortDate);
    if (const std::error_code error =
            form.load(QCoreApplication::applicationDirPath().toStdString())) {
        QMessageBox::critical(nullptr, QString::fromUtf8("すうじっこ"),
                              QString::fromUtf8("きろくの ファイルを ひらけません。\n%1\n%2")
                                  .arg(QString::fromStdString(form.recordPath()),
                                       QString::fromStdString(error.message())));
        return 1;
    }
    form.show();
    return QApplication::exec();
}
