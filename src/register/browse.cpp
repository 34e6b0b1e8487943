// Browse and edit mode, the cursor's side: the key loop, moving up and down with the
// window scrolling once the current entry would leave rows 4 to 23, the first entry,
// the columns and fields with their rules by kind of entry, and the way back by ESC.
#include "browse.h"

#include "browse_fields.h"
#include "console/console.h"
#include "editors.h"
#include "console/keys.h"
#include "ledrik_state.h"
#include "files/records.h"
#include "register_screen.h"

#include <algorithm>

namespace {

constexpr int16_t KEY_TAB = 9;
// Leaving from further above the last entry than this redraws the screen at once.
constexpr int FAR_ABOVE_LAST = 24;
// The cursor column of each field that Tab moves to.
constexpr int FIELD_COLS[] = {DATE_COL, DESCRIPTION_FIRST_COL, CHECK_NUMBER_COL, MARK_COL, DEBIT_COL, CREDIT_COL};

int year_index_of(const LedrikState& s, SlotRef i) { return entry_date(entry_at(s, i)).year_index(); }

bool has_flag(const LedrikState& s, const BrowseState& b, uint16_t flag) {
    return (entry_at(s, b.slot).flags & flag) != 0;
}

void put_cursor(BrowseState& b, int col, int field) {
    b.col = col;
    b.field = field;
}

// The year on the status line follows the entry the cursor reached, when it differs
// from the year of the entry it came from.
void follow_year(const LedrikState& s, int from_slot, int to_slot) {
    if (year_index_of(s, from_slot) != year_index_of(s, to_slot)) show_year(year_index_of(s, to_slot));
}

// One entry up; above row 4 the window scrolls down and the entry is drawn on row 4.
void move_up(const LedrikState& s, BrowseState& b) {
    if (b.slot == 1) {
        scr_bell();
        return;
    }
    --b.row;
    --b.slot;
    if (b.row < WINDOW_TOP_ROW) {
        scroll_register_down();
        b.row = WINDOW_TOP_ROW;
        scr_goto(WINDOW_TOP_ROW, FIRST_COL);
        draw_register_line(s, b.slot);
        scr_goto(b.row, b.col);
    } else {
        scr_up();
    }
    follow_year(s, b.slot + 1, b.slot);
}

void column_right(const LedrikState& s, BrowseState& b) {
    switch (b.col) {
    case DATE_COL: put_cursor(b, DESCRIPTION_FIRST_COL, FIELD_DESCRIPTION); break;
    case DESCRIPTION_LAST_COL: put_cursor(b, CHECK_NUMBER_COL, FIELD_CHECK_NUMBER); break;
    case CHECK_NUMBER_COL: put_cursor(b, MARK_COL, FIELD_MARK); break;
    case MARK_COL:
        if (has_flag(s, b, FLAG_CLEARED | FLAG_DELETED))
            scr_bell();
        else if (has_flag(s, b, FLAG_CREDIT))
            put_cursor(b, CREDIT_COL, FIELD_CREDIT);
        else
            put_cursor(b, DEBIT_COL, FIELD_DEBIT);
        break;
    case DEBIT_COL:
    case CREDIT_COL: scr_bell(); break;
    default: ++b.col; break;   // inside the description
    }
}

void column_left(BrowseState& b) {
    switch (b.col) {
    case CREDIT_COL:
    case DEBIT_COL: put_cursor(b, MARK_COL, FIELD_MARK); break;
    case MARK_COL: put_cursor(b, CHECK_NUMBER_COL, FIELD_CHECK_NUMBER); break;
    case CHECK_NUMBER_COL: put_cursor(b, DESCRIPTION_LAST_COL, FIELD_DESCRIPTION); break;
    case DESCRIPTION_FIRST_COL: put_cursor(b, DATE_COL, FIELD_DATE); break;
    case DATE_COL: scr_bell(); break;
    default: --b.col; break;   // inside the description
    }
}

// Tab: the start of the next field; there is none after the DEBIT amount.
void next_field(BrowseState& b) {
    int field = b.field + 1;
    if (field > FIELD_DEBIT) {
        scr_bell();
        return;
    }
    put_cursor(b, FIELD_COLS[field], field);
}

// Home: the first entry of the register, or first the entry at the top of the window.
void first_entry(const LedrikState& s, BrowseState& b) {
    put_cursor(b, DATE_COL, FIELD_DATE);
    if (b.n < WINDOW_LINES) {
        // every entry is on the screen, the last on the last entry row
        b.slot = 1;
        b.row = LAST_ENTRY_ROW - (b.n - 2);
    } else if (b.slot == 1) {
        // already there
    } else if (b.row != WINDOW_TOP_ROW) {
        b.slot -= b.row - WINDOW_TOP_ROW;
        b.row = WINDOW_TOP_ROW;
    } else {
        scr_goto(WINDOW_TOP_ROW, FIRST_COL);
        for (int k = 1; k <= WINDOW_LINES; ++k) draw_register_line(s, k);
        b.slot = 1;
    }
    scr_goto(b.row, DATE_COL);
    show_year(year_index_of(s, b.slot));
}

// The field rules of the current entry's kind: a cleared or deleted entry's amount
// cannot be edited, a credit has no DEBIT and a debit no CREDIT, and a deleted entry,
// a withdrawal or interest entry and a credit keep their description and check number.
void apply_field_rules(const LedrikState& s, BrowseState& b, int key) {
    if (b.col > MARK_COL) {
        if (has_flag(s, b, FLAG_CLEARED | FLAG_DELETED)) {
            put_cursor(b, MARK_COL, FIELD_MARK);
            if (key != KEY_UP && key != KEY_DOWN) scr_bell();
        }
        bool credit = has_flag(s, b, FLAG_CREDIT);
        if (credit && b.col == DEBIT_COL)
            put_cursor(b, CREDIT_COL, FIELD_CREDIT);
        else if (!credit && b.col == CREDIT_COL)
            put_cursor(b, DEBIT_COL, FIELD_DEBIT);
    } else if (has_flag(s, b, FLAG_DELETED | FLAG_DEBIT_PLAIN | FLAG_CREDIT)) {
        if (b.col > DATE_COL && b.col < MARK_COL) {
            if (key == KEY_RIGHT)
                put_cursor(b, MARK_COL, FIELD_MARK);
            else
                put_cursor(b, DATE_COL, FIELD_DATE);
        }
    }
}

// The screen as the entry loop first shows it: the box on rows 1 to 3, the last 19
// entries down to row 22 and the start of the new entry's line on row 23.
void redraw_for_new_entry(const LedrikState& s, int n) {
    scr_clear();
    scr_goto(PARKING_ROW, FIRST_COL);
    draw_register_header();
    for (int k = std::max(1, n - LINES_ABOVE_NEW_ENTRY); k <= n - 1; ++k) draw_register_line(s, k);
    scr_printf("%c ", COLUMN_BAR);
    scr_puts("\n\n");
}

}  // namespace

