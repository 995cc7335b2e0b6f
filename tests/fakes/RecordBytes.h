#pragma once

#include <cstdint>
#include <string>

// The 12 bytes of a best record as a test writes or expects them: ten bytes of date, then the
// seconds as signed 16-bit little-endian.
namespace recordbytes {

inline std::string record(const std::string& date10, int seconds) {
    return date10 + static_cast<char>(seconds & 0xFF) + static_cast<char>((seconds >> 8) & 0xFF);
}

// The seconds field of a record of 12 bytes or more.
inline int seconds(const std::string& bytes) {
    return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[10]) |
                                     static_cast<unsigned char>(bytes[11]) << 8);
}

// What an erase leaves, written out byte by byte rather than built the way the program does.
inline const std::string erased{"\x20\x2D\x20\x2D\x20\x2D\x20\x2D\x20\x20\xB4\x00", 12};

} // namespace recordbytes
