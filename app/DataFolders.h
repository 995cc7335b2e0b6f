#pragma once

#include <functional>
#include <string>
#include <system_error>

// Folders are the operating system's bytes throughout, never text: a folder whose name is not
// valid UTF-8 (a Shift_JIS name from an archive made on a Japanese system) works as any other.

// The folder that holds the running program, from /proc/self/exe; empty when it cannot be known.
std::string programFolder();

// The data folder of an installed copy whose program lies in `program`: the one that holds its
// cues in oto/. Empty for a copy in a folder of its own.
std::string installedDataFolder(const std::string& program);

// The player's data folder as the base-directory rules give it: an absolute XDG_DATA_HOME, else
// the home folder plus ".local/share", the home folder from HOME when that is absolute, else from
// the user database (`databaseHome`). Empty when there is no home folder at all.
std::string dataHome(const std::function<const char*(const char*)>& variable,
                     const std::function<std::string()>& databaseHome);

// The home folder of the user running the program, from the user database; empty if none.
std::string userDatabaseHome();

// The folder of the record file for a program in `program`. A copy in a folder of its own (the
// build folder, a copied folder) keeps it beside itself; without a program folder the error is
// RecordError::NoProgramFolder. An installed copy keeps it in the player's data folder from
// `home` (as dataHome gives it), made on the first start; if that cannot be made, opening the
// record reports it, and without any home folder the error is RecordError::NoHomeFolder.
std::error_code recordFolder(const std::string& program, const std::string& home,
                             std::string& folder);
