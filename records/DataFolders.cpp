/*
 * Works out where a running copy keeps its record: beside the program, or in the player's data
 * folder when an installed data folder is found. The program's folder comes from /proc/self/exe,
 * the home folder from the environment with the user database behind it, and recordFolder takes
 * both as plain strings. An empty one means not found, which recordFolder reports as an error when
 * it needs that folder.
 */
#include "records/DataFolders.h"

#include "records/RecordFile.h"

#include <filesystem>
#include <vector>

#include <pwd.h>
#include <unistd.h>

std::string programFolder() {
    std::vector<char> target(4096);
    const ssize_t size = ::readlink("/proc/self/exe", target.data(), target.size());
    // readlink adds no terminating zero and cuts a long path silently, so a result that fills the
    // buffer may be incomplete and is refused.
    if (size <= 0 || static_cast<std::size_t>(size) >= target.size() || target[0] != '/') {
        return {};
    }
    return std::filesystem::path(std::string(target.data(), static_cast<std::size_t>(size)))
        .parent_path()
        .string();
}

std::string installedDataFolder(const std::string& program) {
    if (program.empty()) {
        return {};
    }
    const std::filesystem::path folder =
        (std::filesystem::path(program) / SUJIKKO_DATA_FROM_BINARY).lexically_normal();
    std::error_code unknown;
    return std::filesystem::is_directory(folder / "oto", unknown) ? folder.string() : std::string();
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
    return joinPath(folder, ".local/share");
}

std::string userDatabaseHome() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives 0 and leaves `found` null, so both are checked. The strings of
    // `entry` lie in `buffer`, so the path is copied out on return.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/') {
        return {};
    }
    return found->pw_dir;
}

std::error_code recordFolder(const std::string& program, const std::string& home,
                             std::string& folder, bool make) {
    folder.clear();
    if (program.empty()) {
        // Never the working directory: the record would move with wherever the game was started.
        return RecordError::NoProgramFolder;
    }
    if (installedDataFolder(program).empty()) {
        folder = program;
        return {};
    }
    // Checked only for an installed copy: one in its own folder needs no home.
    if (home.empty()) {
        return RecordError::NoHomeFolder;
    }
    folder = joinPath(home, "sujikko");
    if (make) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
    }
    return {};
}
