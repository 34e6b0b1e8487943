// Numeric and OFX dates read, the date order decided, days counted.
#include "bank_dates.h"

#include <algorithm>

namespace {

// Indexed from 0 for January, which is why FEBRUARY is 1. The dates as read count months from 1,
// and calendar_date takes the 1 off.
constexpr int DAYS_IN_MONTH[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int FEBRUARY = 1;
// A two-digit year from this on is in the 1900s, below it in the 2000s.
constexpr int TWO_DIGIT_YEAR_PIVOT = 80;
constexpr int FULL_YEAR_DIGITS = 4;
constexpr std::size_t OFX_DATE_DIGITS = 8;
// More digits than a part of a date has: a longer run is no date.
constexpr int PART_DIGITS_MOST = 4;

// By the Gregorian rule 2000 is a leap year and 1900 isn't.
bool leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 0 to 11, as it indexes the table unchecked; calendar_date tests it first.
int days_in_month(int year, int month) {
    return DAYS_IN_MONTH[month] + (month == FEBRUARY && leap_year(year) ? 1 : 0);
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// The result is a view into the caller's text, so it lasts no longer than that text. A carriage
// return is dropped at the end only.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Reads a run of digits at `at` (at most PART_DIGITS_MOST); 0 digits when there is none.
int read_number(std::string_view s, std::size_t& at, int& digits) {
    int value = 0;
    digits = 0;
    while (at < s.size() && digit(s[at])) {
        // A fifth digit stops the read with `digits` at 5 and `at` still on that digit. date_parts
        // then finds neither a separator nor a time there, or too many middle digits, and refuses
        // the text.
        if (++digits > PART_DIGITS_MOST) return 0;
        value = value * 10 + (s[at++] - '0');
    }
    return value;
}

void skip_blanks(std::string_view s, std::size_t& at) {
    while (at < s.size() && s[at] == ' ') ++at;
}

bool separator(char c) { return c == '/' || c == '-' || c == '.' || c == '\''; }

// What may follow a date: nothing, or a time after a blank or a 'T'.
bool time_or_nothing(std::string_view rest) {
    if (rest.empty()) return true;
    if (rest.front() != ' ' && rest.front() != 'T') return false;
    rest = trimmed(rest.substr(1));
    // The time itself isn't read: a digit first and a colon somewhere are enough. " 12:30" passes
    // and " 1230" doesn't.
    return rest.empty() || (digit(rest.front()) && rest.find(':') != std::string_view::npos);
}

// Takes the month from 1 and hands it on from 0. The month's range is tested before days_in_month
// uses it, and a day the month lacks, such as 30 February, gives none.
std::optional<EntryDate> calendar_date(int year, int month, int day) {
    if (year < DATE_FIRST_YEAR || year > DATE_LAST_YEAR || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > days_in_month(year, month - 1)) return std::nullopt;
    return make_entry_date(year, month - 1, day);
}

// An apostrophe puts a short year in the 2000s whatever the pivot says: plain 85 is 1985, but '85
// is 2085, which calendar_date may still refuse. Three digits are no year.
std::optional<int> full_year(int year, int digits, bool apostrophe) {
    if (digits == FULL_YEAR_DIGITS) return year;
    if (digits > 2) return std::nullopt;
    if (apostrophe) return 2000 + year;
    return year >= TWO_DIGIT_YEAR_PIVOT ? 1900 + year : 2000 + year;
}

// The two forms most files write, YYYY-MM-DD and MM/DD/YYYY, read at once; none for
// any other, which the rules read.
std::optional<DateParts> common_date_parts(std::string_view text) {
    constexpr std::size_t LENGTH = 10;
    // The text isn't trimmed here, so one blank around the date sends it to the slower rules. The
    // fixed positions read below need exactly this length.
    if (text.size() != LENGTH) return std::nullopt;
    const auto digits = [&](std::size_t from, std::size_t n, int& value) {
        value = 0;
        for (std::size_t k = from; k < from + n; ++k) {
            if (!digit(text[k])) return false;
            value = value * 10 + (text[k] - '0');
        }
        return true;
    };
    DateParts p;
    if (text[4] == '-' && text[7] == '-') {
        if (!digits(0, 4, p.first) || !digits(5, 2, p.second) || !digits(8, 2, p.third)) return std::nullopt;
        // The digit counts tell date_in_order where the year stands: four digits first can only be
        // year-month-day. The values aren't checked here, so 2024-13-45 comes back as parts too.
        p.first_digits = FULL_YEAR_DIGITS, p.third_digits = 2;
        return p;
    }
    if (text[2] == '/' && text[5] == '/') {
        if (!digits(0, 2, p.first) || !digits(3, 2, p.second) || !digits(6, 4, p.third)) return std::nullopt;
        p.first_digits = 2, p.third_digits = FULL_YEAR_DIGITS;
        return p;
    }
    return std::nullopt;
}

}  // namespace

// Splits the text into three numbers without judging which is the month, or whether the day
// exists; date_in_order does that for one order at a time.
std::optional<DateParts> date_parts(std::string_view text) {
    if (std::optional<DateParts> common = common_date_parts(text)) return common;
    text = trimmed(text);
    DateParts p;
    // Eight digits run together are year, month, day: 20240105 gives 2024, 1 and 5. With a ninth
    // digit the text goes on to the rules below, where the limit on a part's digits refuses it.
    if (text.size() >= OFX_DATE_DIGITS && std::all_of(text.begin(), text.begin() + OFX_DATE_DIGITS, digit) &&
        (text.size() == OFX_DATE_DIGITS || !digit(text[OFX_DATE_DIGITS]))) {
        if (!time_or_nothing(text.substr(OFX_DATE_DIGITS))) return std::nullopt;
        const auto number = [&](std::size_t from, std::size_t n) {
            int v = 0;
            for (std::size_t k = from; k < from + n; ++k) v = v * 10 + (text[k] - '0');
            return v;
        };
        p.first = number(0, 4), p.second = number(4, 2), p.third = number(6, 2);
        p.first_digits = FULL_YEAR_DIGITS, p.third_digits = 2;
        return p;
    }
    std::size_t at = 0;
    int digits = 0, middle_digits = 0;
    p.first = read_number(text, at, p.first_digits);
    // Each of the last two parts needs a separator before it, with blanks allowed on both sides,
    // and the two separators may differ. "1/ 5'05" gives 1, 5 and 5, with two year digits and the
    // apostrophe noted.
    for (int* part : {&p.second, &p.third}) {
        skip_blanks(text, at);
        if (at >= text.size() || !separator(text[at])) return std::nullopt;
        // Only an apostrophe before the last part counts, as that is where a short year stands.
        if (part == &p.third && text[at] == '\'') p.apostrophe = true;
        ++at;
        skip_blanks(text, at);
        *part = read_number(text, at, part == &p.second ? middle_digits : digits);
    }
    p.third_digits = digits;
    // The middle part is a month or a day in all three orders, so it has one or two digits. An
    // empty part, as in 1//24, is refused here.
    if (p.first_digits == 0 || middle_digits == 0 || middle_digits > 2 || p.third_digits == 0) return std::nullopt;
    if (!time_or_nothing(text.substr(at))) return std::nullopt;
    return p;
}

std::optional<EntryDate> date_in_order(const DateParts& p, DateOrder order) {
    if (order == DateOrder::ymd) {
        // A short year in front isn't taken: 24-01-05 doesn't fit this order.
        if (p.first_digits != FULL_YEAR_DIGITS || p.third_digits > 2) return std::nullopt;
        return calendar_date(p.first, p.second, p.third);
    }
    if (p.first_digits > 2) return std::nullopt;
    std::optional<int> year = full_year(p.third, p.third_digits, p.apostrophe);
    if (!year) return std::nullopt;
    // 03/04/2024 is 4 March here and 3 April in the order below; 13/04/2024 fits only the one
    // below.
    if (order == DateOrder::mdy) return calendar_date(*year, p.first, p.second);
    return calendar_date(*year, p.second, p.first);
}

// Narrows the orders date by date and returns this text's date in each order that still fits. An
// order once ruled out isn't tried again, so its place stays empty for later dates.
DatesByOrder scan_date_orders(DateOrderScan& scan, std::string_view text, int line) {
    ++scan.dates;
    DatesByOrder dates;
    std::optional<DateParts> parts = date_parts(text);
    bool any_before = std::any_of(scan.fits.begin(), scan.fits.end(), [](bool f) { return f; });
    for (int k = 0; k < 3; ++k) {
        if (!scan.fits[k]) continue;
        if (parts) dates[k] = date_in_order(*parts, static_cast<DateOrder>(k));
        // A text with no parts has no date in any order, so a single unreadable one rules out all
        // that were left.
        if (!dates[k]) scan.fits[k] = false;
    }
    bool any_after = std::any_of(scan.fits.begin(), scan.fits.end(), [](bool f) { return f; });
    // True only for the text that removes the last order, so later lines don't replace the one
    // quoted. After 13/04/2024 leaves day-month-year, 04/13/2024 leaves none and is kept.
    if (any_before && !any_after) {
        scan.line_left_none = line;
        scan.quoted = std::string(text);
    }
    return dates;
}

void scan_date(DateOrderScan& scan, std::string_view text, int line) { scan_date_orders(scan, text, line); }

DateOrderChoice choose_date_order(const DateOrderScan& scan, std::optional<DateOrder> answer) {
    DateOrderChoice choice;
    std::vector<DateOrder> fitting;
    for (int k = 0; k < 3; ++k)
        if (scan.fits[k]) fitting.push_back(static_cast<DateOrder>(k));
    if (scan.dates == 0) {
        // With no dates to read the order makes no difference, so nothing is asked.
        choice.order = answer.value_or(DateOrder::mdy);
    } else if (fitting.size() == 1) {
        // A single order left wins even over a different answer.
        choice.order = fitting.front();
    } else if (fitting.empty()) {
        // A date that reads in no order at all is a bad date; one that only rules out
        // the last order left says the file's dates disagree.
        std::optional<DateParts> parts = date_parts(scan.quoted);
        bool reads_alone = false;
        // The quoted text is tried alone in the three orders: 04/13/2024 still reads in one, so
        // the dates disagree, while 02/30/2024 reads in none and is itself bad.
        for (int k = 0; parts && k < 3; ++k)
            if (date_in_order(*parts, static_cast<DateOrder>(k))) reads_alone = true;
        const ReadFault fault = reads_alone ? ReadFault::no_date_order : ReadFault::bad_date;
        choice.instead = read_failure(fault, scan.line_left_none, scan.quoted);
    } else if (answer && std::find(fitting.begin(), fitting.end(), *answer) != fitting.end()) {
        choice.order = answer;
    } else {
        // Reached with two or more orders left and no answer among them, as when 03/04/2024 is the
        // only date. The orders still possible go back with the question.
        choice.instead.status = ReadStatus::ask_date_order;
        choice.instead.date_orders = fitting;
    }
    return choice;
}

std::optional<EntryDate> parse_ofx_date(std::string_view text) {
    text = trimmed(text);
    if (text.size() < OFX_DATE_DIGITS || !std::all_of(text.begin(), text.begin() + OFX_DATE_DIGITS, digit))
        return std::nullopt;
    if (text.size() > OFX_DATE_DIGITS) {
        char next = text[OFX_DATE_DIGITS];
        // Only the first character after the date is looked at: more digits, a fraction or a zone
        // may follow.
        if (!digit(next) && next != '.' && next != '[') return std::nullopt;
    }
    const auto number = [&](std::size_t from, std::size_t n) {
        int v = 0;
        for (std::size_t k = from; k < from + n; ++k) v = v * 10 + (text[k] - '0');
        return v;
    };
    // The time and zone are ignored, not converted: 20240105120000[-5:EST] is 5 January 2024 as
    // written.
    return calendar_date(number(0, 4), number(4, 2), number(6, 2));
}

int64_t day_number(EntryDate date) {
    // Days from 1 March of year 0 to the first of the month (the civil calendar count),
    // less those to 1 January 1900.
    const auto days_from_civil = [](int64_t y, int64_t m, int64_t d) {
        // January and February count as the end of the year before, which puts the leap day last
        // in its year.
        y -= m <= 2;
        const int64_t era = y / 400;
        const int64_t yoe = y - era * 400;
        // The days before the month, counted from March: 0 for March, 31 for April, 61 for May.
        const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        // 400 Gregorian years have 146,097 days.
        return era * 146097 + doe;
    };
    // Months go from 0-based to 1-based; one stored above 11 counts as December.
    const int month = std::min(date.month(), 11) + 1;
    // The day is added after the count to the first of the month, so one past the month's end runs
    // on into the next. 1 January 1900 is 0 and 1 March 1900 is 109,572 - 109,513 = 59 within the
    // same era.
    return days_from_civil(date.full_year(), month, 1) + date.day() - 1 - days_from_civil(DATE_BASE_YEAR, 1, 1);
}
