// The statement screen's questions and key loop: the date and the ending balance
// through the register's own editors, then the list with the cursor on the mark of
// its entry, scrolling a line at a time at the window's edges and a page at a time.
#include "statement_screen.h"

#include "command_keys.h"
#include "console/console.h"
#include "console/keys.h"
#include "editors.h"
#include "save.h"
#include "save_room.h"
#include "statement.h"
#include "statement_draw.h"
#include "statement_layout.h"
#include "statement_save.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The entries listed and where the cursor and the window stand among them.
struct StatementView {
    std::vector<SlotRef> listed;
    int top = 0;       // the index of the entry on the window's first row
    int current = 0;   // the index of the cursor's entry
};

int listed_count(const StatementView& v) { return static_cast<int>(v.listed.size()); }
int row_of(const StatementView& v, int index) { return STATEMENT_LIST_TOP_ROW + index - v.top; }

StatementView view_for(const LedrikState& s, int n, EntryDate date) { return {statement_slots(s, n, date), 0, 0}; }

void draw_list(const LedrikState& s, const StatementView& v) {
    for (int k = 0; k < STATEMENT_LIST_ROWS; ++k) {
        int index = v.top + k;
        std::optional<SlotRef> e;
        if (index < listed_count(v)) e = v.listed[static_cast<size_t>(index)];
        draw_statement_row(s, STATEMENT_LIST_TOP_ROW + k, e);
    }
}

// The whole screen for the statement as shown, with the key bar given.
void draw_screen(const LedrikState& s, int n, const StatementView& v, const StatementSession& shown, const char* keys) {
    scr_clear();
    draw_statement_box();
    draw_list(s, v);
    draw_statement_labels();
    draw_statement_figures(s, n, shown);
    draw_statement_key_bar(s, keys, shown.date);
}

void place_cursor(const StatementView& v) {
    scr_goto(v.listed.empty() ? STATEMENT_LIST_TOP_ROW : row_of(v, v.current), STATEMENT_MARK_COL);
}

// The window's first row scrolled up (or down) a line, the new line drawn at the edge.
void scroll_list(const LedrikState& s, StatementView& v, int lines) {
    scr_scroll(STATEMENT_LIST_TOP_ROW, STATEMENT_LIST_BOTTOM_ROW, FIRST_COL, STATEMENT_BOX_LAST_COL,
               static_cast<int16_t>(lines));
    v.top += lines;
    if (lines > 0)
        draw_statement_row(s, STATEMENT_LIST_BOTTOM_ROW, v.listed[static_cast<size_t>(v.top + STATEMENT_LIST_ROWS - 1)]);
    else
        draw_statement_row(s, STATEMENT_LIST_TOP_ROW, v.listed[static_cast<size_t>(v.top)]);
}

// The cursor onto the entry of that index, the window following it: by a line when it
// moves a line, else drawn afresh around it.
void move_to(const LedrikState& s, StatementView& v, int index) {
    v.current = index;
    int top = v.top;
    if (index < top) top = index;
    if (index >= top + STATEMENT_LIST_ROWS) top = index - STATEMENT_LIST_ROWS + 1;
    if (top == v.top) return;
    if (top == v.top + 1 || top == v.top - 1) {
        scroll_list(s, v, top - v.top);
        return;
    }
    v.top = top;
    draw_list(s, v);
}

// Up or Down: the entry above or below; there is none past the first or the last.
void step(const LedrikState& s, StatementView& v, int by) {
    int index = v.current + by;
    if (index < 0 || index >= listed_count(v)) {
        scr_bell();
        return;
    }
    move_to(s, v, index);
}

// PgUp or PgDn: the window a page further, the cursor on the same row of it where
// the entries reach.
void page(const LedrikState& s, StatementView& v, int by) {
    const int count = listed_count(v);
    if (count == 0 || (by < 0 && v.current == 0) || (by > 0 && v.current == count - 1)) {
        scr_bell();
        return;
    }
    const int top = std::clamp(v.top + by * STATEMENT_LIST_ROWS, 0, std::max(0, count - STATEMENT_LIST_ROWS));
    v.current = std::clamp(v.current + by * STATEMENT_LIST_ROWS, 0, count - 1);
    if (top != v.top) {
        v.top = top;
        draw_list(s, v);
    }
}

