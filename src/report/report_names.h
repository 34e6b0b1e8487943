// The names a report derives from the typed account file name: the drive, the
// account name of the title and the two data file names. Whatever is typed, the
// files named stay inside the drive's directory.
#pragma once
#include <string>
#include <string_view>

struct ReportNames {
    bool legal = true;             // false when a drive other than A: to P: is named
    char drive = 0;                // the drive letter typed before a colon, upper case; 0 if none
    std::string account;           // the name part, upper case, at most 8 characters
    std::string current_file;      // the account name and ".CUR", blanks removed
    std::string reconciled_file;   // the account name, a point and the year suffix, blanks removed
};

// A drive prefix such as B: is taken off first, then any directory part (up to the
// last "/" or "\", or the last other character no PC name holds: " * + , : ; < = > ?
// [ ] |), leading blanks and control characters (also those of their low seven bits);
// the name part runs to the first point, and the extension after it is ignored.
ReportNames report_names(std::string_view typed, int report_year);

std::string remove_blanks(std::string_view name);
// The account name as the title shows it: up to its first blank.
std::string_view title_account_name(std::string_view account);
