#pragma once

#include <functional>
#include <string>
#include <system_error>

// The folder that holds the running program, as the operating system's bytes, so that a folder
// named in any encoding works.
std::string programFolder();

// The data folder of an installed copy, the one that holds its cues in oto/; empty for a copy in
// a folder of its own. The game and the parent's view are installed side by side, so both find
// the same.
std::string installedDataFolder();

// The player's data folder as the base-directory rules give it: an absolute XDG_DATA_HOME, else
// the home folder plus ".local/share", the home folder from HOME when that is absolute, else from
// the user database (`databaseHome`). Empty when there is no home folder at all.
std::string dataHome(const std::function<const char*(const char*)>& variable,
                     const std::function<std::string()>& databaseHome);

// The home folder of the user running the program, from the user database; empty if none.
std::string userDatabaseHome();

// The folder of the record file and the history. A copy in a folder of its own (the build folder,
// a copied folder) keeps them beside itself. An installed copy keeps them in the player's data
// folder, made on the first start when `make` is set; if that cannot be made, opening the record
// reports it, and without any home folder the error is RecordError::NoHomeFolder.
std::error_code recordFolder(std::string& folder, bool make = true);