// Space turns the current entry's mark, X sets it; a change shows at once in the
// figures and the cursor goes on to the next entry, as marking does in browse mode.
void change_mark(LedrikState& s, int n, StatementView& v, bool turn) {
    if (v.listed.empty()) {
        scr_bell();
        return;
    }
    const SlotRef e = v.listed[static_cast<size_t>(v.current)];
    const bool marked = (s.reg.entry_table[e].entry.flags & FLAG_CLEARED) != 0;
    if (set_statement_mark(s, n, e, turn ? !marked : true) != StatementMark::done) {
        scr_bell();
        return;
    }
    draw_statement_mark(s, row_of(v, v.current), e);
    draw_statement_figures(s, n, s.account.statement);
    // What F2 found was about the marks as they were.
    clear_finding();
    if (v.current + 1 < listed_count(v)) move_to(s, v, v.current + 1);
}

// F2: the first thing that may make up the difference, with the cursor on the first
// entry it names that the statement lists. Nothing is marked.
void find(const LedrikState& s, int n, StatementView& v) {
    const StatementSession& statement = s.account.statement;
    Finding f = find_difference(statement_entries(s, n, statement.date), statement_totals(s, n, statement).difference);
    show_finding(finding_text(s, f));
    for (SlotRef e : f.entries) {
        auto at = std::find(v.listed.begin(), v.listed.end(), e);
        if (at != v.listed.end()) {
            move_to(s, v, static_cast<int>(at - v.listed.begin()));
            return;
        }
    }
}

// F4 on a statement that does not balance: the bell, and row 25 says by how much and
// that F4 again saves all the same.
void warn_not_balanced(const LedrikState& s, int n) {
    std::string amount = statement_amount_text(statement_totals(s, n, s.account.statement).difference);
    amount.erase(0, amount.find_first_not_of(' '));
    std::string text = format_text(MSG_NOT_BALANCED, {amount});
    text.resize(std::min<size_t>(text.size(), STATUS_LAST_COL));
    scr_save_cursor();
    scr_clear_line(STATUS_ROW);
    scr_bell();
    scr_write(text);
    scr_restore_cursor();
}

// ---- The questions -------------------------------------------------------------------

// The statement date, typed in the date editor over the one offered on the figure
// row. A date before the last statement recorded (the history would run backwards)
// rings the bell and is asked again. Empty on ESC as the first key.
std::optional<EntryDate> ask_date(LedrikState& s, EntryDate offered, std::optional<EntryDate> not_before) {
    for (;;) {
        draw_statement_date(offered);
        draw_statement_key_bar(s, KEY_BAR_STATEMENT_DATE, offered);
        scr_goto(STATEMENT_FIGURE_ROW, STATEMENT_DATE_COL);
        int16_t key = read_command_key(s).key;
        if (key == KEY_ESC) return std::nullopt;
        blank_statement_year();
        scr_goto(STATEMENT_FIGURE_ROW, STATEMENT_DATE_COL);
        DateField field = open_date(offered, key);
        Edited<EntryDate> date = edit_date(s, field);
        // Up with nothing typed is no command here: the field goes on.
        while (date.command == EditCommand::up) date = edit_date(s, field);
        if (!not_before || date.value >= *not_before) return date.value;
        scr_bell();
    }
}

// The ending balance in the amount editor, a leading minus making it negative. CR
// with nothing typed takes the balance offered (0.00 when none is). Empty on ESC,
// first or ending the field.
std::optional<Amount> ask_ending_balance(LedrikState& s, EntryDate date, std::optional<Amount> offered) {
    draw_statement_key_bar(s, KEY_BAR_STATEMENT_BALANCE, date);
    draw_statement_ending(offered);
    scr_goto(STATEMENT_FIGURE_ROW, STATEMENT_ENDING_COL);
    const int16_t key = read_command_key(s).key;
    if (key == KEY_ESC) return std::nullopt;
    if (key == KEY_CR) return offered.value_or(0);
    draw_statement_ending(std::nullopt);
    const bool negative = key == '-';
    if (negative)
        draw_statement_minus();
    else
        push_back_key(s.pushed_keys, key);
    DigitField field = open_amount(STATEMENT_FIGURE_ROW, STATEMENT_ENDING_COL);
    const Amount typed = edit_amount(s, field).value;
    // The key that ended the field is left for the caller; only ESC means anything here.
    if (pop_pushed_key(s.pushed_keys) == KEY_ESC) return std::nullopt;
    if (field.count == 0) return offered.value_or(0);
    return negative ? -typed : typed;
}

