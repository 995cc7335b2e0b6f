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

} // namespace

void setStoredRecord(const std::string& bytes) {
    stored = bytes;
}

RecordFile::~RecordFile() = default;

std::error_code RecordFile::open(const std::string& path) {
    path_ = path;
    return {};
}

std::string RecordFile::read(int size) const {
    return stored.substr(0, static_cast<std::size_t>(size));
}

void RecordFile::write(const std::string& bytes) {
    stored = bytes;
    pageRecordWrite(bytes.data(), bytes.size(), locked ? 1 : 0);
}

bool RecordFile::lock() {
    locked = true;
    return true;
}

void RecordFile::unlock() {
    locked = false;
}

void RecordFile::reopenIfDeleted() {}

void RecordFile::close() {}