BrowseState start_browse(LedrikState& s, int n) {
    s.commands_off = 1;
    scr_up();
    BrowseState b;
    b.n = n;
    b.row = LAST_ENTRY_ROW;
    b.slot = n - 1;
    b.last_slot = n - 1;
    put_cursor(b, DATE_COL, FIELD_DATE);
    draw_status_line(s, LAST_ENTRY_ROW, DATE_COL, b.slot);
    return b;
}

BrowseStep browse_move_down(const LedrikState& s, BrowseState& b) {
    scr_down();
    if (b.row == LAST_ENTRY_ROW && b.slot == b.last_slot) {
        scr_goto(EDIT_ROW, DATE_COL);
        return BrowseStep::end;
    }
    if (b.row == EDIT_ROW) {
        ++b.slot;
        scroll_register_up(b.slot);
        scr_goto(EDIT_ROW, FIRST_COL);
        if (b.slot == b.n) {
            scr_printf("%c ", COLUMN_BAR);   // the start of the new entry's line
            return BrowseStep::end;
        }
        draw_register_line(s, b.slot);
        scr_goto(b.row, b.col);
    } else {
        ++b.row;
        ++b.slot;
    }
    follow_year(s, b.slot - 1, b.slot);
    return BrowseStep::go_on;
}

BrowseStep browse_key(LedrikState& s, BrowseState& b, int key) {
    switch (key) {
    case KEY_UP: move_up(s, b); break;
    case KEY_DOWN:
        if (browse_move_down(s, b) == BrowseStep::end) return BrowseStep::end;
        break;
    case KEY_RIGHT: column_right(s, b); break;
    case KEY_LEFT:
    case KEY_BACKSPACE_CHAR:
    case KEY_DEL_CHAR: column_left(b); break;
    case KEY_TAB:
        next_field(b);
        key = KEY_RIGHT;   // the field rules treat Tab as a move right
        break;
    case KEY_CR:
        put_cursor(b, DATE_COL, FIELD_DATE);
        scr_goto(b.row, DATE_COL);
        if (browse_move_down(s, b) == BrowseStep::end) return BrowseStep::end;
        break;
    case KEY_HOME: first_entry(s, b); break;
    case KEY_F1: change_browse_category(s, b); break;
    default: edit_browse_field(s, b, key); break;
    }
    apply_field_rules(s, b, key);
    scr_goto(b.row, b.col);
    return BrowseStep::go_on;
}

void leave_browse(const LedrikState& s, BrowseState& b) {
    if (b.last_slot - b.slot > FAR_ABOVE_LAST) {
        redraw_for_new_entry(s, b.n);
        return;
    }
    while (browse_move_down(s, b) != BrowseStep::end) {}
}

void browse_register(LedrikState& s, int n) {
    if (n <= 1) return;
    BrowseState b = start_browse(s, n);
    for (;;) {
        // commands_off is set: F4, F5 and Ctrl-C come as plain keys, never as commands
        int key = read_command_key(s).key;
        if (key == KEY_ESC) {
            leave_browse(s, b);
            break;
        }
        if (browse_key(s, b, key) == BrowseStep::end) break;
    }
    s.commands_off = 0;
}