// Both questions over the screen of the statement as it would list: the values of an
// offer, else the statement's own when one is open, else the date after the last one
// recorded. True once both are given; the statement is then open with them.
bool ask_statement(LedrikState& s, int n, const std::optional<StatementOffer>& offer = std::nullopt) {
    StatementSession& statement = s.account.statement;
    FileResult<StatementFile> history = read_statement_history(s.account_name);
    std::optional<StatementRecord> last = history ? last_statement(*history) : std::nullopt;
    StatementSession asked;
    asked.date = offer ? offer->date : statement.open ? statement.date : proposed_statement_date(s.account.header, last);
    std::optional<Amount> offered_ending;
    if (offer)
        offered_ending = offer->ending_balance;
    else if (statement.open)
        offered_ending = statement.ending_balance;
    draw_screen(s, n, view_for(s, n, asked.date), asked, KEY_BAR_STATEMENT_DATE);

    std::optional<EntryDate> date = ask_date(s, asked.date, last ? std::optional(last->statement_date) : std::nullopt);
    if (!date) return false;
    asked.date = *date;
    draw_list(s, view_for(s, n, asked.date));
    draw_statement_figures(s, n, asked);
    std::optional<Amount> ending = ask_ending_balance(s, asked.date, offered_ending);
    if (!ending) return false;
    statement = StatementSession{true, asked.date, *ending};
    budget_statement_room(s);
    return true;
}

// F4: a balanced statement is saved at once, one with a difference after the warning
// by the F4 that follows it. True once the account is saved; a save that could not be
// written gave the screen back as it was, and F4 starts over.
bool finish_statement(LedrikState& s, int n, bool& warned) {
    const bool balanced = statement_balanced(s, n);
    if (!balanced && !warned) {
        warn_not_balanced(s, n);
        warned = true;
        return false;
    }
    const StatementSave how = balanced ? StatementSave::if_balanced : StatementSave::forced;
    if (save_account(s, static_cast<int16_t>(n), how) == SaveOutcome::saved) return true;
    warned = false;
    draw_statement_key_bar(s, KEY_BAR_STATEMENT, s.account.statement.date);
    return false;
}

// F6: the statement's date and ending balance asked again (ESC keeps them), and the
// list for them, the cursor on the same entry where it is still listed.
void change_statement(LedrikState& s, int n, StatementView& v) {
    const SlotRef at = v.listed.empty() ? NO_SLOT : v.listed[static_cast<size_t>(v.current)];
    ask_statement(s, n);
    v = view_for(s, n, s.account.statement.date);
    draw_screen(s, n, v, s.account.statement, KEY_BAR_STATEMENT);
    auto found = std::find(v.listed.begin(), v.listed.end(), at);
    if (found != v.listed.end()) move_to(s, v, static_cast<int>(found - v.listed.begin()));
}

// The list of an open statement until ESC or a save.
StatementExit list_statement(LedrikState& s, int n) {
    StatementView v = view_for(s, n, s.account.statement.date);
    draw_screen(s, n, v, s.account.statement, KEY_BAR_STATEMENT);
    bool warned = false;   // F4 was refused: F4 now saves with the difference
    for (;;) {
        place_cursor(v);
        const int16_t key = read_command_key(s).key;
        if (warned && key != KEY_F4) {
            warned = false;
            draw_statement_key_bar(s, KEY_BAR_STATEMENT, s.account.statement.date);
        }
        switch (key) {
        case KEY_UP: step(s, v, -1); break;
        case KEY_DOWN: step(s, v, 1); break;
        case KEY_PGUP: page(s, v, -1); break;
        case KEY_PGDN: page(s, v, 1); break;
        case KEY_HOME:
            if (!v.listed.empty()) move_to(s, v, 0);
            break;
        case ' ': change_mark(s, n, v, true); break;
        case 'X':
        case 'x': change_mark(s, n, v, false); break;
        case KEY_F2: find(s, n, v); break;
        case KEY_F4:
            if (finish_statement(s, n, warned)) return StatementExit::closed;
            break;
        case KEY_F6: change_statement(s, n, v); break;
        case KEY_ESC: return StatementExit::back;
        default: scr_bell(); break;
        }
    }
}

}  // namespace

StatementExit run_statement(LedrikState& s, int n, const std::optional<StatementOffer>& offer) {
    // The screen's own keys: F4 is its save, and Ctrl-C and F5 are plain keys it refuses.
    s.commands_off = 1;
    StatementExit exit = StatementExit::back;
    // An offer is asked even over an open statement; ESC at it goes back to the register.
    const bool asked = offer ? ask_statement(s, n, offer) : s.account.statement.open || ask_statement(s, n);
    if (asked) exit = list_statement(s, n);
    s.commands_off = 0;
    return exit;
}
