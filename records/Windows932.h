#pragma once

#include <cstddef>
#include <cstdint>

// The Windows-932 code page (Shift_JIS with Microsoft's extensions) as a table: every byte
// 0x80-0xFF alone and every lead byte with a trail byte, each at an index of its own. The table
// is made at build time by tools/cp932gen from the build system's own iconv, so the program
// carries the code page itself and every front end decodes the same way.
namespace windows932 {

// A lead byte followed by a trail byte is one character; any other byte outside ASCII is one.
constexpr bool isLead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
constexpr bool isTrail(unsigned char c) {
    return c >= 0x40 && c <= 0xFC && c != 0x7F;
}

constexpr std::size_t SingleCount = 0x80;
constexpr std::size_t TrailCount = (0xFC - 0x40 + 1) - 1; // less 0x7F
constexpr std::size_t LeadCount = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);
constexpr std::size_t IndexCount = SingleCount + LeadCount * TrailCount;
static_assert(IndexCount <= 0xFFFF, "a run's start is 16 bits");

constexpr std::size_t singleIndex(unsigned char byte) {
    return byte - 0x80u;
}
// Rows of trail bytes, one for each lead byte, with no room for the bytes that cannot stand
// there (0x7F, and 0xA0-0xDF as a lead).
constexpr std::size_t pairIndex(unsigned char lead, unsigned char trail) {
    const std::size_t row = lead <= 0x9F ? lead - 0x81u : lead - 0xE0u + (0x9F - 0x81 + 1);
    const std::size_t column = trail < 0x7F ? trail - 0x40u : trail - 0x41u;
    return SingleCount + row * TrailCount + column;
}

// The table as runs over the indices, each from its start to the next run's start. Most of the
// code page counts up in step with Unicode (the kana, the forms, the user-defined area), so such
// a run keeps only its first code point; the kanji, in reading order rather than Unicode's, are
// listed one by one.
struct Run {
    std::uint16_t start;
    // Counted: the code point at start, 0 for a run the code page lacks. Listed: where the run's
    // code points begin in Listed.
    std::uint16_t value;
    bool listed;
};

// Made by the generator.
extern const Run Runs[];
extern const std::size_t RunCount;
extern const char16_t Listed[];

// The code point at an index below IndexCount, 0 where the code page has none.
char16_t codePoint(std::size_t index);

} // namespace windows932
