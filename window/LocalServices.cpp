#include "window/LocalServices.h"

#include <QDate>
#include <QLocale>

#include <chrono>

UniformSource clockSeededSource() {
    return seededUniformSource(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

std::string todayShortDate() {
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}
