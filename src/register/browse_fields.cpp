// Browse and edit mode, the fields' side: a key for the date, the description (edited
// in place), the check number, the mark column or an amount of the current entry, the
// category by F1, and the running balances recomputed after a change. A change that
// would take a balance out of range is refused with the bell.
#include "browse_fields.h"

#include "balances.h"
#include "categories.h"
#include "command_keys.h"
#include "console/console.h"
#include "editors.h"
#include "console/keys.h"
#include "ledrik_state.h"
#include "files/records.h"
#include "register_list.h"
#include "register_screen.h"
#include "save_room.h"
#include "files/text.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

constexpr char DELETED_TEXT[] = "DELETED";

EntryRecord& current_entry(LedrikState& s, const BrowseState& b) { return entry_at(s, b.slot); }

// Whether a key typed on a digit field would be taken as its first character: a digit,
// a keypad key that types one, or (amounts only) the point. Any other key is refused
// before the field opens, so a stray key never clears what the field holds.
bool starts_digit_field(int key, bool allow_point) {
    key = keypad_digit(key);
    return is_digit_key(key) || (allow_point && key == '.');
}

// Draws the current entry's line again over its row and puts the cursor back.
void redraw_current_line(const LedrikState& s, const BrowseState& b) {
    scr_putc('\r');
    draw_register_line(s, b.slot);
    scr_goto(b.row, b.col);
}

// Browse mode keeps commands_off set, so the editors below give values, never commands.

// ---- Date --------------------------------------------------------------------------

// The date is typed from the key on; the entry moves to its new place in date order,
// while the screen keeps slot order and the balances stay as they are. A new place
// that would take a balance of the saved account out of range is refused with the
// bell: the entry keeps its date and its place, and the status line its year.
void edit_entry_date(LedrikState& s, const BrowseState& b, int key) {
    EntryRecord& e = current_entry(s, b);
    const EntryDate old_date = entry_date(e), old_last_date = header_last_date(s.account.header);
    const SlotRef old_prev = slot(s, b.slot).prev;
    Edited<EntryDate> date;
    // Up with the field emptied again starts the date over from the same first key.
    do {
        DateField field = open_date(old_date, static_cast<int16_t>(key));
        date = edit_date(s, field);
    } while (date.command == EditCommand::up);
    set_entry_date(e, date.value);
    if (b.slot == b.last_slot) set_header_last_date(s.account.header, entry_date(e));
    if (b.n > 2) {
        register_unlink(s.reg, b.slot);
        register_insert(s.reg, b.slot);
        if (!saved_balances_fit(s.reg)) {
            register_unlink(s.reg, b.slot);
            set_entry_date(e, old_date);
            set_header_last_date(s.account.header, old_last_date);
            register_link_after(s.reg, b.slot, old_prev);
            show_year(old_date.year_index());
            scr_bell();
        }
    }
    budget_years_to(s, entry_date(e).full_year());
    redraw_current_line(s, b);
}

// ---- Description -------------------------------------------------------------------

// The description padded with blanks to its full 23 characters.
struct PaddedDescription {
    char text[DESCRIPTION_MAX_LENGTH];
};

PaddedDescription padded_description(const EntryRecord& e) {
    PaddedDescription d;
    std::memset(d.text, ' ', sizeof d.text);
    std::string_view stored = entry_description(e);
    std::memcpy(d.text, stored.data(), std::min(stored.size(), sizeof d.text));
    return d;
}

// Stores the text without its trailing blanks (all blanks give an empty description).
void store_description(EntryRecord& e, const PaddedDescription& d) {
    std::string_view text(d.text, sizeof d.text);
    size_t end = text.find_last_not_of(' ');
    set_entry_description(e, end == std::string_view::npos ? std::string_view("") : text.substr(0, end + 1));
}

// Shows the characters from the position to the end of the field, cursor kept.
void show_description_from(const BrowseState& b, const PaddedDescription& d, int position) {
    scr_puts(std::string_view(d.text + position, sizeof d.text - position));
    scr_goto(b.row, b.col);
}

void insert_blank(PaddedDescription& d, int position) {
    std::memmove(d.text + position + 1, d.text + position, sizeof d.text - position - 1);
    d.text[position] = ' ';
}

void remove_character(PaddedDescription& d, int position) {
    std::memmove(d.text + position, d.text + position + 1, sizeof d.text - position - 1);
    d.text[sizeof d.text - 1] = ' ';
}

