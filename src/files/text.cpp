// The text forms of amounts and dates shared by both programs.
#include "text.h"

#include <cstdio>
#include <cstring>

const char* const MONTH_NAMES[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

std::string amount_string(int32_t amount) {
    bool negative = amount < 0;
    // Cents without sign, 64-bit so that the smallest amount negates.
    uint64_t cents = negative ? static_cast<uint64_t>(-static_cast<int64_t>(amount)) : static_cast<uint64_t>(amount);
    std::string units = cents >= 100 ? std::to_string(cents / 100) : "";  // no digit before the point below one unit
    unsigned rest = static_cast<unsigned>(cents % 100);
    char decimals[4] = {'.', static_cast<char>('0' + rest / 10), static_cast<char>('0' + rest % 10), 0};
    std::string text = (negative ? "-" : "") + units + decimals;
    return text.size() < 8 ? std::string(8 - text.size(), ' ') + text : text;
}

void amount_to_text(int32_t amount, char* buffer) {
    std::string text = amount_string(amount);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
}

int32_t amount_from_text(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;
    uint32_t value = 0;  // unsigned, so an overlong text wraps instead of overflowing
    for (; i < text.size(); ++i) {
        if (text[i] == '.') continue;
        value = value * 10 + static_cast<uint32_t>(text[i] - '0');
    }
    return static_cast<int32_t>(negative ? 0u - value : value);
}

std::string date_text(uint16_t date) {
    unsigned month = (date / 32) % 16;
    unsigned day = date % 32;
    char text[16];
    std::snprintf(text, sizeof text, "%s %2u", month < 12 ? MONTH_NAMES[month] : "???", day);
    return text;
}

int month_from_prefix(std::string_view prefix) {
    if (prefix.size() > 3) return -1;
    for (int m = 0; m < 12; ++m)
        if (std::string_view(MONTH_NAMES[m]).substr(0, prefix.size()) == prefix) return m;
    return -1;
}
