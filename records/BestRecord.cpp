/*
 * Keeps the best time and date in memory alongside one fixed-size record in a file. loadBestRecord
 * comes first, since it opens the file the other calls work on. Reads go through stored, which
 * settles the special times before anything is compared or shown.
 */
#include "records/BestRecord.h"

#include "records/StoredDate.h"

std::string BestRecord::recordPath(const std::string& folder) {
    return joinPath(folder, FileName);
}

recordformat::Fields BestRecord::stored() const {
    recordformat::Fields record = recordformat::decode(file_.read(0, recordformat::RecordSize));
    // Left at 0, an empty record could never be beaten; as 3600, any time under an hour beats it.
    if (record.seconds == 0) {
        record.seconds = NoRecordSeconds;
    }
    if (record.seconds == ErasedSeconds) {
        record.date = recordformat::dateField(ErasedDateText);
    }
    return record;
}

void BestRecord::take(const recordformat::Fields& record) {
    bestSeconds_ = record.seconds;
    dateText_ = storedDateText(record.date);
}

std::error_code BestRecord::loadBestRecord(const std::string& folder) {
    path_ = recordPath(folder);
    if (const std::error_code error = file_.open(path_)) {
        return error;
    }
    take(stored());
    return {};
}

bool BestRecord::writeNewBest(const std::string& dateText, std::int16_t seconds, float unrounded) {
    file_.reopenIfDeleted();
    // Read again under the lock: another copy may have written a better best since start-up.
    // Without the lock the record is written as before.
    const bool locked = file_.lock();
    const recordformat::Fields record = stored();
    // The unrounded time decides: against a stored 42, 41.8 is a new best even if `seconds` is 42
    // again, while 42.3 is not.
    const bool beaten = unrounded < record.seconds;
    if (beaten) {
        file_.write(recordformat::encode(dateText, seconds));
        bestSeconds_ = seconds;
        dateText_ = dateText;
    } else {
        take(record);
    }
    if (locked) {
        file_.unlock();
    }
    return beaten;
}

// Leaves the best in memory alone, so eraseBestRecord sets it separately.
void BestRecord::writeBestRecord(const std::string& dateText, std::int16_t seconds) {
    file_.reopenIfDeleted();
    file_.write(recordformat::encode(dateText, seconds));
}

void BestRecord::eraseBestRecord() {
    writeBestRecord(ErasedDateText, ErasedSeconds);
    bestSeconds_ = ErasedSeconds;
    dateText_ = ErasedDateText;
}

void BestRecord::closeRecordFile() {
    file_.close();
}