// One key on the description: Ins opens a blank, Del closes up, a character is typed
// over the one under the cursor, and the cursor moves on but never past column 34.
void edit_entry_description(LedrikState& s, BrowseState& b, int key) {
    EntryRecord& e = current_entry(s, b);
    PaddedDescription d = padded_description(e);
    int position = b.col - DESCRIPTION_FIRST_COL;
    if (key == KEY_INS) {
        insert_blank(d, position);
        show_description_from(b, d, position);
    } else if (key == KEY_DEL) {
        remove_character(d, position);
        show_description_from(b, d, position);
    } else if (key >= ' ') {
        char c = upper_case(key);
        d.text[position] = c;
        scr_putc(static_cast<uint8_t>(c));
        if (b.col < DESCRIPTION_LAST_COL) {
            ++b.col;
        } else {
            scr_putc(BACKSPACE);
            scr_bell();
        }
    } else {
        scr_bell();
    }
    store_description(e, d);
}

// ---- Check number and amounts --------------------------------------------------------

void edit_entry_check_number(LedrikState& s, const BrowseState& b, int key) {
    if (!starts_digit_field(key, false)) {
        scr_bell();
        return;
    }
    push_back_key(s.pushed_keys, static_cast<int16_t>(key));
    DigitField field = open_number(CHECK_NUMBER_DIGITS, b.row, b.col);
    current_entry(s, b).check_number = edit_number(s, field).value;
    // The line again, so the field shows the number as it is stored.
    redraw_current_line(s, b);
}

// The amount typed in the DEBIT or CREDIT column, stored with the sign of that column
// for the account's type: a bank account's debits and a card's credits are negative
// (the editor types at most 999999.99, so the typed amount always negates). An amount
// that would take a balance out of range is refused with the bell: the entry keeps
// its amount, the key that ended the field is dropped and the cursor stays on it.
void edit_entry_amount(LedrikState& s, const BrowseState& b, int key) {
    if (!starts_digit_field(key, true)) {
        scr_bell();
        return;
    }
    push_back_key(s.pushed_keys, static_cast<int16_t>(key));
    DigitField field = open_amount(b.row, b.col);
    Amount typed = edit_amount(s, field).value;
    bool card = s.account.header.account_type == ACCOUNT_CREDIT_CARD;
    bool negative = (b.field == FIELD_DEBIT) != card;
    EntryRecord& e = current_entry(s, b);
    const Amount old_amount = e.amount;
    e.amount = negative ? -typed : typed;
    if (!register_balances_fit(s.reg, b.slot, b.last_slot)) {
        e.amount = old_amount;
        pop_pushed_key(s.pushed_keys);
        scr_bell();
        redraw_current_line(s, b);
        return;
    }
    scr_putc('\r');
    draw_register_line(s, b.slot);
    recompute_balances(s, b);
}

// ---- Marks -------------------------------------------------------------------------

// What a key did to the mark: a mark that would take a balance out of range (the
// reconciled balance shown, a running balance, or one the save would write) is
// refused and the entry keeps the mark it had.
enum class MarkChange { none, refused, done };

void set_flag(EntryRecord& e, uint16_t flag, bool on) {
    e.flags = static_cast<uint16_t>(on ? e.flags | flag : e.flags & ~flag);
}

// Whether the entry's marks, with the one flag turned as given, keep every balance in
// range; the flag is left as it was when they do not.
bool mark_fits(LedrikState& s, const BrowseState& b, uint16_t flag, bool on) {
    EntryRecord& e = current_entry(s, b);
    set_flag(e, flag, on);
    if (register_balances_fit(s.reg, b.slot, b.last_slot)) return true;
    set_flag(e, flag, !on);
    return false;
}

MarkChange set_cleared_mark(LedrikState& s, const BrowseState& b) {
    EntryRecord& e = current_entry(s, b);
    std::optional<Amount> shown = amount_add(s.account.reconciled_balance_shown, e.amount);
    if (!shown || !mark_fits(s, b, FLAG_CLEARED, true)) return MarkChange::refused;
    scr_puts("X\b");
    ++s.account.cleared_count;
    s.account.reconciled_balance_shown = *shown;
    return MarkChange::done;
}

MarkChange set_deleted_mark(LedrikState& s, const BrowseState& b) {
    if (!mark_fits(s, b, FLAG_DELETED, true)) return MarkChange::refused;
    scr_puts("D\b");
    ++s.account.deleted_count;
    recompute_balances(s, b);
    return MarkChange::done;
}

