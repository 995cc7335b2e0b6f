/*
 * Asks recordFolder for the history folder, with its last argument false, and returns its error.
 */
#include "kiroku/HistoryFolder.h"

#include "records/DataFolders.h"

std::error_code historyFolder(const std::string& program, const std::string& home,
                              std::string& folder) {
    return recordFolder(program, home, folder, false);
}
