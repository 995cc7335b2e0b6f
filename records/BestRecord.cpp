/*
 * Keeps the stored best time, the copy in memory and the record panel in step. loadBestRecord
 * comes first, since it opens the file that the later calls read and write. What is read passes
 * through stored, which settles the special times, before it is compared or shown.
 */
#include "records/BestRecord.h"

#include "quiz/ClockText.h"

BestRecord::BestRecord(RecordView& view) : view_(view) {}

std::string BestRecord::recordPath(const std::string& folder) {
    if (folder.empty() || folder.back() == '/') {
        return folder + FileName;
    }
    return folder + '/' + FileName;
}

recordformat::Fields BestRecord::stored() const {
    recordformat::Fields record = recordformat::decode(file_.read(recordformat::RecordSize));
    // Left at zero, the time could never be beaten.
    if (record.seconds == 0) {
        record.seconds = NoRecordSeconds;
    }
    if (record.seconds == ErasedSeconds) {
        record.date = recordformat::dateField(ErasedDateText);
    }
    return record;
}

void BestRecord::show(const recordformat::Fields& record) {
    bestSeconds_ = record.seconds;
    view_.setJikanCaption(clockText(record.seconds));
    view_.setNamaeBytes(record.date);
}

std::error_code BestRecord::loadBestRecord(const std::string& folder) {
    path_ = recordPath(folder);
    if (const std::error_code error = file_.open(path_)) {
        return error;
    }
    show(stored());
    return {};
}

bool BestRecord::writeNewBest(const std::string& dateText, std::int16_t seconds, float unrounded) {
    file_.reopenIfDeleted();
    // Read again under the lock: another copy may have written a better best since start-up.
    // Without the lock the record is written as before.
    const bool locked = file_.lock();
    const recordformat::Fields record = stored();
    // A tie keeps the old record: against a stored 42, 41.8 wins and 42.0 does not.
    const bool beaten = unrounded < record.seconds;
    if (beaten) {
        file_.write(recordformat::encode(dateText, seconds));
        // The panel is not touched here; only the other branch shows a record.
        bestSeconds_ = seconds;
    } else {
        show(record);
    }
    if (locked) {
        file_.unlock();
    }
    return beaten;
}

void BestRecord::writeBestRecord(const std::string& dateText, std::int16_t seconds) {
    file_.reopenIfDeleted();
    file_.write(recordformat::encode(dateText, seconds));
}

void BestRecord::eraseBestRecord() {
    // The erased time still counts as a record, so the next best must be under 180 seconds.
    writeBestRecord(ErasedDateText, ErasedSeconds);
    bestSeconds_ = ErasedSeconds;
    view_.setJikanCaption(clockText(ErasedSeconds));
    view_.setNamaeText(ErasedDateText);
}

void BestRecord::closeRecordFile() {
    file_.close();
}
