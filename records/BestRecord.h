#pragma once

#include "records/RecordView.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <system_error>

// The best time of a perfect game and its date, kept across runs as one 12-byte record: ten
// bytes of date text, space-padded, then the seconds as signed 16-bit little-endian.
class BestRecord {
public:
    static constexpr std::int16_t NoRecordSeconds = 3600;
    static constexpr std::int16_t ErasedSeconds = 180;
    static constexpr const char* ErasedDateText = " - - - - ";
    static constexpr const char* FileName = "73582.rnk";
    static constexpr int RecordSize = 12;
    static constexpr int DateSize = 10;

    explicit BestRecord(RecordView& view);

    // The record file inside `folder`.
    static std::string recordPath(const std::string& folder);

    // Opens (creating when missing) the record file in `folder`, holds it open and shows the
    // record. An error means the file could not be opened for reading and writing; nothing was
    // created then.
    std::error_code loadBestRecord(const std::string& folder);
    // Writes record 1 at once. A failed write is not reported: the shown values stay.
    void writeBestRecord(const std::string& dateText, std::int16_t seconds);
    void eraseBestRecord();
    void closeRecordFile();

    std::int16_t bestSeconds() const { return bestSeconds_; }
    void setBestSeconds(std::int16_t seconds) { bestSeconds_ = seconds; }
    const std::string& path() const { return path_; }

private:
    std::error_code open();

    RecordView& view_;
    std::fstream file_;
    std::string path_;
    std::int16_t bestSeconds_ = NoRecordSeconds;
};
