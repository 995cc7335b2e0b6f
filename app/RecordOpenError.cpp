/*
 * Builds the message for a record that cannot be opened from its path and a reason, which
 * kanaReason picks by error code; a null reason falls back to the error's own message.
 */
#include "app/RecordOpenError.h"

#include "records/RecordFile.h"

#include <cerrno>

namespace {

const char* kanaReason(std::error_code error) {
    if (error == RecordError::Link || error == RecordError::NotRegularFile) {
        return "ふつうの ファイルでは ありません。";
    }
    if (error == RecordError::NoHomeFolder) {
        return "きろくを おく ホームフォルダが ありません。";
    }
    if (error == RecordError::NoProgramFolder) {
        return "この プログラムの フォルダが わかりません。";
    }
    // The errno values below have their meaning only in the generic category; the same number in
    // another one could be a different error.
    if (error.category() != std::generic_category()) {
        return nullptr;
    }
    switch (error.value()) {
    case EACCES:
    case EPERM:
        return "ファイルを つかう きょかが ありません。";
    case EISDIR:
        return "ファイルの ところに フォルダが あります。";
    case EROFS:
        return "かきこめない ディスクです。";
    case ENOSPC:
    case EDQUOT:
        return "ディスクが いっぱいです。";
    default:
        return nullptr;
    }
}

} // namespace

QString recordOpenErrorText(const QString& path, std::error_code error) {
    const char* reason = kanaReason(error);
    // Both places are filled in one call, so a "%2" inside the path is not replaced by the reason.
    return QString::fromUtf8("きろくの ファイルを ひらけません。\n%1\n%2")
        .arg(path, reason != nullptr ? QString::fromUtf8(reason)
                                     : QString::fromStdString(error.message()));
}
