#include "Form1.h"
#include "SteadyClock.h"

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QMessageBox>

#include <chrono>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    SteadyClock clock;
    const auto seed =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    Form1 form(clock, seededUniformSource(seed), [] {
        return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
    });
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
