#include "records/StoredDate.h"

#include <gtest/gtest.h>

#include <string>

// The record's date as the panel shows it: Windows-932 read as such, and every byte or character
// that cannot be shown on one line as the geta mark, one mark for each.
TEST(StoredDate, ReadsWindows932AndMarksWhatCannotBeShown) {
    const struct {
        const char* name;
        std::string stored;
        const char* shown;
    } cases[] = {
        {"an ASCII date", "2026/11/03", "2026/11/03"},
        {"markup stays text", "<b>BOLD</b", "<b>BOLD</b"},
        {"kana in Shift_JIS", "\x82\xB7\x82\xA4\x82\xB6    ", "すうじ    "},
        {"half-width katakana", "\xBD\xB3\xBC\xDE", "ｽｳｼﾞ"},
        {"the yen sign byte is the backslash of the code page", "2026\\12", "2026\\12"},
        {"a kanji and a numeric sign of the code page", "\x93\xFA\x87\x40", "日①"},
        {"control bytes",
         "20\n6/\t2/\x7F"
         "2",
         "20〓6/〓2/〓2"},
        {"bytes the code page lacks", "2026/\x80\xA0\xFD  ", "2026/〓〓〓  "},
        {"a pair the code page lacks", "2026/\x82\x80/22", "2026/〓/22"},
        {"a lead byte before a byte that cannot follow it", "\x82/12", "〓/12"},
        {"the first half of a pair last", "2026/12/2\x82", "2026/12/2〓"},
        {"a C1 control through the code page", "\x80", "〓"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(storedDateText(c.stored), c.shown) << c.name;
    }
}
