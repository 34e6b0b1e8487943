// The text forms of amounts and dates shared by both programs.
#include "text.h"

#include "files/amount.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

const char* const MONTH_NAMES[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

namespace {

// The text of any cents value of an amount or its negation, worked out in 64 bits.
std::string cents_string(int64_t value) {
    bool negative = value < 0;
    uint64_t cents = negative ? static_cast<uint64_t>(-value) : static_cast<uint64_t>(value);
    std::string units = cents >= 100 ? std::to_string(cents / 100) : "";  // no digit before the point below one unit
    unsigned rest = static_cast<unsigned>(cents % 100);
    char decimals[4] = {'.', static_cast<char>('0' + rest / 10), static_cast<char>('0' + rest % 10), 0};
    std::string text = (negative ? "-" : "") + units + decimals;
    return text.size() < 8 ? std::string(8 - text.size(), ' ') + text : text;
}

}  // namespace

std::string amount_string(int32_t amount) {
    return cents_string(amount);
}

std::string negated_amount_string(int32_t amount) {
    return cents_string(-static_cast<int64_t>(amount));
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
    // Beyond the range the value only needs to stay beyond it, so it stops growing there.
    constexpr int64_t BEYOND = static_cast<int64_t>(AMOUNT_MAX) + 2;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] == '.') continue;
        value = std::clamp<int64_t>(value * 10 + (text[i] - '0'), -BEYOND, BEYOND);
    }
    return std::clamp<int64_t>(negative ? -value : value, AMOUNT_MIN, AMOUNT_MAX);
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
