// Opening an account: the per-account state reset, the name turned into the current
// file's name, the disk budget, the categories, the current file loaded into the
// register (or a new account asked for), and the first screen.
#include "open_account.h"

#include "account_name.h"
#include "balance_summary.h"
#include "files/catalog.h"
#include "console/console.h"
#include "files/drives.h"
#include "editors.h"
#include "console/keyboard.h"
#include "console/keys.h"
#include "exit/program_exit.h"
#include "register_list.h"
#include "register_screen.h"
#include "files/save_commit.h"
#include "startup.h"

#include <algorithm>
#include <cstring>

namespace {

LedrikState& state() { return ledrik_state; }
OpenAccount& account() { return ledrik_state.account; }

void reset_account_state() {
    account() = OpenAccount{};
    scr_goto(25, 1);
    scr_clear_eol();
    scr_clear();
}

// The refusal of a file that cannot be opened: the message, a key, and back.
void refuse_file(const char* message) {
    scr_printf(message, state().account_name);
    scr_puts(MSG_TYPE_ANY_KEY);
    kbd_raw_first();
    account().quit_flag = 1;
}

// Reads the current file into the register; false (after telling the user) when it
// cannot be loaded, and then the file is left as it is.
bool load_current_file(const std::vector<uint8_t>& bytes) {
    CurrentFileView v = parse_current_file(bytes);
    if (v.status != DataFileStatus::short_header && v.header.version != DATA_FILE_VERSION) {
        refuse_file(MSG_WRONG_VERSION);
        return false;
    }
    size_t room = state().reg.entry_table.size() - 2;  // slot 0 and a slot to type into
    if (v.status == DataFileStatus::ok && record_count(v.records) > room) {
        refuse_file(MSG_TOO_MANY_ENTRIES);
        return false;
    }
    if (v.status != DataFileStatus::ok) {
        refuse_file(MSG_DAMAGED_FILE);
        return false;
    }
    account().header = v.header;
    std::vector<EntryRecord> records;
    records.reserve(record_count(v.records));
    for (size_t i = 0; i < record_count(v.records); ++i) records.push_back(record_at(v.records, i));
    if (register_load(state().reg, v.header, records) == RegisterLoadStatus::balance_out_of_range) {
        refuse_file(MSG_BALANCE_OUT_OF_RANGE);
        return false;
    }
    return true;
}

// The questions of a new account: its type, opening balance and year.
bool create_account() {
    AccountHeader& h = account().header;
    h = AccountHeader{};
    scr_goto(5, 5);
    scr_puts("CANNOT FIND DATA FILE WILL CREATE IT!!!\n\n\t");
    scr_puts("CHECKING   = 0\n\tSAVINGS    = 1\n\tCREDITCARD = 2\n");
    scr_puts("\n\tWHAT TYPE OF FILE DO YOU WANT? ");
    for (;;) {
        int key = kbd_raw_first();
        if (key == KEY_CTRL_C) {
            account().quit_flag = 1;
            return false;
        }
        if (key >= '0' && key <= '2') {
            h.account_type = static_cast<AccountType>(key - '0');
            break;
        }
        scr_putc(7);
    }
    scr_printf("%d\n\n\n\tWHAT IS THE OPENING BALANCE $", h.account_type);
    h.opening_balance = h.reconciled_balance = edit_amount(state().amount_text, 0, 14, 46);
    if (account().quit_flag) return false;  // Ctrl-C answered Y: nothing is created
    scr_puts("\n\n\n\tWHAT IS THE YEAR? ");
    state().commands_off = 1;
    for (;;) {
        int value = edit_number(4, 0, 17, 30);
        if (value != 0 && value > 127) value -= 1900;
        if (static_cast<unsigned>(value) <= 127) {
            h.last_date = static_cast<PackedDate>(value * 512 + 1);
            break;
        }
        scr_putc(7);
    }
    state().commands_off = 0;
    h.first_year = h.last_year = 0;
    h.version = DATA_FILE_VERSION;
    scr_clear();
    return true;
}

void show_first_screen() {
    scr_goto(24, 1);
    draw_register_header();
    int count = account().header.entry_count;
    for (int k = std::max(1, count - 19); k <= count; ++k) draw_register_line(k);
    scr_putc('\n');
}

}  // namespace

void open_account() {
    LedrikState& s = state();
    reset_account_state();
    AccountName parsed = parse_account_name(s.account_name);
    if (parsed.drive) s.default_drive = parsed.drive;
    std::string file = parsed.name + ".CUR";
    std::memset(s.account_name, 0, sizeof s.account_name);
    std::memcpy(s.account_name, file.data(), std::min(file.size(), sizeof s.account_name - 1));

    disk_budget();
    std::fill(s.reg.entry_table.begin(), s.reg.entry_table.end(), RegisterEntry{});
    clear_category_table(s.category_table);
    // A save that was cut short is finished (or undone) before anything is read.
    RecoveryResult recovery = finish_interrupted_save(parsed.name);
    if (recovery == RecoveryResult::failed) {
        refuse_file(MSG_UNFINISHED_SAVE);
        return;
    }
    load_catalog(s.category_table);

    std::optional<std::vector<uint8_t>> bytes = read_drive_file(s.account_name);
    if (bytes) {
        if (!load_current_file(*bytes)) return;
        // A save finished only now never reached the summary: it is brought up to date.
        if (recovery == RecoveryResult::finished) update_balance_summary(static_cast<int16_t>(s.reg.next_slot - 1));
    } else if (drive_file_exists(s.account_name)) {
        // There but unreadable: never taken for a new account, whose save would
        // replace it.
        refuse_file(MSG_CANNOT_READ_FILE);
        return;
    } else {
        if (!create_account()) return;
        register_load(s.reg, account().header, {});
    }
    account().reconciled_balance_shown = account().header.reconciled_balance;
    show_first_screen();
}
