#include "records/BestRecord.h"

#include <array>
#include <cerrno>
#include <cstring>

#include "quiz/ClockText.h"

namespace {

std::error_code lastError() {
    return {errno == 0 ? EIO : errno, std::generic_category()};
}

// Single-byte text of exactly ten bytes: a character outside ASCII becomes '?', the rest is cut
// or padded with spaces.
std::string dateField(const std::string& text) {
    std::string field;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            field += c;
        } else if (byte >= 0xC0) {
            field += '?';
        }
    }
    field.resize(BestRecord::DateSize, ' ');
    return field;
}

} // namespace

BestRecord::BestRecord(RecordView& view) : view_(view) {}

std::string BestRecord::recordPath(const std::string& folder) {
    if (folder.empty() || folder.back() == '/') {
        return folder + FileName;
    }
    return folder + '/' + FileName;
}

std::error_code BestRecord::open() {
    constexpr auto mode = std::ios::in | std::ios::out | std::ios::binary;
    // Unbuffered: every write goes straight to the operating system, so a kill right after a new
    // best keeps it, and a failed write leaves nothing behind to land later at another offset.
    file_.rdbuf()->pubsetbuf(nullptr, 0);
    errno = 0;
    file_.open(path_, mode);
    if (file_.is_open()) {
        return {};
    }
    if (errno != ENOENT) {
        return lastError();
    }
    errno = 0;
    if (!std::ofstream(path_, std::ios::out | std::ios::binary)) {
        return lastError();
    }
    errno = 0;
    file_.open(path_, mode);
    return file_.is_open() ? std::error_code{} : lastError();
}

std::error_code BestRecord::loadBestRecord(const std::string& folder) {
    path_ = recordPath(folder);
    if (const std::error_code error = open()) {
        return error;
    }
    // A record that cannot be read whole counts as all zero bytes.
    std::array<char, RecordSize> record{};
    file_.seekg(0);
    if (!file_.read(record.data(), RecordSize)) {
        record.fill(0);
    }
    file_.clear();

    const auto low = static_cast<unsigned char>(record[DateSize]);
    const auto high = static_cast<unsigned char>(record[DateSize + 1]);
    bestSeconds_ = static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8));
    std::string date(record.data(), DateSize);
    date.resize(std::strlen(date.c_str()));
    if (bestSeconds_ == 0) {
        bestSeconds_ = NoRecordSeconds;
    }
    view_.setJikanCaption(clockText(bestSeconds_));
    if (bestSeconds_ == ErasedSeconds) {
        date = dateField(ErasedDateText);
    }
    view_.setNamaeBytes(date);
    return {};
}

void BestRecord::writeBestRecord(const std::string& dateText, std::int16_t seconds) {
    std::string record = dateField(dateText);
    const auto bits = static_cast<std::uint16_t>(seconds);
    record += static_cast<char>(bits & 0xFF);
    record += static_cast<char>(bits >> 8);
    file_.clear();
    file_.seekp(0);
    file_.write(record.data(), RecordSize);
    file_.clear();
}

void BestRecord::eraseBestRecord() {
    writeBestRecord(ErasedDateText, ErasedSeconds);
    bestSeconds_ = ErasedSeconds;
    view_.setJikanCaption(clockText(ErasedSeconds));
    view_.setNamaeText(ErasedDateText);
}

void BestRecord::closeRecordFile() {
    file_.close();
}
