// The dates of bank files: numeric dates in day, month and year order or another,
// the scan over every date of a file that decides the order (or finds that the user
// must pick), OFX's date-times read as the bank's own day, and day counts for windows.
#pragma once
#include "bank/statement.h"
#include "files/dates.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A numeric date split into its three numbers, as written: "1/15'24", "15.01.2024",
// "2024-01-15", "20240115".
struct DateParts {
    int first = 0, second = 0, third = 0;
    int first_digits = 0, third_digits = 0;
    bool apostrophe = false;   // Quicken's "1/15'24": the year is in 2000 or later
};

// The parts of a date: three groups of digits parted by '/', '-', '.' or '\'' (blanks
// around them allowed), or eight digits in a row; a time after a blank or 'T' is
// passed over. None for anything else.
std::optional<DateParts> date_parts(std::string_view text);
// The calendar date the parts give in that order, from 1900 to 2411: none when the
// order does not fit (a month past 12, a day the month lacks, a year in the wrong
// place). Year first needs four digits; a two-digit year is 1980 to 2079, or from
// 2000 on after an apostrophe.
std::optional<EntryDate> date_in_order(const DateParts& parts, DateOrder order);

// Which orders have read every date so far, and the first line that left none.
struct DateOrderScan {
    std::array<bool, 3> fits = {true, true, true};   // by DateOrder
    int dates = 0;            // dates scanned
    int line_left_none = 0;
    std::string quoted;       // the text of that line's date
};
void scan_date(DateOrderScan& scan, std::string_view text, int line);
// scan_date that gives back the date the text reads as in each order still fitting
// after it (none in the others), so a reader that keeps them reads no date twice.
using DatesByOrder = std::array<std::optional<EntryDate>, 3>;
DatesByOrder scan_date_orders(DateOrderScan& scan, std::string_view text, int line);

// The order a file's dates are read in: the one order that reads every date; of
// several, the user's earlier answer when it is one of them; otherwise no order and
// the read to give back instead (ask among those that fit, or fail at the line that
// left none). A file without dates needs no order: the answer, or month first.
struct DateOrderChoice {
    std::optional<DateOrder> order;
    BankRead instead;
};
DateOrderChoice choose_date_order(const DateOrderScan& scan, std::optional<DateOrder> answer);

// The bank's own day of an OFX date-time (YYYYMMDD, then any time and zone, which do
// not move the day): none unless it starts with eight digits of a calendar date
// from 1900 to 2411.
std::optional<EntryDate> parse_ofx_date(std::string_view text);

// Days since 1 January 1900, for date windows. A day past the end of its month (the
// register takes the 31st in every month) counts on into the next.
int64_t day_number(EntryDate date);
