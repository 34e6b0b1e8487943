// The register screen: the ruled box of column titles, one 80-column line per entry,
// the status line on row 25 with its two legends, and the scrolling register window
// between the box and the current line on row 23.
#include "register_screen.h"

#include "console/console.h"
#include "ledrik_layout.h"
#include "ledrik_state.h"
#include "files/records.h"
#include "files/text.h"

#include <algorithm>
#include <string>

namespace {

// The widths between the box's vertical rules (columns 1, 10, 36, 43, 47, 58, 69, 80).
constexpr int BOX_WIDTHS[] = {8, 25, 6, 3, 10, 10, 10};
constexpr char BOX_TITLES[] =
    "\xB3 DATE   \xB3  DESCRIPTION            \xB3  C#  \xB3 X \xB3 DEBIT    \xB3 CREDIT   \xB3 BALANCE  \xB3\n";

constexpr char LEFT_FORMAT[] = "LEFT = %4d       ";
constexpr char YEAR_FORMAT[] = "\x1bp%4d\x1bq";
constexpr char BALANCE_FORMAT[] = "    RECONCILED BALANCE = %9s   ";
constexpr char CATEGORY_LEGEND[] = "F1\x1bpCAT\x1bq    F2\x1bpLIST\x1bq   ";
constexpr char DELETED_TEXT[] = "DELETED";
constexpr char AMOUNT_MASK[] = " *****.**";
constexpr char EMPTY_AMOUNT[] = "          %c";   // nine blanks and the rule behind them
constexpr char AMOUNT_THEN_EMPTY[] = " %c         ";  // the rule, then nine blanks

// The amount columns of an entry that is not deleted: the cleared mark, then DEBIT
// and CREDIT, one of them blank. A debit shows its amount with the sign turned, and a
// credit card turns every sign once more; the text of a turned sign is the true one,
// also for the smallest amount, which has no negation among amounts.
void draw_amount_columns(const LedrikState& s, const EntryRecord& e) {
    scr_printf((e.flags & FLAG_CLEARED) ? "X %c" : "  %c", COLUMN_BAR);
    bool card = s.account.header.account_type == ACCOUNT_CREDIT_CARD;
    if (e.flags & FLAG_CREDIT) {
        scr_printf(EMPTY_AMOUNT, COLUMN_BAR);
        scr_printf("%9s", card ? negated_amount_string(e.amount) : amount_string(e.amount));
    } else {
        scr_printf("%9s", card ? amount_string(e.amount) : negated_amount_string(e.amount));
        scr_printf(AMOUNT_THEN_EMPTY, COLUMN_BAR);
    }
}

// A deleted entry's amount columns: "D" and the mask in its own column.
void draw_deleted_columns(const EntryRecord& e) {
    scr_printf("D %c", COLUMN_BAR);
    if (e.flags & FLAG_CREDIT) {
        scr_printf(EMPTY_AMOUNT, COLUMN_BAR);
        scr_printf(AMOUNT_MASK);
    } else {
        scr_printf(AMOUNT_MASK);
        scr_printf(AMOUNT_THEN_EMPTY, COLUMN_BAR);
    }
}

// Whether the box stands fixed on rows 1 to 3 while entry n comes onto the line being
// typed: there are more earlier entries than fit above it.
bool box_fixed_for(int n) { return n - 1 > LINES_ABOVE_NEW_ENTRY; }

// The smaller of the free memory slots and the disk budget.
int32_t entries_left(const LedrikState& s) {
    return std::min<int32_t>(s.slots_left, disk_left(s));
}

}  // namespace

void draw_register_header() {
    scr_puts(ruled_line(BOX_WIDTHS, BOX_TOP_LEFT, BOX_DOWN_TEE, BOX_TOP_RIGHT));
    scr_puts(BOX_TITLES);
    scr_puts(ruled_line(BOX_WIDTHS, BOX_LEFT_TEE, BOX_CROSS, BOX_RIGHT_TEE));
}

