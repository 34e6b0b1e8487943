// The balance summary: read "BALANCE.DAT" into the table, replace or add the open
// account's record, write the file back whole (fresh file, flushed, renamed).
#include "balance_summary.h"

#include "account_name.h"
#include "console/console.h"
#include "files/drives.h"
#include "console/keyboard.h"
#include "files/drive_lock.h"
#include "ledrik_state.h"
#include "exit/program_exit.h"
#include "files/safe_files.h"
#include "files/text.h"
#include "save_session.h"

#include <cerrno>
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

}  // namespace

void update_balance_summary(int16_t k) {
    LedrikState& s = ledrik_state;
    char key[KEY_LENGTH + 1];
    std::memset(key, ' ', KEY_LENGTH);
    key[KEY_LENGTH] = 0;
    for (size_t i = 0; i < KEY_LENGTH && s.account_name[i] && s.account_name[i] != '.'; ++i) key[i] = s.account_name[i];
    Amount balance = slot(k).balance;

    int count = 0;
    bool found = false;
    if (std::optional<std::vector<uint8_t>> bytes = read_drive_file(BALANCE_FILE_NAME, SIZE_MAX)) {
        size_t pos = 0;
        for (;;) {
            BalanceRecord& r = s.balance_table[count];
            if (!read_line(*bytes, pos, r.key, sizeof r.key)) break;
            read_line(*bytes, pos, r.balance, sizeof r.balance);
            if (count == static_cast<int>(BALANCE_ROWS) - 1) {
                scr_printf("THERE ARE TO MANY FILES FOR THE ");
                scr_printf("BALANCE DATA FILE\n");
                end_program(1, MSG_TOO_MANY_BALANCES);
            }
            if (std::strcmp(r.key, key) == 0) {
                set_balance(r, balance);
                found = true;
            }
            ++count;
        }
    }
    if (!found) {
        // A 33rd account is not added, so the file stays readable by the next save;
        // the account itself is saved already.
        if (count == static_cast<int>(BALANCE_ROWS) - 1) {
            scr_clear_line(STATUS_ROW);
            scr_printf("%cTHERE ARE TO MANY FILES FOR THE BALANCE DATA FILE - TYPE ANY KEY", BELL);
            kbd_raw_first();
            return;
        }
        BalanceRecord& r = s.balance_table[count++];
        std::memcpy(r.key, key, sizeof key);
        set_balance(r, balance);
    }
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string(s.balance_table[i].key) + "\r\n" + s.balance_table[i].balance + "\r\n";
    // The fresh file is named for the account, so that opening the account removes it
    // if the program dies before it is in place.
    std::filesystem::path fresh = drive_state.current_dir / (account_part(s.account_name) + ".$$B");
    std::optional<std::filesystem::path> target = resolve_file(BALANCE_FILE_NAME);
    const auto* data = reinterpret_cast<const uint8_t*>(text.data());
    HeldLock replacing = lock_commits(drive_state.current_dir, LockMode::exclusive).lock;   // as the save's files are
    if (write_file_durably(fresh, {data, text.size()}) != WriteResult::ok || !target || !rename_file(fresh, *target)) {
        // The account is saved by now: the user is told, and the program goes on.
        std::error_code reason(errno, std::generic_category());
        remove_file(fresh);
        replacing = HeldLock{};   // never held over the key the report waits for
        report_file_failure(MSG_SUMMARY_FAILED, BALANCE_FILE_NAME, reason);
        return;
    }
    sync_directory(drive_state.current_dir);
}
