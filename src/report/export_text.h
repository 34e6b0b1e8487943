// The text forms an export writes: code page 437 text as UTF-8, amounts in cents as
// plain decimals, packed dates as ISO dates a calendar has, and category names.
#pragma once
#include "console/cp437.h"
#include "files/records.h"

#include <cstdint>
#include <string>
#include <string_view>

// Each byte as the UTF-8 of its code page 437 character, as the screen shows it.
std::string utf8_of_cp437(std::string_view bytes);

// Cents as a decimal with two places and a leading minus when negative ("-0.05").
std::string decimal_amount(int64_t cents);

// The ISO date (1986-03-01) of a packed date. ledrik's date editor takes any day up
// to 31 in every month, so a day past the month's end is written as its last day
// (FEB 30 1986 as 1986-02-28); a day 0 or a month field past December, which only a
// damaged file holds, as the nearest day or month there is.
std::string iso_date(EntryDate date);

// The name a category number is written with: empty for 0, the name in its slot,
// or "CATEGORY n" for a number whose slot holds no name.
std::string export_category_name(const CategoryTable& categories, int number);
