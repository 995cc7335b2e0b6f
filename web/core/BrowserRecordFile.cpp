// The record file of the browser edition: the page's storage holds the bytes, so the rules of the
// record (what counts as no record, the erased record, a better best kept under the lock) stay
// those of BestRecord, and only where the bytes go differs.
#include "records/RecordFile.h"
#include "web/core/Imports.h"
#include "web/core/StoredRecord.h"

namespace {

std::string stored;
// A write under the lock is a new best, which the page keeps only where it is still the better;
// a write without it is an erase, which stands.
bool locked = false;
float unrounded = 0;

} // namespace

void setStoredRecord(const std::string& bytes) {
    stored = bytes;
}

void setUnroundedBest(float seconds) {
    unrounded = seconds;
}

RecordFile::~RecordFile() = default;

std::error_code RecordFile::open(const std::string& path) {
    path_ = path;
    return {};
}

std::string RecordFile::read(off_t at, off_t limit) const {
    if (at < 0 || limit <= 0 || static_cast<std::size_t>(at) >= stored.size()) {
        return {};
    }
    return stored.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(limit));
}

void RecordFile::write(const std::string& bytes) {
    stored = bytes;
    pageRecordWrite(bytes.data(), bytes.size(), locked ? 1 : 0, unrounded);
}

bool RecordFile::lock(const Pause&) {
    locked = true;
    return true;
}

void RecordFile::unlock() {
    locked = false;
}

void RecordFile::reopenIfDeleted() {}

void RecordFile::close() {}
