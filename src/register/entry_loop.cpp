// The entry loop of an open account: each pass clears the next slot, opens row 23,
// reads date, description, kind and amount, links the entry into date order, prints
// its line and counts it against both budgets.
#include "entry_loop.h"
#include "import_session.h"

#include "account_name.h"
#include "console/terminal.h"

#include "browse.h"
#include "categories.h"
#include "console/console.h"
#include "editors.h"
#include "console/keyboard.h"
#include "console/keys.h"
#include "kinds.h"
#include "ledrik_layout.h"
#include "ledrik_state.h"
#include "open_account.h"
#include "save.h"
#include "register_list.h"
#include "register_screen.h"
#include "save_room.h"
#include "statement_screen.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// A key while the register waits on the new entry's line; a command is acted on at
// once, and one that leaves the account open (a save that could not be written) is
// as if its key had not been pressed. Empty when the account was closed.
std::optional<int16_t> waiting_key(LedrikState& s, int n) {
    for (;;) {
        CommandKey k = read_command_key(s);
        if (k.command == EditCommand::none) return k.key;
        if (act_on_command(s, k.command, n) == CommandOutcome::closed) return std::nullopt;
    }
}

// Browse mode from the new entry's line, with its key bar.
void visit_browse(LedrikState& s, int n) {
    s.account.key_bar = KEY_BAR_BROWSE;
    browse_register(s, n);
    s.account.key_bar = KEY_BAR_ENTRY;
}

// The loop's own save, when memory or disk is full; true when it was written. If it
// cannot be written nothing more can be typed, so the register waits on the new
// entry's line until the account is closed: F4 or F5 saves again (once there is room),
// Ctrl-C abandons, and the Up arrow still visits browse mode; other keys ring the bell.
bool save_and_close(LedrikState& s) {
    Register& reg = s.reg;
    if (save_account(s, reg.next_slot) == SaveOutcome::saved) return true;
    int n = reg.next_slot;
    slot(s, n).entry = EntryRecord{};   // a dropped last entry is out of sight
    redraw_register(s, n);
    scr_printf("%c ", COLUMN_BAR);
    for (;;) {
        scr_clear_line(STATUS_ROW);
        scr_puts(MSG_NOTHING_MORE_TO_TYPE);
        scr_goto(EDIT_ROW, DATE_COL);
        std::optional<int16_t> key = waiting_key(s, n);
        if (!key) return false;
        if (*key == KEY_UP)
            visit_browse(s, n);
        else
            scr_bell();
    }
}

// A disk count raised by what was freed, held in the 32-bit range.
int32_t counted_up(int32_t count, uint64_t freed) {
    int64_t raised = int64_t{count} + static_cast<int64_t>(std::min<uint64_t>(freed, INT32_MAX));
    return static_cast<int32_t>(std::min<int64_t>(raised, INT32_MAX));
}

// The disk is full: save, or with the user's leave give up the backup and go on.
// True when typing goes on.
bool handle_full_disk(LedrikState& s) {
    scr_clear_line(STATUS_ROW);
    scr_puts(MSG_DISK_FULL);
    if (s.account.header.entry_count == 0 || s.account.keep_backup != 1) {
        save_and_close(s);
        return false;
    }
    scr_puts(MSG_DELETE_BACKUP);
    int key = kbd_raw_first();
    if (!is_yes_key(key)) {
        save_and_close(s);
        return false;
    }
    s.account.keep_backup = 0;
    // The old current file stays until the new one is on disk, so giving up the backup
    // frees only what a "TEMP.$$$" left by an older save took; with none, the save
    // goes ahead as for N.
    DriveRoom freed = remove_leftover_backup(drive_free_space().value_or(FreeSpace{}).unit_size);
    s.disk_records_left = counted_up(s.disk_records_left, freed.bytes / ENTRY_RECORD_SIZE);
    s.disk_inodes_left = counted_up(s.disk_inodes_left, freed.inodes);
    if (disk_left(s) <= 0) {
        save_and_close(s);
        return false;
    }
    draw_status_line(s, PARKING_ROW, FIRST_COL, s.reg.next_slot - 1);
    return true;
}

// Memory is full: the entry that took the last slot is dropped and the rest saved.
// The chooser would clear the message at once, so once the account is saved it stays
// on row 25 (back there if the save told something else) until a key is pressed.
void close_full_memory(LedrikState& s) {
    Register& reg = s.reg;
    --reg.next_slot;
    register_unlink(reg, reg.next_slot);
    scr_clear_line(STATUS_ROW);
    scr_bell();
    scr_puts(MSG_MEMORY_FULL);
    if (!save_and_close(s)) return;
    scr_clear_line(STATUS_ROW);
    scr_puts(MSG_MEMORY_FULL);
    kbd_raw_first();
}

// The statement screen from the new entry's empty date. False when the account was
// saved and closed from it; else the register is drawn again as the loop left it.
bool visit_statement(LedrikState& s, int n) {
    if (run_statement(s, n) == StatementExit::closed) return false;
    redraw_register(s, n);
    scr_printf("%c ", COLUMN_BAR);
    return true;
}

// A fresh date field for the new entry, offering the last date; F6 in it while it is
// empty opens the statement screen.
DateField new_entry_date(const LedrikState& s) {
    DateField field = open_date(header_last_date(s.account.header));
    field.offers_statement = true;
    return field;
}

