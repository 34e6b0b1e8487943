// Opening an account: the per-account state reset, the name turned into the current
// file's name, the disk budget, the categories, the current file loaded into the
// register (or a new account asked for), and the first screen.
#include "open_account.h"

#include "account_name.h"
#include "files/catalog.h"
#include "console/console.h"
#include "files/drive_lock.h"
#include "files/drives.h"
#include "editors.h"
#include "console/keyboard.h"
#include "console/keys.h"
#include "exit/program_exit.h"
#include "register_list.h"
#include "register_screen.h"
#include "save_room.h"
#include "files/save_commit.h"
#include "files/year_range.h"
#include "ledrik_layout.h"
#include "ledrik_state.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

void reset_account_state(LedrikState& s) {
    s.account = OpenAccount{};
    scr_clear_line(STATUS_ROW);
    scr_clear();
}

// The refusal of the account: the message with the file it names, a key, and back.
void refuse_file(LedrikState& s, const char* message, std::string_view file) {
    scr_printf(message, file);
    scr_puts(MSG_TYPE_ANY_KEY);
    kbd_raw_first();
    s.account.quit_flag = 1;
}

// The refusal of a file that cannot be opened.
void refuse_file(LedrikState& s, const char* message) { refuse_file(s, message, s.account_name); }

// Takes the drive for the account and finishes a save that was cut short, before
// anything is read. Both happen under the commit lock, so that a report never sees a
// drive half recovered, and so that ledrep, which holds the drive only under that lock,
// is never taken for another ledrik. False when another ledrik holds the drive.
// `recovery` gets what the recovery did, or the commit it could not finish.
bool take_drive(LedrikState& s, std::string_view name, FileResult<RecoveryResult>& recovery) {
    HeldLock commits = lock_commits(drive_state.current_dir, LockMode::exclusive).lock;
    DriveLock drive = try_lock_drive(drive_state.current_dir);
    if (drive.status == DriveLockStatus::in_use) return false;
    s.drive_lock = std::move(drive.lock);
    recovery = finish_interrupted_save(name);
    return true;
}

// Another ledrik has an account of the drive open: nothing is read or changed, and a
// key leads back.
void refuse_drive_in_use(LedrikState& s) {
    scr_clear_line(STATUS_ROW);
    scr_printf(MSG_DRIVE_IN_USE, BELL, current_drive_letter());
    kbd_raw_first();
    s.account.quit_flag = 1;
}

// A refusal on row 25, with the bell: a key leads back, nothing is read or changed.
void refuse_on_status_row(LedrikState& s, const std::string& text) {
    scr_clear_line(STATUS_ROW);
    scr_putc(BELL);
    scr_puts(text.substr(0, STATUS_LAST_COL));
    kbd_raw_first();
    s.account.quit_flag = 1;
}

// An account whose year files the header does not cover is never opened: its next
// reconciling save would create a year file over one it never read.
bool year_files_agree(LedrikState& s, const AccountHeader& h) {
    const char* current = s.account_name;
    YearRangeCheck check = check_year_range(current, h);
    switch (check.fault) {
    case YearRangeFault::none: return true;
    case YearRangeFault::bad_years:
        refuse_on_status_row(s, format_text(MSG_BAD_YEARS, {current, h.first_year, h.last_year}));
        break;
    case YearRangeFault::stray_year_file:
        if (h.first_year == 0) refuse_on_status_row(s, format_text(MSG_STRAY_YEAR_FILE_NO_YEARS, {check.file, current}));
        else refuse_on_status_row(s, format_text(MSG_STRAY_YEAR_FILE, {check.file, current, h.first_year, h.last_year}));
        break;
    }
    return false;
}

// Reads the current file into the register; false (after telling the user) when it
// cannot be loaded, and then the file is left as it is.
bool load_current_file(LedrikState& s, const std::vector<uint8_t>& bytes) {
    CurrentFileView v = parse_current_file(bytes);
    if (v.status != DataFileStatus::short_header && v.header.version != DATA_FILE_VERSION &&
        v.header.version != DATA_FILE_VERSION_EPOCH) {
        refuse_file(s, MSG_WRONG_VERSION);
        return false;
    }
    if (v.status != DataFileStatus::ok) {
        refuse_file(s, MSG_DAMAGED_FILE);
        return false;
    }
    s.account.header = v.header;
    std::vector<EntryRecord> records;
    records.reserve(record_count(v.records));
    for (size_t i = 0; i < record_count(v.records); ++i) records.push_back(record_at(v.records, i));
    // The table decides what fits: every slot the budget counts, past the anchor.
    switch (register_load(s.reg, v.header, records)) {
    case RegisterLoadStatus::ok: return true;
    case RegisterLoadStatus::too_many_entries: refuse_file(s, MSG_TOO_MANY_ENTRIES); return false;
    case RegisterLoadStatus::balance_out_of_range: refuse_file(s, MSG_BALANCE_OUT_OF_RANGE); return false;
    }
    return false;
}

