/*
 * Packs the best record into its fixed twelve bytes and unpacks it again, without reporting
 * errors.
 */
#include "records/RecordFormat.h"

#include <cstring>

namespace recordformat {

std::string dateField(const std::string& text) {
    std::string field;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            field += c;
        } else if (byte >= 0xC0) {
            field += '?';
        }
    }
    field.resize(DateSize, ' ');
    return field;
}

std::string encode(const std::string& dateText, std::int16_t seconds) {
    std::string record = dateField(dateText);
    // Unsigned bits make the shift well defined for negative seconds; 300 is stored as 0x2C, 0x01.
    const auto bits = static_cast<std::uint16_t>(seconds);
    record += static_cast<char>(bits & 0xFF);
    record += static_cast<char>(bits >> 8);
    return record;
}

Fields decode(const std::string& bytes) {
    const std::string record = bytes.size() == RecordSize ? bytes : std::string(RecordSize, '\0');
    const auto low = static_cast<unsigned char>(record[DateSize]);
    const auto high = static_cast<unsigned char>(record[DateSize + 1]);
    Fields fields{static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8)),
                  record.substr(0, DateSize)};
    // Cuts the date at its first NUL.
    fields.date.resize(std::strlen(fields.date.c_str()));
    return fields;
}

} // namespace recordformat
