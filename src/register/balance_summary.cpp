// The balance summary: the old "BALANCE.DAT" read into the table, the open account's
// record replaced or added, the new bytes given to the save's commit; and what the
// summary has to tell, told once the account is saved.
#include "balance_summary.h"

#include "console/console.h"
#include "console/keyboard.h"
#include "exit/program_exit.h"
#include "files/text.h"

#include <cstring>
#include <string>

namespace {

constexpr size_t KEY_LENGTH = 8;

// A line of the file into a field, cut to fit: the text up to the line feed, without
// the carriage return of the CR LF ending. False when the file ended first.
bool read_line(const std::vector<uint8_t>& bytes, size_t& pos, char* field, size_t field_size) {
    std::string line;
    bool ended = false;
    while (pos < bytes.size()) {
        char c = static_cast<char>(bytes[pos++]);
        if (c == '\n') {
            ended = true;
            break;
        }
        line += c;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::memset(field, 0, field_size);
    std::memcpy(field, line.data(), std::min(line.size(), field_size - 1));
    return ended;
}

void set_balance(BalanceRecord& r, Amount balance) {
    std::memset(r.balance, 0, sizeof r.balance);
    amount_to_text(balance, r.balance);
}

// The account's characters before the first ".", at most eight, padded with blanks.
void account_key(std::string_view account_name, char (&key)[KEY_LENGTH + 1]) {
    std::memset(key, ' ', KEY_LENGTH);
    key[KEY_LENGTH] = 0;
    for (size_t i = 0; i < KEY_LENGTH && i < account_name.size() && account_name[i] && account_name[i] != '.'; ++i)
        key[i] = account_name[i];
}

}  // namespace

SummaryUpdate updated_balance_summary(const std::optional<std::vector<uint8_t>>& old_file,
                                      std::string_view account_name, Amount balance,
                                      std::span<BalanceRecord, BALANCE_ROWS> table) {
    char key[KEY_LENGTH + 1];
    account_key(account_name, key);
    size_t count = 0;
    bool found = false;
    if (old_file) {
        size_t pos = 0;
        for (;;) {
            BalanceRecord& r = table[count];
            if (!read_line(*old_file, pos, r.key, sizeof r.key)) break;
            read_line(*old_file, pos, r.balance, sizeof r.balance);
            // A 33rd record: the file keeps its old content.
            if (count == BALANCE_ROWS - 1) return {std::nullopt, SummaryNote::too_long};
            if (std::strcmp(r.key, key) == 0) {
                set_balance(r, balance);
                found = true;
            }
            ++count;
        }
    }
    if (!found) {
        // A 33rd account is not added, so the file stays readable by the next save.
        if (count == BALANCE_ROWS - 1) return {std::nullopt, SummaryNote::no_room};
        BalanceRecord& r = table[count++];
        std::memcpy(r.key, key, sizeof key);
        set_balance(r, balance);
    }
    std::string text;
    for (size_t i = 0; i < count; ++i) text += std::string(table[i].key) + "\r\n" + table[i].balance + "\r\n";
    return {std::vector<uint8_t>(text.begin(), text.end()), SummaryNote::none};
}

void tell_summary_note(SummaryNote note) {
    switch (note) {
    case SummaryNote::none: return;
    case SummaryNote::no_room:
        scr_clear_line(STATUS_ROW);
        scr_printf("%cTHERE ARE TO MANY FILES FOR THE BALANCE DATA FILE - TYPE ANY KEY", BELL);
        kbd_raw_first();
        return;
    case SummaryNote::too_long:
        scr_printf("THERE ARE TO MANY FILES FOR THE ");
        scr_printf("BALANCE DATA FILE\n");
        end_program(1, MSG_TOO_MANY_BALANCES);
    }
}
