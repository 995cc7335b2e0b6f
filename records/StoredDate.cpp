#include "records/StoredDate.h"

#include <iconv.h>

#include <cstddef>

namespace {

const std::string geta = "\xE3\x80\x93";

bool leadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
bool trailByte(unsigned char c) {
    return c >= 0x40 && c <= 0xFC && c != 0x7F;
}

// One decoded character, the geta mark in place of a control character (C0, DEL and C1).
void append(std::string& out, const char* utf8, std::size_t size) {
    const auto first = static_cast<unsigned char>(utf8[0]);
    const bool c0 = size == 1 && (first < 0x20 || first == 0x7F);
    const bool c1 = size == 2 && first == 0xC2 && static_cast<unsigned char>(utf8[1]) < 0xA0;
    out += c0 || c1 ? geta : std::string(utf8, size);
}

std::size_t utf8Length(unsigned char first) {
    return first < 0x80 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
}

} // namespace

std::string storedDateText(const std::string& bytes) {
    std::string out;
    // Opened at the first byte outside ASCII: a date of digits and slashes, as every record
    // has, then costs no converter loaded at start-up.
    const auto none = reinterpret_cast<iconv_t>(-1);
    iconv_t decoder = none;
    bool opened = false;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[at]);
        if (c < 0x80) {
            append(out, &bytes[at], 1);
            ++at;
            continue;
        }
        if (!opened) {
            decoder = ::iconv_open("UTF-8", "CP932");
            opened = true;
        }
        const bool pair = leadByte(c) && at + 1 < bytes.size() &&
                          trailByte(static_cast<unsigned char>(bytes[at + 1]));
        const std::size_t width = pair ? 2 : 1;
        char decoded[8];
        char* in = const_cast<char*>(&bytes[at]);
        std::size_t inLeft = width;
        char* result = decoded;
        std::size_t outLeft = sizeof decoded;
        // The field is tiny, so each character is decoded on its own: a byte or pair that fails
        // then costs exactly one mark.
        if (decoder != none &&
            ::iconv(decoder, &in, &inLeft, &result, &outLeft) != static_cast<std::size_t>(-1) &&
            inLeft == 0) {
            for (const char* p = decoded; p < result;) {
                const std::size_t size = utf8Length(static_cast<unsigned char>(*p));
                append(out, p, size);
                p += size;
            }
        } else {
            out += geta;
        }
        if (decoder != none) {
            ::iconv(decoder, nullptr, nullptr, nullptr, nullptr);
        }
        at += width;
    }
    if (decoder != none) {
        ::iconv_close(decoder);
    }
    return out;
}
