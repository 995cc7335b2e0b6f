/*
 * Pins the byte layout of a record from both sides: encode must give ten bytes of date and two of
 * seconds, and decode must take them apart again. Decoding is no exact inverse, since padding
 * spaces stay in the date.
 */
#include "records/RecordFormat.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

// The twelve bytes a record is written as, spelled out byte by byte.
TEST(RecordFormat, EncodesTheDateFieldAndLittleEndianSeconds) {
    const struct {
        const char* name;
        std::string date;
        std::int16_t seconds;
        // The literals with NUL bytes need their s suffix: without it the std::string would end at
        // the first one. 3599 is 0x0E0F, so 0F is written before 0E.
        std::string bytes;
    } cases[] = {
        {"ten characters", "2026/12/22", 45, "2026/12/22\x2D\x00"s},
        {"shorter, padded with spaces", " - - - - ", 180, " - - - -  \xB4\x00"s},
        {"longer, cut to ten", "Tuesday, 22 December", 3599, "Tuesday, 2\x0F\x0E"s},
        {"outside ASCII, one '?' a character", "2026年12月", 300, "2026?12?  \x2C\x01"s},
        {"empty", "", 0, "          \x00\x00"s},
        {"negative", "x", -2, "x         \xFE\xFF"s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(recordformat::encode(c.date, c.seconds), c.bytes) << c.name;
    }
}

// Eleven bytes already count as no record, giving zero seconds and an empty date. The bytes 00 80
// read as 0x8000, which is -32768 in sixteen signed bits.
TEST(RecordFormat, DecodesWholeRecordsAndTakesAnythingElseForZero) {
    const struct {
        const char* name;
        std::string bytes;
        std::int16_t seconds;
        std::string date;
    } cases[] = {
        {"a record", "2026/11/03\x5F\x00"s, 95, "2026/11/03"},
        {"trailing spaces kept", "11/3      \x10\x0E"s, 3600, "11/3      "},
        {"the date ends at a NUL byte", "2026\x00/11/0\x5F\x00"s, 95, "2026"},
        {"the high byte counts, signed", "2026/11/03\x00\x80"s, -32768, "2026/11/03"},
        {"Shift_JIS bytes as they stand", "\x82\xB7\x82\xA4      \x01\x00"s, 1,
         "\x82\xB7\x82\xA4      "},
        {"short", "2026/11/03\x5F"s, 0, ""},
        {"empty", "", 0, ""},
    };
    for (const auto& c : cases) {
        const recordformat::Fields fields = recordformat::decode(c.bytes);
        EXPECT_EQ(fields.seconds, c.seconds) << c.name;
        EXPECT_EQ(fields.date, c.date) << c.name;
    }
}
