#pragma once

#include "records/RecordView.h"

#include <cstdint>
#include <string>
#include <system_error>

// Why a record file was refused although the system opened it: the reasons beyond errno.
enum class RecordError { Link = 1, NotRegularFile };
const std::error_category& recordErrorCategory();
std::error_code make_error_code(RecordError error);
template <> struct std::is_error_code_enum<RecordError> : std::true_type {};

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
    ~BestRecord();
    BestRecord(const BestRecord&) = delete;
    BestRecord& operator=(const BestRecord&) = delete;

    // The record file inside `folder`.
    static std::string recordPath(const std::string& folder);

    // Opens (creating when nothing is there) the record file in `folder`, holds it open and
    // shows the record. Only a regular file is used, never one reached through a symbolic link.
    // An error means it could not be opened for reading and writing; nothing was created then.
    std::error_code loadBestRecord(const std::string& folder);
    // Writes `seconds` dated `dateText` as the new best, unless the file holds a record better
    // than `unrounded` by now (another copy of the game wrote it): then that record becomes the
    // best and is shown instead, and false is returned. A failed write is not reported.
    bool writeNewBest(const std::string& dateText, std::int16_t seconds, float unrounded);
    // Writes record 1 at once. A failed write is not reported: the shown values stay.
    void writeBestRecord(const std::string& dateText, std::int16_t seconds);
    void eraseBestRecord();
    void closeRecordFile();

    std::int16_t bestSeconds() const { return bestSeconds_; }
    void setBestSeconds(std::int16_t seconds) { bestSeconds_ = seconds; }
    const std::string& path() const { return path_; }

private:
    struct Stored {
        std::int16_t seconds;
        std::string date;
    };

    std::error_code open();
    Stored read() const;
    void show(const Stored& stored);
    void reopenIfDeleted();
    bool lock();
    void unlock();
    void write(const std::string& dateText, std::int16_t seconds);

    RecordView& view_;
    int fd_ = -1;
    std::string path_;
    std::int16_t bestSeconds_ = NoRecordSeconds;
};
