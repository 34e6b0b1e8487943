// The plain text forms of values that files for other programs use (CSV, journals,
// the statement history): cents as decimals with a point, dates as ISO dates a
// calendar has; and reading both back.
#pragma once
#include "files/dates.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Cents as a decimal with two places and a leading minus when negative ("-0.05").
std::string decimal_amount(int64_t cents);
// Cents from such a decimal: an optional minus, digits, a point and two digits; empty
// for anything else or a value beyond 64 bits.
std::optional<int64_t> parse_decimal_amount(std::string_view text);

// The days of a month (0 = January) of a full year, February 29 in a leap year.
int days_in_month(int year, int month);

// The ISO date (1986-03-01) of a packed date. ledrik's date editor takes any day up
// to 31 in every month, so a day past the month's end is written as its last day
// (FEB 30 1986 as 1986-02-28); a day 0 or a month field past December, which only a
// damaged file holds, as the nearest day or month there is.
std::string iso_date(EntryDate date);
// The date of an ISO date the calendar has, from 1900 to 2411; empty for anything else.
std::optional<EntryDate> parse_iso_date(std::string_view text);
