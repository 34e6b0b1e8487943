// Bank amounts read into cents.
#include "money_text.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::size_t CENT_DIGITS = 2;
constexpr std::size_t GROUP_DIGITS = 3;
// Whole units kept below 10^15, so the cents stay far inside 64 bits.
constexpr std::size_t WHOLE_DIGITS_MOST = 15;
constexpr std::array<std::string_view, 3> CURRENCY_SIGNS = {"$", "\xE2\x82\xAC", "\xC2\xA3"};   // $ € £
constexpr std::string_view NO_BREAK_SPACE = "\xC2\xA0";

bool digit(char c) { return c >= '0' && c <= '9'; }

// starts_with and ends_with, their first byte looked at before any call: most
// amounts start and end with a digit.
bool begins(std::string_view s, std::string_view p) {
    return !s.empty() && s.front() == p.front() && s.starts_with(p);
}
bool finishes(std::string_view s, std::string_view p) { return !s.empty() && s.back() == p.back() && s.ends_with(p); }

std::string_view trimmed(std::string_view s) {
    for (bool changed = true; changed;) {
        changed = false;
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1), changed = true;
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1), changed = true;
        if (begins(s, NO_BREAK_SPACE)) s.remove_prefix(NO_BREAK_SPACE.size()), changed = true;
        if (finishes(s, NO_BREAK_SPACE)) s.remove_suffix(NO_BREAK_SPACE.size()), changed = true;
    }
    return s;
}

bool strip_currency(std::string_view& s) {
    for (std::string_view sign : CURRENCY_SIGNS) {
        if (begins(s, sign)) {
            s = trimmed(s.substr(sign.size()));
            return true;
        }
        if (finishes(s, sign)) {
            s = trimmed(s.substr(0, s.size() - sign.size()));
            return true;
        }
    }
    return false;
}

// Takes one sign off the front or the back; false when there was none.
bool strip_sign(std::string_view& s, bool& negative) {
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
        negative = true;
        s = trimmed(s.substr(1, s.size() - 2));
        return true;
    }
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s = trimmed(s.substr(1));
        return true;
    }
    if (!s.empty() && s.back() == '-') {
        negative = true;
        s = trimmed(s.substr(0, s.size() - 1));
        return true;
    }
    return false;
}

// The decimal mark one amount tells, or none.
std::optional<char> mark_told(std::string_view s) {
    std::size_t point = s.rfind('.'), comma = s.rfind(',');
    if (point != std::string_view::npos && comma != std::string_view::npos) return point > comma ? '.' : ',';
    std::size_t at = point != std::string_view::npos ? point : comma;
    if (at == std::string_view::npos) return std::nullopt;
    const char mark = s[at];
    if (std::count(s.begin(), s.end(), mark) > 1) return mark == '.' ? ',' : '.';
    std::size_t after = 0;
    while (at + 1 + after < s.size() && digit(s[at + 1 + after])) ++after;
    if (after == GROUP_DIGITS) return std::nullopt;
    return mark;
}

// Cents from digits and marks: the decimal mark (0 for none) and the grouping mark.
std::optional<int64_t> cents_of(std::string_view s, char decimal, char group) {
    std::size_t at_decimal = decimal ? s.find(decimal) : std::string_view::npos;
    std::string_view whole = s.substr(0, at_decimal);
    std::string_view fraction = at_decimal == std::string_view::npos ? std::string_view() : s.substr(at_decimal + 1);
    if (at_decimal != std::string_view::npos && fraction.empty()) return std::nullopt;
    if (whole.empty() && fraction.empty()) return std::nullopt;
    if (!std::all_of(fraction.begin(), fraction.end(), digit)) return std::nullopt;
    if (fraction.size() > CENT_DIGITS &&
        !std::all_of(fraction.begin() + CENT_DIGITS, fraction.end(), [](char c) { return c == '0'; }))
        return std::nullopt;
    // The whole part: digits, or groups of three after a first group of one to three.
    // More digits than a whole part holds fail as a stray mark does, so the count
    // stops at once.
    int64_t cents = 0;
    std::size_t digits = 0;
    std::size_t group_length = 0;
    bool grouped = false;
    for (char c : whole) {
        if (digit(c)) {
            if (++digits > WHOLE_DIGITS_MOST) return std::nullopt;
            cents = cents * 10 + (c - '0');
            ++group_length;
        } else if (group != 0 && c == group && group_length > 0 &&
                   (grouped ? group_length == GROUP_DIGITS : group_length <= GROUP_DIGITS)) {
            grouped = true;
            group_length = 0;
        } else {
            return std::nullopt;
        }
    }
    if (grouped && group_length != GROUP_DIGITS) return std::nullopt;
    for (std::size_t k = 0; k < CENT_DIGITS; ++k) cents = cents * 10 + (k < fraction.size() ? fraction[k] - '0' : 0);
    return cents;
}

