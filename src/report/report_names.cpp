// The name rules of a report: the drive prefix, the directory part and extension
// dropped, the name cut to eight characters, and blanks removed from file names.
#include "report_names.h"

#include "console/keys.h"
#include "files/drives.h"
#include "files/records.h"
#include "report_state.h"

namespace {

constexpr std::string_view CURRENT_EXTENSION = ".CUR";
constexpr unsigned char LOW_SEVEN_BITS = 0x7F;

// A control character, also in its low seven bits: ledrik reads a name's characters so.
bool is_control(char c) {
    unsigned char u = static_cast<unsigned char>(c) & LOW_SEVEN_BITS;
    return u < ' ' || u == KEY_DEL_CHAR;
}

}  // namespace

std::string remove_blanks(std::string_view name) {
    std::string out;
    for (char c : name)
        if (c != ' ') out += c;
    return out;
}

std::string_view title_account_name(std::string_view account) {
    // Without a blank, find gives npos and substr keeps the whole name.
    return account.substr(0, account.find(' '));
}

ReportNames report_names(std::string_view typed, int report_year) {
    ReportNames names;
    if (typed.size() >= 2 && typed[1] == ':') {
        names.drive = upper_case(typed[0]);
        names.legal = names.drive >= 'A' && names.drive <= 'P';
        typed.remove_prefix(2);
    }
    // A directory part is dropped; so is whatever stands before a character no PC
    // name holds, so that no file name holds one: ledrik makes no such file.
    std::size_t separator = typed.find_last_of(DOS_ILLEGAL_CHARACTERS);
    if (separator != std::string_view::npos) typed.remove_prefix(separator + 1);
    typed = typed.substr(0, typed.find('.'));
    for (char c : typed) {
        if (is_control(c) || (c == ' ' && names.account.empty())) continue;
        if (names.account.size() == ACCOUNT_NAME_CHARS) break;
        names.account += upper_case(c);
    }
    std::string stem = remove_blanks(names.account);
    names.current_file = stem + std::string(CURRENT_EXTENSION);
    names.reconciled_file = stem + "." + year_suffix(report_year);
    return names;
}
