// Text forms of an export, shared by the CSV and the journal.
#include "export_text.h"

#include "console/cp437.h"

#include <algorithm>

namespace {

constexpr int DAYS_IN_MONTH[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int FEBRUARY = 1;

bool leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month counts from 0 (1 is February) and indexes the table, so it must already lie in 0 to
// 11; February 2000 gives 28 + 1 = 29.
int days_in_month(int year, int month) {
    return DAYS_IN_MONTH[month] + (month == FEBRUARY && leap_year(year) ? 1 : 0);
}

std::string two_digits(int n) { return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)}; }

}  // namespace

std::string utf8_of_cp437(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    // The cast matters because a char above 127 may be negative.
    for (char c : bytes) append_utf8(out, cp437_to_unicode(static_cast<uint8_t>(c)));
    return out;
}

std::string decimal_amount(int64_t cents) {
    // Negated as unsigned, so that even the lowest int64_t has a magnitude. The sign is written
    // apart because the whole part would lose it: -5 gives 5 / 100 = 0 and 5 % 100 = 5, hence
    // "-0.05".
    uint64_t magnitude = cents < 0 ? 0u - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    return (cents < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." + two_digits(static_cast<int>(magnitude % 100));
}

std::string iso_date(EntryDate date) {
    int year = date.full_year();
    // Limited first, because days_in_month indexes its table with it.
    int month = std::min(date.month(), 11);
    int day = std::clamp(date.day(), 1, days_in_month(year, month));
    return std::to_string(year) + "-" + two_digits(month + 1) + "-" + two_digits(day);
}

std::string export_category_name(const CategoryTable& categories, int number) {
    if (number == 0) return {};
    std::string_view name = category_name(categories, number);
    // Slots past the count in use are empty, as the loader leaves them.
    if (number >= categories.category_count || name.empty()) return "CATEGORY " + std::to_string(number);
    return utf8_of_cp437(name);
}