void count_mark(std::string_view amount, int& points, int& commas) {
    std::optional<char> m = mark_told(amount);
    if (m == '.') ++points;
    if (m == ',') ++commas;
}

DecimalMark mark_of_counts(int points, int commas) {
    if (points == 0 && commas == 0) return DecimalMark::undecided;
    return commas > points ? DecimalMark::comma : DecimalMark::point;
}

}  // namespace

DecimalMark decimal_mark_of(std::span<const std::string> amounts) {
    int points = 0, commas = 0;
    for (const std::string& a : amounts) count_mark(a, points, commas);
    return mark_of_counts(points, commas);
}

DecimalMark decimal_mark_of(std::span<const std::string_view> amounts) {
    int points = 0, commas = 0;
    for (std::string_view a : amounts) count_mark(a, points, commas);
    return mark_of_counts(points, commas);
}

// The form most amounts take, a minus perhaps, whole digits, a point and two
// decimals, read at once; none for any other, which the rules read.
std::optional<int64_t> plain_point_amount(std::string_view s) {
    const bool negative = !s.empty() && s.front() == '-';
    if (negative) s.remove_prefix(1);
    if (s.size() < CENT_DIGITS + 2 || s.size() > WHOLE_DIGITS_MOST + CENT_DIGITS + 1) return std::nullopt;
    const std::size_t point = s.size() - CENT_DIGITS - 1;
    if (s[point] != '.') return std::nullopt;
    int64_t cents = 0;
    for (std::size_t k = 0; k < s.size(); ++k) {
        if (k == point) continue;
        if (!digit(s[k])) return std::nullopt;
        cents = cents * 10 + (s[k] - '0');
    }
    return negative ? -cents : cents;
}

void DecimalMarkCount::add(std::string_view amount) { count_mark(amount, points, commas); }

DecimalMark DecimalMarkCount::mark() const { return mark_of_counts(points, commas); }

std::optional<int64_t> parse_money(std::string_view text, DecimalMark mark) {
    // A point is the decimal mark of a plain amount unless the file's mark is the comma.
    if (mark != DecimalMark::comma)
        if (std::optional<int64_t> cents = plain_point_amount(text)) return cents;
    std::string_view s = trimmed(text);
    bool negative = false;
    // A sign and a currency sign, in either order, each at most once.
    bool signed_ = strip_sign(s, negative);
    if (strip_currency(s) && !signed_) signed_ = strip_sign(s, negative);
    if (s.empty() || s.front() == '-' || s.front() == '+' || s.back() == '-') return std::nullopt;
    char decimal = 0, group = 0;
    if (mark == DecimalMark::undecided) {
        std::optional<char> told = mark_told(s);
        decimal = told.value_or(0);
        group = decimal == '.' ? ',' : decimal == ',' ? '.' : 0;
        // Undecided, a single mark with three digits after it groups thousands.
        if (!told) group = s.find('.') != std::string_view::npos ? '.' : ',';
    } else {
        decimal = mark == DecimalMark::point ? '.' : ',';
        group = mark == DecimalMark::point ? ',' : '.';
    }
    std::optional<int64_t> cents = cents_of(s, decimal, group);
    if (!cents) return std::nullopt;
    return negative ? -*cents : *cents;
}

std::optional<int64_t> parse_ofx_amount(std::string_view text) {
    std::string_view s = trimmed(text);
    bool negative = !s.empty() && s.front() == '-';
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    const char decimal = s.find(',') != std::string_view::npos ? ',' : '.';
    if (s.empty() || !(digit(s.front()) || s.front() == decimal)) return std::nullopt;
    // No grouping mark: anything but digits and one decimal mark fails in cents_of.
    std::optional<int64_t> cents = cents_of(s, decimal, 0);
    if (!cents) return std::nullopt;
    return negative ? -*cents : *cents;
}

std::optional<Amount> entry_amount(int64_t cents) {
    if (cents < -static_cast<int64_t>(AMOUNT_MAX) || cents > AMOUNT_MAX) return std::nullopt;
    return static_cast<Amount>(cents);
}
