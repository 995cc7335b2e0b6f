#include "records/StoredDate.h"

#include "records/Windows932.h"

#include <cstddef>

namespace {

// One character in UTF-8, the geta mark in place of a control character (C0, DEL and C1) and of
// one the code page lacks, which the table gives as 0.
void append(std::string& out, char16_t code) {
    if (code < 0x20 || (code >= 0x7F && code < 0xA0)) {
        out += "\xE3\x80\x93";
    } else if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

std::string storedDateText(const std::string& bytes) {
    std::string out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[at]);
        if (c < 0x80) {
            append(out, c);
            ++at;
        } else if (windows932::isLead(c) && at + 1 < bytes.size() &&
                   windows932::isTrail(static_cast<unsigned char>(bytes[at + 1]))) {
            append(out, windows932::codePoint(
                            windows932::pairIndex(c, static_cast<unsigned char>(bytes[at + 1]))));
            at += 2;
        } else {
            append(out, windows932::codePoint(windows932::singleIndex(c)));
            ++at;
        }
    }
    return out;
}
