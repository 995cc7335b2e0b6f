#pragma once

#include <cstdint>
#include <string>

// The best record as it lies in its file: twelve bytes, no header. Ten bytes of date text in a
// single-byte code page, space-padded, then the seconds as signed 16-bit little-endian.
namespace recordformat {

constexpr int RecordSize = 12;
constexpr int DateSize = 10;

struct Fields {
    std::int16_t seconds;
    // The stored date bytes up to the first NUL byte, trailing spaces included.
    std::string date;
};

// The ten-byte date field for `text` (UTF-8): ASCII as it stands, each other character as '?',
// cut or padded with spaces.
std::string dateField(const std::string& text);
// The twelve bytes of a record.
std::string encode(const std::string& dateText, std::int16_t seconds);
// The fields of a record; bytes that are not a whole record count as all zero bytes.
Fields decode(const std::string& bytes);

} // namespace recordformat