// Space: the mark comes off again; nothing happens when the entry had none.
MarkChange remove_mark(LedrikState& s, const BrowseState& b) {
    EntryRecord& e = current_entry(s, b);
    if (e.flags & FLAG_CLEARED) {
        std::optional<Amount> shown = amount_sub(s.account.reconciled_balance_shown, e.amount);
        if (!shown || !mark_fits(s, b, FLAG_CLEARED, false)) return MarkChange::refused;
        --s.account.cleared_count;
        s.account.reconciled_balance_shown = *shown;
        scr_puts(" \b");
        return MarkChange::done;
    }
    if (e.flags & FLAG_DELETED) {
        if (!mark_fits(s, b, FLAG_DELETED, false)) return MarkChange::refused;
        --s.account.deleted_count;
        recompute_balances(s, b);
        scr_puts(" \b");
        return MarkChange::done;
    }
    return MarkChange::none;
}

// X, D or space in the mark column; after a change the cursor goes on to the next
// entry (the last entry keeps it) and the status line shows the new figures.
void edit_entry_mark(LedrikState& s, BrowseState& b, int key) {
    bool marked = (current_entry(s, b).flags & (FLAG_CLEARED | FLAG_DELETED)) != 0;
    MarkChange change = MarkChange::none;
    if (key == 'X' || key == 'x' || key == 'D' || key == 'd') {
        if (marked) {
            scr_bell();
        } else {
            if (key == 'X' || key == 'x')
                change = set_cleared_mark(s, b);
            else
                change = set_deleted_mark(s, b);
        }
    } else if (key == ' ') {
        change = remove_mark(s, b);
    } else {
        scr_bell();
    }
    if (change == MarkChange::refused) scr_bell();
    if (change != MarkChange::done) return;
    // Slot n - 1 on row 23 has the new entry's line below it, not a further entry.
    if (!(b.slot == b.last_slot && b.row == EDIT_ROW)) browse_move_down(s, b);
    draw_status_line(s, b.row, b.col, b.slot);
}

// The text a register line shows in the description column.
std::string_view shown_description(const EntryRecord& e) {
    return (e.flags & FLAG_DELETED) ? std::string_view(DELETED_TEXT) : entry_description(e);
}

}  // namespace

void edit_browse_field(LedrikState& s, BrowseState& b, int key) {
    switch (b.field) {
    case FIELD_DATE: edit_entry_date(s, b, key); break;
    case FIELD_DESCRIPTION: edit_entry_description(s, b, key); break;
    case FIELD_CHECK_NUMBER: edit_entry_check_number(s, b, key); break;
    case FIELD_MARK: edit_entry_mark(s, b, key); break;
    default: edit_entry_amount(s, b, key); break;
    }
}

void change_browse_category(LedrikState& s, const BrowseState& b) {
    const EntryRecord& e = current_entry(s, b);
    scr_goto(b.row, DESCRIPTION_FIRST_COL);
    scr_printf("%s%s%s", "\x1bp", entry_description(e), "\x1bq");
    // The present name over the key bar's CATEGORY, the cursor on its first letter.
    scr_goto(STATUS_ROW, KEY_BAR_NAME_COL);
    scr_printf(" %-9s", category_name(s.category_table, entry_category(e)));
    for (int k = 0; k < CATEGORY_NAME_WIDTH; ++k) scr_putc(BACKSPACE);
    char name[CATEGORY_NAME_SIZE] = {};
    int length = edit_category_name(name, CATEGORY_NAME_MAXIMUM);
    assign_category(s, std::string_view(name, static_cast<size_t>(length)), b.slot);
    scr_goto(b.row, CATEGORY_MARK_COL);
    uint8_t mark = entry_category(e) != 0 ? CATEGORY_MARK : COLUMN_BAR;
    if (e.flags & FLAG_DELETED)
        scr_printf("%c %-23s", mark, shown_description(e));   // covers the longer text shown in reverse
    else
        scr_printf("%c %s", mark, entry_description(e));
    draw_status_line(s, b.row, b.col, b.slot);
}

void recompute_balances(LedrikState& s, const BrowseState& b) {
    scr_goto(b.row, FIRST_COL);
    draw_register_line(s, b.slot);
    int row = b.row;
    for (int k = b.slot; k <= b.last_slot; ++k, ++row) {
        RegisterEntry& r = slot(s, k);
        Amount counted = (r.entry.flags & FLAG_DELETED) ? 0 : r.entry.amount;
        // Every change that comes here was checked with slot_balances_fit first.
        r.balance = amount_add(slot(s, k - 1).balance, counted).value();
        if (row <= EDIT_ROW) {
            scr_goto(row, BALANCE_BAR_COL);
            scr_printf("%c%9s %c", COLUMN_BAR, amount_string(r.balance), COLUMN_BAR);
        }
    }
    scr_goto(b.row, b.col);
}
