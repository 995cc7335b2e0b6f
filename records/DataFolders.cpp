/*
 * Works out folders from the program's own place and the user's environment. recordFolder ties the
 * steps together: installedDataFolder walks from programFolder to the data, and whether it finds
 * any decides between the program's folder and the one under dataHome, which turns to
 * userDatabaseHome when HOME is no use.
 */
#include "records/DataFolders.h"

#include "records/RecordFile.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Works on the text alone: "/usr/bin" gives "/usr", while "/usr" and a name without a slash both
// give "/".
std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool isFolder(const std::string& path) {
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes `folder` and the folders above it that are missing.
void makeFolders(const std::string& folder) {
    // Ends the recursion at the nearest folder that exists, at the latest the root.
    if (folder.empty() || isFolder(folder)) {
        return;
    }
    // The parents come first because mkdir makes a single level.
    makeFolders(parentOf(folder));
    ::mkdir(folder.c_str(), 0777);
}

} // namespace

std::string programFolder() {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t size = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (size < 0) {
            return ".";
        }
        // readlink cuts a long path without an error, so a full buffer may hold only part of it
        // and is doubled for another try.
        if (static_cast<std::size_t>(size) < buffer.size()) {
            return parentOf(std::string(buffer.data(), static_cast<std::size_t>(size)));
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string installedDataFolder() {
    std::string folder = programFolder();
    std::string_view relative = SUJIKKO_DATA_FROM_BINARY;
    // Each "../" takes one folder off the end: from /opt/bin, "../share/x" leads to /opt/share/x.
    while (relative.starts_with("../")) {
        folder = parentOf(folder);
        relative.remove_prefix(3);
    }
    folder += (folder.back() == '/' ? "" : "/") + std::string(relative);
    // An empty result is what recordFolder takes as a copy that is not installed.
    return isFolder(folder + "/oto") ? folder : std::string();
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
    return folder + (folder.back() == '/' ? "" : "/") + ".local/share";
}

std::string userDatabaseHome() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives a return value of 0 and a null found, so both are tested.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/') {
        return {};
    }
    // pw_dir points into buffer, so the returned string has to be a copy.
    return found->pw_dir;
}

std::error_code recordFolder(std::string& folder, bool make) {
    if (installedDataFolder().empty()) {
        folder = programFolder();
        return {};
    }
    const std::string home = dataHome(std::getenv, userDatabaseHome);
    if (home.empty()) {
        folder.clear();
        return RecordError::NoHomeFolder;
    }
    folder = home + "/sujikko";
    if (make) {
        makeFolders(folder);
    }
    return {};
}
