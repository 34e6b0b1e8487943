// The messages of a failed read, and the masked account id.
#include "statement.h"

#include "bank/text_encoding.h"

#include <algorithm>

#include <utility>

namespace {

// What each fault says; the line number goes in front and the quoted text after.
const char* fault_message(ReadFault fault) {
    switch (fault) {
        case ReadFault::empty_file: return "THE FILE IS EMPTY";
        case ReadFault::foreign: return "THIS IS NOT A FILE OF THAT KIND";
        case ReadFault::no_statement: return "THE FILE HOLDS NO BANK OR CARD STATEMENT";
        case ReadFault::truncated: return "THE FILE ENDS EARLY";
        case ReadFault::bad_date: return "THE DATE DOES NOT READ";
        case ReadFault::bad_amount: return "THE AMOUNT DOES NOT READ";
        case ReadFault::no_date_order: return "NO DATE ORDER READS EVERY DATE";
        case ReadFault::missing_column: return "THE ROW IS SHORT OF A COLUMN";
        case ReadFault::bad_columns: return "THE ANSWERS NAME NO DATE OR NO AMOUNT COLUMN";
    }
    return "THE FILE DOES NOT READ";
}

// The most of the file's own text a message quotes, so it keeps to one screen line.
constexpr std::size_t QUOTED_MOST = 24;
constexpr std::size_t SHOWN_ID_CHARACTERS = 4;
constexpr char ID_MASK[] = "****";
constexpr std::size_t CHECK_DIGITS_MOST = 9;

std::string printable(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (out.size() == QUOTED_MOST) {
            out += "...";
            break;
        }
        out += (c >= ' ' && c <= '~') ? c : '?';
    }
    return out;
}

bool utf8_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

BankRead read_failure(ReadFault fault, int line, std::string_view quoted) {
    BankRead read;
    read.status = ReadStatus::failed;
    read.error.fault = fault;
    read.error.line = line;
    std::string message = line > 0 ? "LINE " + std::to_string(line) + ": " : "";
    message += fault_message(fault);
    if (!quoted.empty()) message += ": " + printable(quoted);
    read.error.message = std::move(message);
    return read;
}

BankRead read_ok(std::vector<BankStatement> statements) {
    BankRead read;
    read.status = ReadStatus::ok;
    read.statements = std::move(statements);
    return read;
}

int bank_check_number(std::string_view text) {
    text = trim_blanks(text);
    while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
    if (text.empty() || text.size() > CHECK_DIGITS_MOST ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    int n = 0;
    for (char c : text) n = n * 10 + (c - '0');
    return n;
}

std::string masked_account_id(std::string_view account_id) {
    if (account_id.empty()) return {};
    // The last four characters, not bytes: a UTF-8 character is never cut.
    std::size_t from = account_id.size(), characters = 0;
    while (from > 0 && characters < SHOWN_ID_CHARACTERS) {
        --from;
        if (!utf8_continuation(account_id[from])) ++characters;
    }
    return ID_MASK + std::string(account_id.substr(from));
}
