// The account name rules shared by the command line, the chooser, opening and saving.
#include "account_name.h"

#include "console/keys.h"
#include "files/drives.h"

namespace {

constexpr size_t NAME_CHARS = 8;

// A character of a name counts by its low seven bits, in upper case.
char name_char(char c) {
    return upper_case(static_cast<unsigned char>(c) & 0x7F);
}

}  // namespace

std::string account_part(std::string_view file_name) {
    return std::string(file_name.substr(0, file_name.find('.')));
}

AccountName parse_account_name(std::string_view typed) {
    AccountName out;
    if (typed.empty()) return out;
    if (typed.size() >= 2 && typed[1] == ':') {
        char d = name_char(typed[0]);
        if (d < 'A' || d > 'P') return out;
        out.drive = d;
        typed.remove_prefix(2);
    }
    bool in_extension = false, legal = true;
    for (char raw : typed) {
        char c = name_char(raw);
        if (c == '.') {
            if (in_extension) break;  // a second full stop ends the extension
            in_extension = true;
            continue;
        }
        // Only what the chooser's directory search lists: a blank, a control character
        // or a character no PC name holds would make a file the chooser never shows, and
        // "/" or "\" would lead outside the drive's directory.
        if (!dos_name_character(c)) legal = false;
        if (!in_extension && out.name.size() < NAME_CHARS) out.name += c;
    }
    out.legal = legal && !out.name.empty();
    return out;
}
