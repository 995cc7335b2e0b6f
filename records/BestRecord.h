#pragma once

#include "records/RecordFile.h"
#include "records/RecordFormat.h"

#include <cstdint>
#include <string>
#include <system_error>

// The best time of a perfect game and its date, kept across runs in the record file: what is in
// force for this run, and what a new best or an erase writes.
class BestRecord {
public:
    static constexpr std::int16_t NoRecordSeconds = 3600;
    static constexpr std::int16_t ErasedSeconds = 180;
    static constexpr const char* ErasedDateText = " - - - - ";
    static constexpr const char* FileName = "73582.rnk";

    // The record file inside `folder`.
    static std::string recordPath(const std::string& folder);

    // Opens (creating when nothing is there) the record file in `folder`, holds it open and
    // takes its record. Only a regular file is used, never one reached through a symbolic link.
    // An error means it could not be opened for reading and writing; nothing was created then.
    std::error_code loadBestRecord(const std::string& folder);
    // Writes `seconds` dated `dateText` as the new best, unless the file holds a record better
    // than `unrounded` by now (another copy of the game wrote it): then that record becomes the
    // best instead, and false is returned. A failed write is not reported.
    bool writeNewBest(const std::string& dateText, std::int16_t seconds, float unrounded);
    // Writes record 1 at once. A failed write is not reported: the best in force stays.
    void writeBestRecord(const std::string& dateText, std::int16_t seconds);
    void eraseBestRecord();
    void closeRecordFile();

    std::int16_t bestSeconds() const { return bestSeconds_; }
    void setBestSeconds(std::int16_t seconds) { bestSeconds_ = seconds; }
    // The date of the best in force, UTF-8: the file's date field read in its code page, or the
    // whole date this run wrote, of which the file keeps only the first ten characters.
    const std::string& dateText() const { return dateText_; }
    const std::string& path() const { return path_; }

private:
    // The record as it counts: no time stored is an hour, an erased time has the erased date.
    recordformat::Fields stored() const;
    void take(const recordformat::Fields& record);

    RecordFile file_;
    std::string path_;
    std::int16_t bestSeconds_ = NoRecordSeconds;
    std::string dateText_;
};
