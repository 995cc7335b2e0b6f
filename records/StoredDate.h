#pragma once

#include <string>

// The record's date field as it is shown, in UTF-8: its bytes read in Windows-932 (Shift_JIS),
// the code page of the systems the record file comes from, so that a record written there shows
// the same here. A control character would break the one line of the label or vanish, and a byte
// or pair the code page lacks has no character at all: each shows as the geta mark (〓), the
// customary stand-in for a character that cannot be shown, which the kana fonts draw at their
// height. Nothing in the field is ever interpreted.
std::string storedDateText(const std::string& bytes);
