#include "records/StoredDate.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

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

namespace {

// The field read straight through glibc's converter, the program's reading before it carried the
// code page itself: a byte from 0x81-0x9F or 0xE0-0xFC and a byte from 0x40-0xFC but 0x7F are
// one character, any other byte is one, each decoded on its own, and what fails or is a control
// character is one geta mark.
std::string throughIconv(iconv_t decoder, const std::string& bytes) {
    const std::string geta = "\xE3\x80\x93";
    std::string out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[at]);
        const auto next = at + 1 < bytes.size() ? static_cast<unsigned char>(bytes[at + 1]) : 0;
        const bool pair = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) &&
                          at + 1 < bytes.size() && next >= 0x40 && next <= 0xFC && next != 0x7F;
        const std::size_t width = pair ? 2 : 1;
        std::string decoded;
        if (c < 0x80) {
            decoded = bytes.substr(at, 1);
        } else {
            ::iconv(decoder, nullptr, nullptr, nullptr, nullptr);
            char* in = const_cast<char*>(&bytes[at]);
            std::size_t inLeft = width;
            char buffer[8];
            char* result = buffer;
            std::size_t outLeft = sizeof buffer;
            if (::iconv(decoder, &in, &inLeft, &result, &outLeft) != static_cast<std::size_t>(-1) &&
                inLeft == 0) {
                decoded.assign(buffer, result);
            }
        }
        const auto first = decoded.empty() ? 0 : static_cast<unsigned char>(decoded[0]);
        const bool control =
            (decoded.size() == 1 && (first < 0x20 || first == 0x7F)) ||
            (decoded.size() == 2 && first == 0xC2 && static_cast<unsigned char>(decoded[1]) < 0xA0);
        out += decoded.empty() || control ? geta : decoded;
        at += width;
    }
    return out;
}

std::string hex(const std::string& bytes) {
    std::string text;
    char digits[4];
    for (const char b : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(b));
        text += digits;
    }
    return text;
}

} // namespace

// Every byte alone and every two bytes, each as glibc's CP932 reads them: the program's table,
// made from that converter at build time, must have lost or moved nothing.
TEST(StoredDate, ShowsEveryByteAndPairAsTheSystemsConverterReadsThem) {
    const iconv_t decoder = ::iconv_open("UTF-8", "CP932");
    ASSERT_NE(decoder, reinterpret_cast<iconv_t>(-1)) << "this system's iconv has no CP932";
    std::vector<std::string> differing;
    const auto compare = [&](const std::string& bytes) {
        const std::string shown = storedDateText(bytes);
        const std::string expected = throughIconv(decoder, bytes);
        if (shown != expected) {
            differing.push_back(hex(bytes) + ": " + hex(shown) + " for " + hex(expected));
        }
    };
    for (int first = 0; first <= 0xFF; ++first) {
        compare(std::string(1, static_cast<char>(first)));
        for (int second = 0; second <= 0xFF; ++second) {
            compare({static_cast<char>(first), static_cast<char>(second)});
        }
    }
    ::iconv_close(decoder);
    EXPECT_EQ(differing.size(), 0u);
    for (std::size_t i = 0; i < differing.size() && i < 10; ++i) {
        ADD_FAILURE() << differing[i];
    }
}