void draw_register_line(const LedrikState& s, int i) {
    const RegisterEntry& r = slot(s, i);
    const EntryRecord& e = r.entry;
    bool deleted = e.flags & FLAG_DELETED;
    scr_printf("%c ", COLUMN_BAR);
    scr_write(date_text(e.date));
    scr_printf(" %c ", entry_category(e) != 0 ? CATEGORY_MARK : COLUMN_BAR);
    scr_printf("%-23s", deleted ? std::string_view(DELETED_TEXT) : entry_description(e));
    scr_printf(" %c ", COLUMN_BAR);
    if (e.check_number != 0)
        scr_printf("%4d %c ", e.check_number, COLUMN_BAR);
    else
        scr_printf("     %c ", COLUMN_BAR);
    if (deleted)
        draw_deleted_columns(e);
    else
        draw_amount_columns(s, e);
    scr_printf(" %c%9s %c", COLUMN_BAR, amount_string(r.balance), COLUMN_BAR);
    scr_putc('\n');
}

void draw_status_line(const LedrikState& s, int row, int col, int i) {
    draw_status_line_for_date(s, row, col, i != 0 ? entry_date(entry_at(s, i)) : EntryDate{});
}

void draw_status_line_for_date(const LedrikState& s, int row, int col, EntryDate date) {
    scr_goto(STATUS_ROW, FIRST_COL);
    // An entry whose date is not typed yet (the new line's slot is cleared) shows the
    // account's last date rather than the year 1900.
    if (date == EntryDate{}) date = header_last_date(s.account.header);
    scr_printf(LEFT_FORMAT, entries_left(s));
    scr_reverse_on();
    scr_printf(YEAR_FORMAT, date.full_year());
    scr_reverse_off();
    scr_puts(s.account.key_bar);
    // The balance text is at most 12 characters, so only trailing blanks can reach
    // past column 78, and those are left off.
    std::string balance = format_text(BALANCE_FORMAT, {amount_string(s.account.reconciled_balance_shown)});
    int row_now = 0, col_now = 0;
    scr_where(row_now, col_now);
    balance.resize(std::min<size_t>(balance.size(), static_cast<size_t>(std::max(0, STATUS_LAST_COL - col_now + 1))));
    scr_puts(balance);
    scr_goto(row, col);
}

void draw_category_keys(const LedrikState& s, int row, int col, int i) {
    draw_status_line(s, STATUS_ROW, FIRST_COL, i);
    scr_puts(CATEGORY_LEGEND);
    scr_goto(row, col);
}

void show_year(int year_index) {
    scr_save_cursor();
    scr_goto(STATUS_ROW, STATUS_YEAR_COL);
    scr_reverse_on();
    scr_printf("%4d", year_index + DATE_BASE_YEAR);
    scr_reverse_off();
    scr_restore_cursor();
}

void scroll_register_up(int n) {
    scr_scroll(box_fixed_for(n) ? WINDOW_TOP_ROW : FIRST_ROW, EDIT_ROW, FIRST_COL, SCREEN_COLS, 1);
}

void scroll_register_down() {
    scr_scroll(WINDOW_TOP_ROW, EDIT_ROW, FIRST_COL, SCREEN_COLS, -1);
}

void redraw_register(const LedrikState& s, int c) {
    // The box starts on rows 22-24; from there every line feed on row 25 pushes the
    // whole screen up one line, so the entries rise under it one by one.
    scr_clear();
    scr_goto(PARKING_ROW, FIRST_COL);
    draw_register_header();
    // With the box fixed, one entry more than fits is drawn: the window's scroll
    // takes it off again.
    for (int k = std::max(1, c - WINDOW_LINES); k < c; ++k) draw_register_line(s, k);
    scr_putc('\n');
    if (box_fixed_for(c))
        scroll_register_up(c);
    else
        scr_putc('\n');
    draw_status_line(s, EDIT_ROW, FIRST_COL, c);
}