// The date field; cursor-up in it visits browse mode and F6 the statement screen, and
// both come back to it. An import of the command line comes first, before any entry
// is typed, and moves the line being typed past the entries it adds. False when the
// account was closed from it.
bool read_date(LedrikState& s, int& n) {
    if (!s.import_file.empty() && run_import(s, n) == ImportExit::closed) return false;
    DateField field = new_entry_date(s);
    if (s.statement_first) {
        s.statement_first = false;
        if (!visit_statement(s, n)) return false;
    }
    for (;;) {
        Edited<EntryDate> date = edit_date(s, field);
        if (date.command == EditCommand::none) {
            set_entry_date(slot(s, n).entry, date.value);
            return true;
        }
        if (date.command == EditCommand::up) {
            visit_browse(s, n);
            draw_status_line(s, EDIT_ROW, DATE_COL, n - 1);
            // browse mode may have changed the last date
            field = new_entry_date(s);
        } else if (date.command == EditCommand::statement) {
            if (!visit_statement(s, n)) return false;
            field = new_entry_date(s);
        } else if (act_on_command(s, date.command, n) == CommandOutcome::closed) {
            return false;
        }
    }
}

// The description, typed straight into the entry, with the category keys on the status
// line; F1 and F2 reach the categories on the way. False when the account was closed
// from it.
bool read_description(LedrikState& s, int n) {
    open_description(slot(s, n).entry);
    draw_category_keys(s, EDIT_ROW, DESCRIPTION_FIRST_COL, n);
    for (;;) {
        Edited<int> typed = edit_description(s, slot(s, n).entry);
        switch (typed.command) {
        case EditCommand::none:
            // LEFT back on the status line; the cursor is placed next
            draw_status_line(s, EDIT_ROW, DESCRIPTION_FIRST_COL + typed.value, n);
            return true;
        case EditCommand::choose_category: choose_category(s, typed.value, n); break;
        case EditCommand::list_categories: list_categories(s, typed.value, n); break;
        default:
            if (act_on_command(s, typed.command, n) == CommandOutcome::closed) return false;
            break;
        }
    }
}

// The kind, check number and amount of the entry. False when the account was closed
// from them.
bool read_kind(LedrikState& s, int n) {
    const bool card = s.account.header.account_type == ACCOUNT_CREDIT_CARD;
    KindProgress progress;
    for (;;) {
        EditCommand command = card ? enter_card_kind(s, n, progress) : enter_bank_kind(s, n, progress);
        if (command == EditCommand::none) return true;
        if (act_on_command(s, command, n) == CommandOutcome::closed) return false;
    }
}

}  // namespace

CommandOutcome act_on_command(LedrikState& s, EditCommand command, int n) {
    switch (command) {
    case EditCommand::abandon: return CommandOutcome::closed;
    case EditCommand::save:
    case EditCommand::save_and_leave:
        // A save that could not be written gave the session back as it was.
        if (save_account(s, static_cast<int16_t>(n)) == SaveOutcome::not_saved) return CommandOutcome::goes_on;
        if (command == EditCommand::save_and_leave) quit_now();
        return CommandOutcome::closed;
    default: return CommandOutcome::goes_on;
    }
}

void run_account(LedrikState& s) {
    Register& reg = s.reg;
    // However the account closes, its drive is free for another ledrik afterwards.
    // and the window's title names the program alone again.
    struct DriveRelease {
        LedrikState& s;
        ~DriveRelease() {
            s.drive_lock = HeldLock{};
            terminal_set_title(LEDRIK_TITLE);
        }
    } release_drive{s};
    open_account(s);
    if (quitting(s)) return;
    terminal_set_title(std::string(LEDRIK_TITLE) + " - " + account_part(s.account_name));
    s.slots_left = static_cast<int16_t>(s.slots_left - reg.next_slot);
    s.disk_records_left -= reg.next_slot;
    // One line is offered even when the loaded entries took every slot (LEFT is 0):
    // it is typed into the spare slot and fills memory, so no loaded entry is dropped.
    do {
        if (disk_left(s) <= 0) {
            drop_import_for_room(s);
            if (!handle_full_disk(s)) return;
        }
        int n = reg.next_slot;
        draw_status_line(s, EDIT_ROW, FIRST_COL, n - 1);
        slot(s, n).entry.flags = 0;
        scroll_register_up(n);
        scr_printf("%c ", COLUMN_BAR);
        if (!read_date(s, n)) return;
        set_header_last_date(s.account.header, entry_date(slot(s, n).entry));
        budget_years_to(s, entry_date(slot(s, n).entry).full_year());
        scr_printf(" %c ", COLUMN_BAR);
        if (!read_description(s, n)) return;
        scr_goto(EDIT_ROW, DESCRIPTION_FIRST_COL);
        if (std::strcmp(slot(s, n).entry.description, "I") == 0) set_entry_description(slot(s, n).entry, "INTEREST");
        if (!read_kind(s, n)) return;
        scr_goto(EDIT_ROW, BALANCE_BAR_COL);
        scr_putc('\r');
        if (n > 1) register_insert(reg, n);
        draw_register_line(s, n);
        ++reg.next_slot;
        --s.slots_left;
        --s.disk_records_left;
    } while (s.slots_left > 0);
    close_full_memory(s);
}
