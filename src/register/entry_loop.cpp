// The entry loop of an open account: each pass clears the next slot, opens row 23,
// reads date, description, kind and amount, links the entry into date order, prints
// its line and counts it against both budgets.
#include "entry_loop.h"

#include "browse.h"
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

#include <algorithm>
#include <cstring>

namespace {

// The loop's own save, when memory or disk is full; true when it was written. If it
// cannot be written nothing more can be typed, so the register waits on the new
// entry's line until the account is closed: F4 or F5 saves again (once there is room),
// Ctrl-C abandons, and the Up arrow still visits browse mode; other keys ring the bell.
bool save_and_close() {
    Register& reg = state().reg;
    if (save_account(reg.next_slot) == SaveOutcome::saved) return true;
    int n = reg.next_slot;
    slot(n).entry = EntryRecord{};   // a dropped last entry is out of sight
    redraw_register(n);
    scr_printf("%c ", COLUMN_BAR);
    while (!quitting()) {
        scr_clear_line(STATUS_ROW);
        scr_puts(MSG_NOTHING_MORE_TO_TYPE);
        scr_goto(EDIT_ROW, DATE_COL);
        int key = read_command_key(n);
        if (quitting()) return false;
        if (key == KEY_UP) {
            account().key_bar = KEY_BAR_BROWSE;
            browse_register(n);
            account().key_bar = KEY_BAR_ENTRY;
        } else {
            scr_bell();
        }
    }
    return false;
}

// A disk count raised by what was freed, held in the 32-bit range.
int32_t counted_up(int32_t count, uint64_t freed) {
    int64_t raised = int64_t{count} + static_cast<int64_t>(std::min<uint64_t>(freed, INT32_MAX));
    return static_cast<int32_t>(std::min<int64_t>(raised, INT32_MAX));
}

// The disk is full: save, or with the user's leave give up the backup and go on.
// True when typing goes on.
bool handle_full_disk() {
    LedrikState& s = state();
    scr_clear_line(STATUS_ROW);
    scr_puts(MSG_DISK_FULL);
    if (account().header.entry_count == 0 || account().keep_backup != 1) {
        save_and_close();
        return false;
    }
    scr_puts(MSG_DELETE_BACKUP);
    int key = kbd_raw_first();
    if (!is_yes_key(key)) {
        save_and_close();
        return false;
    }
    account().keep_backup = 0;
    // The old current file stays until the new one is on disk, so giving up the backup
    // frees only what a "TEMP.$$$" left by an older save took; with none, the save
    // goes ahead as for N.
    DriveRoom freed = remove_leftover_backup(drive_free_space().value_or(FreeSpace{}).unit_size);
    s.disk_records_left = counted_up(s.disk_records_left, freed.bytes / ENTRY_RECORD_SIZE);
    s.disk_inodes_left = counted_up(s.disk_inodes_left, freed.inodes);
    if (disk_left() <= 0) {
        save_and_close();
        return false;
    }
    draw_status_line(PARKING_ROW, FIRST_COL, s.reg.next_slot - 1);
    return true;
}

// Memory is full: the entry that took the last slot is dropped and the rest saved.
// The chooser would clear the message at once, so once the account is saved it stays
// on row 25 (back there if the save told something else) until a key is pressed.
void close_full_memory() {
    Register& reg = state().reg;
    --reg.next_slot;
    register_unlink(reg, reg.next_slot);
    scr_clear_line(STATUS_ROW);
    scr_bell();
    scr_puts(MSG_MEMORY_FULL);
    if (!save_and_close()) return;
    scr_clear_line(STATUS_ROW);
    scr_puts(MSG_MEMORY_FULL);
    kbd_raw_first();
}

// The date field; cursor-up in it visits browse mode and comes back to it.
void read_date(int n) {
    int32_t date = edit_date(n, date_code(header_last_date(account().header)), -1);
    while (date == EDIT_UP_FIRST && !quitting()) {
        account().key_bar = KEY_BAR_BROWSE;
        browse_register(n);
        account().key_bar = KEY_BAR_ENTRY;
        draw_status_line(EDIT_ROW, DATE_COL, n - 1);
        date = edit_date(n, date_code(header_last_date(account().header)), -1);
    }
    set_entry_date(slot(n).entry, date_of_code(date));
}

}  // namespace

void run_account() {
    LedrikState& s = state();
    Register& reg = s.reg;
    // However the account closes, its drive is free for another ledrik afterwards.
    struct DriveRelease {
        ~DriveRelease() { ledrik_state.drive_lock = HeldLock{}; }
    } release_drive;
    open_account();
    if (quitting()) return;
    s.slots_left = static_cast<int16_t>(s.slots_left - reg.next_slot);
    s.disk_records_left -= reg.next_slot;
    // One line is offered even when the loaded entries took every slot (LEFT is 0):
    // it is typed into the spare slot and fills memory, so no loaded entry is dropped.
    do {
        if (disk_left() <= 0 && !handle_full_disk()) return;
        int n = reg.next_slot;
        draw_status_line(EDIT_ROW, FIRST_COL, n - 1);
        slot(n).entry.flags = 0;
        scroll_register_up(n);
        scr_printf("%c ", COLUMN_BAR);
        read_date(n);
        if (quitting()) return;
        set_header_last_date(account().header, entry_date(slot(n).entry));
        budget_years_to(entry_date(slot(n).entry).full_year());
        scr_printf(" %c ", COLUMN_BAR);
        edit_description(n);
        if (quitting()) return;
        scr_goto(EDIT_ROW, DESCRIPTION_FIRST_COL);
        if (std::strcmp(slot(n).entry.description, "I") == 0) set_entry_description(slot(n).entry, "INTEREST");
        if (account().header.account_type == ACCOUNT_CREDIT_CARD) enter_card_kind(n);
        else enter_bank_kind(n);
        if (quitting()) return;
        scr_goto(EDIT_ROW, BALANCE_BAR_COL);
        scr_putc('\r');
        if (n > 1) register_insert(reg, n);
        draw_register_line(n);
        ++reg.next_slot;
        --s.slots_left;
        --s.disk_records_left;
    } while (s.slots_left > 0);
    close_full_memory();
}
