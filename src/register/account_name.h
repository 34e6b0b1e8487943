// Account names as typed: an optional drive prefix A: to P:, a name of at most eight
// characters that count, an optional extension that is dropped; and the account part
// of an account's file name.
#pragma once
#include <string>
#include <string_view>

struct AccountName {
    bool legal = false;
    char drive = 0;       // the upper-case drive letter given, or 0
    std::string name;     // the name proper: upper case, at most 8 characters
};

// Splits and checks a typed name. It is legal when it is not empty, its drive letter
// (if any) is A to P, its name part is not empty, and every character of the name and
// extension, upper-cased and reduced to 7 bits, is one an 8.3 name may hold: above
// the blank, not DEL, and none of " * + , / : ; < = > ? [ \ ] | (so a name never
// leads outside the drive's directory, and the chooser lists the file it makes).
AccountName parse_account_name(std::string_view typed);

// The account part of an account's file name, up to its full stop (HOUSE.CUR gives
// HOUSE): it names the save's own working files.
std::string account_part(std::string_view file_name);
