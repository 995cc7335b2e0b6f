/*
 * Chooses the folder for the record by first testing whether the program is an installed copy.
 * Without an installed data folder, recordFolder uses the program's own; otherwise it builds on
 * dataHome, which calls its databaseHome only when neither variable is absolute. An empty string
 * means "none" between these functions, and recordFolder turns a missing home into an error. The
 * QCoreApplication must exist first, since applicationDirPath depends on it.
 */
#include "app/DataFolders.h"

#include "records/RecordFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <unistd.h>

std::string installedDataFolder() {
    const QString folder = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                           QStringLiteral("/" SUJIKKO_DATA_FROM_BINARY));
    return QFileInfo(folder + QStringLiteral("/oto")).isDir() ? folder.toStdString()
                                                              : std::string();
}

std::string dataHome(const std::function<const char*(const char*)>& variable,
                     const std::function<std::string()>& databaseHome) {
    const auto absolute = [](const char* path) { return path != nullptr && path[0] == '/'; };
    // A relative value would put the record wherever the program happens to be started.
    if (const char* xdg = variable("XDG_DATA_HOME"); absolute(xdg)) {
        return xdg;
    }
    const char* home = variable("HOME");
    const std::string folder = absolute(home) ? std::string(home) : databaseHome();
    if (folder.empty()) {
        return {};
    }
    // "/home/a" gives "/home/a/.local/share", and "/" gives "/.local/share" without a doubled
    // slash.
    return folder + (folder.back() == '/' ? "" : "/") + ".local/share";
}

std::string userDatabaseHome() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives a zero return with `found` null, so both are tested.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/') {
        return {};
    }
    // pw_dir points into `buffer`, so the returned string must copy it before the buffer goes.
    return found->pw_dir;
}

std::error_code recordFolder(std::string& folder) {
    if (installedDataFolder().empty()) {
        folder = QCoreApplication::applicationDirPath().toStdString();
        return {};
    }
    const std::string home = dataHome(std::getenv, userDatabaseHome);
    if (home.empty()) {
        folder.clear();
        return RecordError::NoHomeFolder;
    }
    folder = home + "/sujikko";
    QDir().mkpath(QString::fromStdString(folder));
    return {};
}
