// The years an account's header names against the year files its drive holds. A
// save creates the year files outside the header's years, so one already there would
// be written over unread: both programs refuse such an account, and a header whose
// years cannot be, before they read any further.
#pragma once
#include "files/records.h"

#include <string>
#include <string_view>

enum class YearRangeFault {
    none,
    bad_years,         // the header's years run backwards or leave 1900 to 2411
    stray_year_file,   // a year file of the account lies outside the header's years
};

struct YearRangeCheck {
    YearRangeFault fault = YearRangeFault::none;
    std::string file;   // the stray year file, as named on the drive
};

// What both programs say of such an account: the current file and the header's years;
// the stray year file, then the current file and the header's years; the stray year
// file and the current file of no years.
inline constexpr char MSG_BAD_YEARS[] = "%s NAMES YEAR FILES FROM %d TO %d - THE FILE IS DAMAGED!!";
inline constexpr char MSG_STRAY_YEAR_FILE[] = "%s LIES OUTSIDE THE YEARS OF %s (%d TO %d) - NOT OPENED";
inline constexpr char MSG_STRAY_YEAR_FILE_NO_YEARS[] = "%s IS THERE, BUT %s NAMES NO YEAR FILE - NOT OPENED";

// The year a year file's extension stands for ("24" 2024, "986" 1986), or 0 when the
// extension is no year file's.
int year_of_extension(std::string_view extension);

// The check of an account's header (its current file named) against the current drive.
// A header of no years (first year 0) has none, so then every year file is a stray.
YearRangeCheck check_year_range(std::string_view current_file_name, const AccountHeader& header);
