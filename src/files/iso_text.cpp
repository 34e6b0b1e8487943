// Decimals and ISO dates, written and read.
#include "iso_text.h"

#include <algorithm>

namespace {

// Indexed from January = 0; February holds its ordinary 28 days, and days_in_month adds the leap
// day.
constexpr int DAYS_IN_MONTH[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int FEBRUARY = 1;
constexpr std::size_t ISO_DATE_LENGTH = 10;   // 1986-03-01

bool leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Holds only for n from 0 to 99; 7 gives "07".
std::string two_digits(int n) { return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)}; }

bool all_digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Checks neither the characters nor overflow: callers first pass the text through all_digits, and
// give it four digits at most.
int number_of(std::string_view digits) {
    int n = 0;
    for (char c : digits) n = n * 10 + (c - '0');
    return n;
}

}  // namespace

// The month counts from 0 and must lie in 0 to 11, since it indexes the table unchecked.
int days_in_month(int year, int month) {
    return DAYS_IN_MONTH[month] + (month == FEBRUARY && leap_year(year) ? 1 : 0);
}

std::string decimal_amount(int64_t cents) {
    // Negated as unsigned, because the lowest int64_t has no positive counterpart. -5 gives
    // magnitude 5 and so "-0.05".
    uint64_t magnitude = cents < 0 ? 0u - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    return (cents < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." + two_digits(static_cast<int>(magnitude % 100));
}

std::optional<int64_t> parse_decimal_amount(std::string_view text) {
    bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    std::size_t point = text.find('.');
    // Exactly two characters must follow the first point: in "12.34" the size 5 less the position
    // 2 is 3.
    if (point == std::string_view::npos || text.size() - point != 3) return std::nullopt;
    std::string_view whole = text.substr(0, point), cents = text.substr(point + 1);
    // Eighteen digits of whole units keep the cents within 64 bits.
    if (!all_digits(whole) || !all_digits(cents) || whole.size() > 18) return std::nullopt;
    int64_t value = 0;
    for (char c : whole) value = value * 10 + (c - '0');
    value = value * 100 + number_of(cents);
    // The sign goes on last, so "-0.05" keeps it although its whole part is zero.
    return negative ? -value : value;
}

std::string iso_date(EntryDate date) {
    int year = date.full_year();
    // The month is limited first, as the day's limit is looked up by it: day 31 of month 1 in 1986
    // comes out as 1986-02-28.
    int month = std::min(date.month(), 11);
    int day = std::clamp(date.day(), 1, days_in_month(year, month));
    return std::to_string(year) + "-" + two_digits(month + 1) + "-" + two_digits(day);
}

std::optional<EntryDate> parse_iso_date(std::string_view text) {
    // The length is tested first, so the fixed positions below exist.
    if (text.size() != ISO_DATE_LENGTH || text[4] != '-' || text[7] != '-') return std::nullopt;
    std::string_view y = text.substr(0, 4), m = text.substr(5, 2), d = text.substr(8, 2);
    if (!all_digits(y) || !all_digits(m) || !all_digits(d)) return std::nullopt;
    int year = number_of(y), month = number_of(m) - 1, day = number_of(d);
    // The month, now counted from 0, must pass here before days_in_month uses it as an index.
    if (year < DATE_FIRST_YEAR || year > DATE_LAST_YEAR || month < 0 || month > 11) return std::nullopt;
    if (day < 1 || day > days_in_month(year, month)) return std::nullopt;
    return make_entry_date(year, month, day);
}