// The opening balance of a new account; nothing when the user abandons it (Ctrl-C,
// then Y). There is no register to save yet, so F4 and F5 are keys the field refuses,
// as it refuses any other key that types no digit.
std::optional<Amount> read_opening_balance(LedrikState& s) {
    DigitField field = open_amount(OPENING_BALANCE_ROW, OPENING_BALANCE_COL);
    for (;;) {
        Edited<Amount> typed = edit_amount(s, field);
        switch (typed.command) {
        case EditCommand::none: return typed.value;
        case EditCommand::abandon: return std::nullopt;
        default: scr_bell(); break;
        }
    }
}

// The questions of a new account: its type, opening balance and year.
bool create_account(LedrikState& s) {
    AccountHeader& h = s.account.header;
    h = AccountHeader{};
    scr_goto(NEW_ACCOUNT_ROW, NEW_ACCOUNT_COL);
    scr_puts("CANNOT FIND DATA FILE WILL CREATE IT!!!\n\n\t");
    scr_puts("CHECKING   = 0\n\tSAVINGS    = 1\n\tCREDITCARD = 2\n");
    scr_puts("\n\tWHAT TYPE OF FILE DO YOU WANT? ");
    for (;;) {
        int key = kbd_raw_first();
        if (key == KEY_CTRL_C) {
            s.account.quit_flag = 1;
            return false;
        }
        if (key >= '0' && key <= '2') {
            h.account_type = static_cast<AccountType>(key - '0');
            break;
        }
        scr_bell();
    }
    scr_printf("%d\n\n\n\tWHAT IS THE OPENING BALANCE $", h.account_type);
    std::optional<Amount> opening = read_opening_balance(s);
    if (!opening) {
        s.account.quit_flag = 1;   // Ctrl-C answered Y: nothing is created
        return false;
    }
    h.opening_balance = h.reconciled_balance = *opening;
    scr_puts("\n\n\n\tWHAT IS THE YEAR? ");
    s.commands_off = 1;
    for (;;) {
        DigitField field = open_number(NEW_YEAR_DIGITS, NEW_YEAR_ROW, NEW_YEAR_COL);
        int value = edit_number(s, field).value;
        // 0 to 127 are years since 1900, four digits a full year to 2411
        if (value != 0 && value > DATE_YEAR_FIELD_MAX) value -= DATE_BASE_YEAR;
        if (value >= 0 && value <= DATE_YEAR_INDEX_MAX) {
            set_header_last_date(h, date_from_year_index(value, 0, 1));   // the first of January
            break;
        }
        scr_bell();
    }
    s.commands_off = 0;
    h.first_year = h.last_year = 0;
    h.version = DATA_FILE_VERSION;
    scr_clear();
    return true;
}

void show_first_screen(const LedrikState& s) {
    scr_goto(PARKING_ROW, FIRST_COL);
    draw_register_header();
    // The last entries, as many as the window holds.
    int count = s.account.header.entry_count;
    for (int k = std::max(1, count - WINDOW_LINES + 1); k <= count; ++k) draw_register_line(s, k);
    scr_putc('\n');
}

}  // namespace

void load_catalog(CategoryTable& table) {
    if (const char* damage = catalog_damage_message(read_catalog(table))) fatal_error(damage);
}

void open_account(LedrikState& s) {
    reset_account_state(s);
    AccountName parsed = parse_account_name(s.account_name);
    if (parsed.drive) s.default_drive = parsed.drive;
    std::string file = parsed.name + ".CUR";
    std::memset(s.account_name, 0, sizeof s.account_name);
    std::memcpy(s.account_name, file.data(), std::min(file.size(), sizeof s.account_name - 1));

    disk_budget(s);
    std::fill(s.reg.entry_table.begin(), s.reg.entry_table.end(), RegisterEntry{});
    clear_category_table(s.category_table);
    FileResult<RecoveryResult> recovery = RecoveryResult::nothing;
    if (!take_drive(s, parsed.name, recovery)) {
        refuse_drive_in_use(s);
        return;
    }
    if (!recovery) {
        if (recovery.error().reason != FileReason::in_the_way) refuse_file(s, MSG_UNFINISHED_SAVE);
        else refuse_file(s, MSG_UNFINISHED_SAVE_OBSTACLE, recovery.error().file);
        return;
    }
    load_catalog(s.category_table);

    FileResult<std::vector<uint8_t>> bytes = read_drive_file(s.account_name);
    if (bytes) {
        if (!load_current_file(s, *bytes) || !year_files_agree(s, s.account.header)) return;
    } else if (drive_file_exists(s.account_name)) {
        // There but unreadable: never taken for a new account, whose save would
        // replace it.
        refuse_file(s, MSG_CANNOT_READ_FILE);
        return;
    } else {
        if (!year_files_agree(s, AccountHeader{}) || !create_account(s)) return;
        register_load(s.reg, s.account.header, {});
    }
    s.account.reconciled_balance_shown = s.account.header.reconciled_balance;
    budget_save_room(s);
    show_first_screen(s);
}
