// Writes the Windows-932 code page as the program's table (records/Windows932.h), read from this
// system's own iconv CP932, so that the built program decodes exactly as that converter does
// without loading it, and the browser edition without carrying one.
// Usage: cp932gen FILE

#include "records/Windows932.h"

#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using windows932::IndexCount;
using windows932::Run;

// A run that counts up for fewer indices than this costs more as a run of its own than listed.
constexpr std::size_t MinCounted = 4;

// Ends the process with status 1, so callers need no path for carrying on after it.
[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "cp932gen: %s\n", why.c_str());
    std::exit(1);
}

// Two upper-case digits a byte, without separators: the bytes 0x81 0x40 read "8140" in a message.
std::string hex(const unsigned char* bytes, std::size_t size) {
    std::string text;
    char digits[4];
    for (std::size_t i = 0; i < size; ++i) {
        std::snprintf(digits, sizeof digits, "%02X", bytes[i]);
        text += digits;
    }
    return text;
}

// The code point the converter gives for exactly these bytes, 0 where it gives none.
char16_t decode(iconv_t decoder, const unsigned char* bytes, std::size_t size) {
    ::iconv(decoder, nullptr, nullptr, nullptr, nullptr);
    // iconv takes its input through a non-const pointer but does not write to the bytes.
    char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes));
    std::size_t inLeft = size;
    unsigned char decoded[16];
    char* out = reinterpret_cast<char*>(decoded);
    std::size_t outLeft = sizeof decoded;
    // An error here covers bytes the code page leaves undefined and a lead byte without its trail;
    // both count as no character rather than as a failure of the tool.
    if (::iconv(decoder, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) ||
        inLeft != 0) {
        return 0;
    }
    const std::size_t written = sizeof decoded - outLeft;
    // UTF-32LE puts the lowest byte first: 42 30 00 00 makes 0x3042.
    const char32_t code =
        decoded[0] | decoded[1] << 8 | decoded[2] << 16 | static_cast<char32_t>(decoded[3]) << 24;
    // The table holds one BMP code point for each index and keeps 0 for none.
    if (written != 4 || code == 0 || code > 0xFFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        fail("the converter gives " + hex(bytes, size) +
             " something other than one character of the Basic Multilingual Plane");
    }
    return static_cast<char16_t>(code);
}

// Asks the converter about each single byte from 0x80 up and each valid pair, placing the answers
// by the index functions of Windows932.h. Along the way it proves that those functions fill the
// table exactly, with no index used twice, out of range or left over.
std::vector<char16_t> readCodePage() {
    // Naming the byte order keeps iconv from writing a byte order mark, which would break decode's
    // check for exactly four bytes.
    const iconv_t decoder = ::iconv_open("UTF-32LE", "CP932");
    if (decoder == reinterpret_cast<iconv_t>(-1)) {
        fail("this system's iconv has no CP932 (glibc's gconv modules)");
    }
    std::vector<char16_t> table(IndexCount);
    // Kept apart from the table because 0 there is a valid entry, meaning no character, and cannot
    // show whether an index was visited.
    std::vector<bool> seen(IndexCount);
    const auto put = [&](std::size_t index, const unsigned char* bytes, std::size_t size) {
        if (index >= IndexCount || seen[index]) {
            fail("the table's layout gives " + hex(bytes, size) + " a place taken or outside it");
        }
        seen[index] = true;
        table[index] = decode(decoder, bytes, size);
    };
    for (unsigned c = 0x80; c <= 0xFF; ++c) {
        const unsigned char byte[] = {static_cast<unsigned char>(c)};
        put(windows932::singleIndex(byte[0]), byte, 1);
    }
    for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
        for (unsigned trail = 0; trail <= 0xFF; ++trail) {
            const unsigned char pair[] = {static_cast<unsigned char>(lead),
                                          static_cast<unsigned char>(trail)};
            if (windows932::isLead(pair[0]) && windows932::isTrail(pair[1])) {
                put(windows932::pairIndex(pair[0], pair[1]), pair, 2);
            }
        }
    }
    ::iconv_close(decoder);
    for (std::size_t i = 0; i < IndexCount; ++i) {
        if (!seen[i]) {
            fail("the table's layout leaves index " + std::to_string(i) + " empty");
        }
    }
    return table;
}

// A run's value has two meanings: the first code point of a counted run, or, for a listed run, the
// offset in listed of its first entry.
struct Packed {
    std::vector<Run> runs;
    std::vector<char16_t> listed;
};

// Cuts the table greedily into stretches. For 41 42 43 44 50 60 (hex), the first four become the
// counted run {0, 0x41, false}; 50 opens the listed run {4, 0, true} and 60 joins it, leaving 50
// 60 in listed.
Packed pack(const std::vector<char16_t>& table) {
    Packed packed;
    std::size_t at = 0;
    while (at < table.size()) {
        // How far the code points count up from here, or stay missing.
        std::size_t end = at + 1;
        // A stretch of zeros stays zero instead of counting up, so a counted run with value 0
        // means that all its indices are missing. The sum is an int, so 0xFFFF + 1 does not wrap
        // round to match a 0.
        while (end < table.size() &&
               (table[at] == 0 ? table[end] == 0 : table[end] == table[end - 1] + 1)) {
            ++end;
        }
        const auto start = static_cast<std::uint16_t>(at);
        if (end - at >= MinCounted) {
            packed.runs.push_back({start, table[at], false});
        } else {
            // Neighbouring short stretches share one listed run. Their indices are contiguous, so
            // an entry's place in listed is the run's value plus its distance from the run's
            // start.
            if (packed.runs.empty() || !packed.runs.back().listed) {
                // The offset is stored in 16 bits, so 0xFFFF is the last that fits. Only opening a
                // run stores one; extending a run does not.
                if (packed.listed.size() > 0xFFFF) {
                    fail("too many code points listed for a run to find them");
                }
                packed.runs.push_back(
                    {start, static_cast<std::uint16_t>(packed.listed.size()), true});
            }
            packed.listed.insert(packed.listed.end(), table.begin() + static_cast<long>(at),
                                 table.begin() + static_cast<long>(end));
        }
        at = end;
    }
    return packed;
}

std::string source(const Packed& packed) {
    std::ostringstream out;
    out << "// Made by tools/cp932gen from this system's iconv CP932.\n"
           "#include \"records/Windows932.h\"\n\n"
           "namespace windows932 {\n\n"
           "const Run Runs[] = {\n";
    for (const Run& run : packed.runs) {
        out << "    {" << run.start << ", " << run.value << ", " << (run.listed ? "true" : "false")
            << "},\n";
    }
    out << "};\nconst std::size_t RunCount = sizeof Runs / sizeof Runs[0];\n\n"
           "const char16_t Listed[] = {";
    for (std::size_t i = 0; i < packed.listed.size(); ++i) {
        // Widened to unsigned so that the stream prints a number, not a character.
        out << (i % 12 == 0 ? "\n    " : " ") << "0x" << std::hex << unsigned{packed.listed[i]}
            << std::dec << ",";
    }
    out << "\n};\n\n} // namespace windows932\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: cp932gen FILE\n");
        return 1;
    }
    // The whole text is built before the file is opened, so a failure while reading or packing
    // leaves an existing file untouched.
    const std::string text = source(pack(readCodePage()));
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    // Buffered output may fail only when it reaches the disk, hence the flush before success is
    // reported.
    if (!(file << text) || !file.flush()) {
        fail(std::string("cannot write ") + argv[1]);
    }
    return 0;
}
