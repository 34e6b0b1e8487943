// The import review screen's key loop: the downloaded lines in a window that scrolls
// a line at a time at its edges and a page at a time, Space turning a line's action,
// Enter choosing a matched line's entry or changing a new entry's fields, F1 a new
// entry's category; F4 and ESC end it. Nothing here touches the register.
#include "import_review_screen.h"

#include "console/console.h"
#include "console/keys.h"
#include "editors.h"
#include "import_questions_draw.h"
#include "import_review_draw.h"
#include "import_review_layout.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Where the window and the cursor stand among the lines.
struct ReviewView {
    int top = 0;       // the index of the line on the window's first row
    int current = 0;   // the index of the cursor's line
};

int line_count(const std::vector<ReviewLine>& lines) { return static_cast<int>(lines.size()); }
int row_of(const ReviewView& v, int index) { return REVIEW_LIST_TOP_ROW + index - v.top; }
bool on_window(const ReviewView& v, int index) { return index >= v.top && index < v.top + REVIEW_LIST_ROWS; }

const ReviewLine* line_at(const std::vector<ReviewLine>& lines, int index) {
    return index >= 0 && index < line_count(lines) ? &lines[static_cast<std::size_t>(index)] : nullptr;
}

void draw_list(const LedrikState& s, const std::vector<ReviewLine>& lines, const ReviewView& v) {
    for (int k = 0; k < REVIEW_LIST_ROWS; ++k) draw_review_row(s, REVIEW_LIST_TOP_ROW + k, line_at(lines, v.top + k));
}

void draw_screen(const LedrikState& s, const std::vector<ReviewLine>& lines, const ReviewView& v,
                 const ReviewHeading& heading) {
    scr_clear();
    draw_review_heading(heading);
    draw_review_box();
    draw_list(s, lines, v);
    draw_review_counts(lines);
    draw_import_key_bar(s, KEY_BAR_REVIEW);
}

// The cursor on the current line's action; with no lines, on the first row.
void place_cursor(const std::vector<ReviewLine>& lines, const ReviewView& v) {
    scr_goto(lines.empty() ? REVIEW_LIST_TOP_ROW : row_of(v, v.current), REVIEW_ACTION_COL);
}

// The line's row, where the window shows it, and the counts it changes.
void redraw_line(const LedrikState& s, const std::vector<ReviewLine>& lines, const ReviewView& v, int index) {
    if (on_window(v, index)) draw_review_row(s, row_of(v, index), line_at(lines, index));
    draw_review_counts(lines);
}

// ---- Moving ----------------------------------------------------------------------------

// The window scrolled up (or down) a line, the new line drawn at the edge.
void scroll_list(const LedrikState& s, const std::vector<ReviewLine>& lines, ReviewView& v, int by) {
    scr_scroll(REVIEW_LIST_TOP_ROW, REVIEW_LIST_BOTTOM_ROW, FIRST_COL, REVIEW_BOX_LAST_COL, static_cast<int16_t>(by));
    v.top += by;
    if (by > 0)
        draw_review_row(s, REVIEW_LIST_BOTTOM_ROW, line_at(lines, v.top + REVIEW_LIST_ROWS - 1));
    else
        draw_review_row(s, REVIEW_LIST_TOP_ROW, line_at(lines, v.top));
}

// The cursor onto the line of that index, the window following it: by a line when it
// moves a line, else drawn afresh around it.
void move_to(const LedrikState& s, const std::vector<ReviewLine>& lines, ReviewView& v, int index) {
    v.current = index;
    int top = v.top;
    if (index < top) top = index;
    if (index >= top + REVIEW_LIST_ROWS) top = index - REVIEW_LIST_ROWS + 1;
    if (top == v.top) return;
    if (top == v.top + 1 || top == v.top - 1) {
        scroll_list(s, lines, v, top - v.top);
        return;
    }
    v.top = top;
    draw_list(s, lines, v);
}

// Up or Down: there is no line past the first or the last.
void step(const LedrikState& s, const std::vector<ReviewLine>& lines, ReviewView& v, int by) {
    const int index = v.current + by;
    if (index < 0 || index >= line_count(lines)) {
        scr_bell();
        return;
    }
    move_to(s, lines, v, index);
}

// PgUp or PgDn: the window a page further, the cursor on the same row of it where the
// lines reach.
void page(const LedrikState& s, const std::vector<ReviewLine>& lines, ReviewView& v, int by) {
    const int count = line_count(lines);
    if (count == 0 || (by < 0 && v.current == 0) || (by > 0 && v.current == count - 1)) {
        scr_bell();
        return;
    }
    const int top = std::clamp(v.top + by * REVIEW_LIST_ROWS, 0, std::max(0, count - REVIEW_LIST_ROWS));
    v.current = std::clamp(v.current + by * REVIEW_LIST_ROWS, 0, count - 1);
    if (top != v.top) {
        v.top = top;
        draw_list(s, lines, v);
    }
}

// ---- The candidates --------------------------------------------------------------------

// The entries Enter offers the line, as far as they are the register's.
std::vector<int> offered_slots(const ReviewLine& line, int n) {
    std::vector<int> slots = candidate_slots(line);
    std::erase_if(slots, [n](int slot) { return slot < 1 || slot >= n; });
    return slots;
}

// Enter on a MATCH or AMBIGUOUS line: its candidates in a box over the list, the cursor
// on the entry it matches. Enter takes the entry under the cursor (the bell when
// another line has it), ESC leaves the line as it was.
void choose(LedrikState& s, int n, std::vector<ReviewLine>& lines, ReviewView& v) {
    const auto index = static_cast<std::size_t>(v.current);
    const std::vector<int> slots = offered_slots(lines[index], n);
    if (slots.empty()) {
        scr_bell();
        return;
    }
    const int count = static_cast<int>(slots.size());
    auto matched = std::find(slots.begin(), slots.end(), lines[index].slot);
    int at = matched == slots.end() ? 0 : static_cast<int>(matched - slots.begin());
    int top = std::clamp(at - CHOICE_ROWS + 1, 0, std::max(0, count - CHOICE_ROWS));
    draw_import_key_bar(s, KEY_BAR_REVIEW_CHOICE);
    for (bool done = false; !done;) {
        draw_choice_box(s, lines, index, slots, top);
        scr_goto(CHOICE_FIRST_ROW + at - top, CHOICE_DATE_COL);
        switch (read_command_key(s).key) {
        case KEY_UP:
            if (at == 0) scr_bell(); else --at;
            break;
        case KEY_DOWN:
            if (at == count - 1) scr_bell(); else ++at;
            break;
        case KEY_CR:
            if (choose_candidate(lines, index, slots[static_cast<std::size_t>(at)]))
                done = true;
            else
                scr_bell();
            break;
        case KEY_ESC: done = true; break;
        default: scr_bell(); break;
        }
        top = std::clamp(top, at - CHOICE_ROWS + 1, at);
    }
    draw_list(s, lines, v);
    draw_review_counts(lines);
    draw_import_key_bar(s, KEY_BAR_REVIEW);
}

// ---- A new entry's fields ------------------------------------------------------------

// F1 on a new entry: the list of categories over the window and its number asked on
// row 25. Nothing typed, or ESC, keeps the category it has; 0 takes it away; a number
// past the categories in use rings the bell and is asked again.
void give_category(LedrikState& s, std::vector<ReviewLine>& lines, const ReviewView& v) {
    EntryRecord& r = lines[static_cast<std::size_t>(v.current)].entry.record;
    draw_category_panel(s.category_table);
    const int right_col = static_cast<int>(std::strlen(MSG_CATEGORY_NUMBER)) + CATEGORY_NUMBER_DIGITS;
    for (;;) {
        scr_clear_line(STATUS_ROW);
        scr_puts(MSG_CATEGORY_NUMBER);
        DigitField field = open_number(CATEGORY_NUMBER_DIGITS, STATUS_ROW, right_col);
        scr_goto(STATUS_ROW, right_col);
        const int16_t number = edit_number(s, field).value;
        if (pop_pushed_key(s.pushed_keys) == KEY_ESC || field.count == 0) break;
        if (number < s.category_table.category_count) {
            r.flags = static_cast<uint16_t>((r.flags & ~CATEGORY_MASK) | static_cast<uint16_t>(number));
            break;
        }
        scr_bell();
    }
    draw_list(s, lines, v);
    draw_review_counts(lines);
    draw_import_key_bar(s, KEY_BAR_REVIEW);
}

// The keys the description takes: what the register's description editor types or
// erases. The others are the review's own.
bool types_description(int16_t key) { return (key >= ' ' && key < 0x7F) || is_erase_key(key); }

// The description typed behind the text it has, through the register's description
// editor a key at a time, so that ESC can give the old text back. True once Enter
// takes it; F1 gives the entry a category on the way.
bool edit_line_description(LedrikState& s, std::vector<ReviewLine>& lines, const ReviewView& v) {
    ReviewLine& line = lines[static_cast<std::size_t>(v.current)];
    EntryRecord& r = line.entry.record;
    const int row = row_of(v, v.current);
    for (;;) {
        draw_import_key_bar(s, KEY_BAR_REVIEW_FIELDS);
        scr_goto(row, REVIEW_DESCRIPTION_COL + static_cast<int>(entry_description(r).size()));
        const int16_t key = read_command_key(s).key;
        if (key == KEY_CR) return true;
        if (key == KEY_ESC) return false;
        if (key == KEY_F1) {
            give_category(s, lines, v);
        } else if (types_description(key)) {
            // The editor ends on the CR pushed under the key.
            push_back_key(s.pushed_keys, KEY_CR);
            push_back_key(s.pushed_keys, key);
            edit_description(s, r);
        } else {
            scr_bell();
        }
    }
}

// A check's number in the C# column; nothing typed keeps it. False on ESC.
bool edit_line_check(LedrikState& s, EntryRecord& r, int row) {
    scr_goto(row, REVIEW_CHECK_FIRST_COL);
    scr_puts(std::string(REVIEW_CHECK_WIDTH, ' '));
    DigitField field = open_number(CHECK_NUMBER_DIGITS, row, REVIEW_CHECK_COL);
    scr_goto(row, REVIEW_CHECK_COL);
    const int16_t number = edit_number(s, field).value;
    if (pop_pushed_key(s.pushed_keys) == KEY_ESC) return false;
    if (field.count > 0) r.check_number = number;
    return true;
}

// Enter on a NEW line: its description, then a check's number. ESC gives the line
// back as it was before Enter.
void edit_new_entry(LedrikState& s, std::vector<ReviewLine>& lines, const ReviewView& v) {
    ReviewLine& line = lines[static_cast<std::size_t>(v.current)];
    const NewEntry before = line.entry;
    bool kept = edit_line_description(s, lines, v);
    if (kept && line.entry.kind == NewEntryKind::check) kept = edit_line_check(s, line.entry.record, row_of(v, v.current));
    if (!kept) line.entry = before;
    redraw_line(s, lines, v, v.current);
    draw_import_key_bar(s, KEY_BAR_REVIEW);
}

// ---- The keys --------------------------------------------------------------------------

void enter(LedrikState& s, int n, std::vector<ReviewLine>& lines, ReviewView& v) {
    if (lines.empty()) {
        scr_bell();
        return;
    }
    switch (lines[static_cast<std::size_t>(v.current)].action) {
    case ReviewAction::match:
    case ReviewAction::ambiguous: choose(s, n, lines, v); break;
    case ReviewAction::new_entry: edit_new_entry(s, lines, v); break;
    case ReviewAction::skip:
    case ReviewAction::reused: scr_bell(); break;
    }
}

void cycle(const LedrikState& s, std::vector<ReviewLine>& lines, const ReviewView& v) {
    if (lines.empty()) {
        scr_bell();
        return;
    }
    cycle_action(lines, static_cast<std::size_t>(v.current));
    redraw_line(s, lines, v, v.current);
}

void category(LedrikState& s, std::vector<ReviewLine>& lines, const ReviewView& v) {
    if (lines.empty() || lines[static_cast<std::size_t>(v.current)].action != ReviewAction::new_entry) {
        scr_bell();
        return;
    }
    give_category(s, lines, v);
    redraw_line(s, lines, v, v.current);
}

ReviewExit review(LedrikState& s, int n, std::vector<ReviewLine>& lines, const ReviewHeading& heading) {
    ReviewView v;
    draw_screen(s, lines, v, heading);
    for (;;) {
        draw_review_detail(s, line_at(lines, v.current));
        place_cursor(lines, v);
        switch (read_command_key(s).key) {
        case KEY_UP: step(s, lines, v, -1); break;
        case KEY_DOWN: step(s, lines, v, 1); break;
        case KEY_PGUP: page(s, lines, v, -1); break;
        case KEY_PGDN: page(s, lines, v, 1); break;
        case KEY_HOME:
            if (!lines.empty()) move_to(s, lines, v, 0);
            break;
        case ' ': cycle(s, lines, v); break;
        case KEY_CR: enter(s, n, lines, v); break;
        case KEY_F1: category(s, lines, v); break;
        case KEY_F4: return ReviewExit::apply;
        case KEY_ESC: return ReviewExit::drop;
        default: scr_bell(); break;
        }
    }
}

}  // namespace

ReviewExit run_import_review(LedrikState& s, int n, std::vector<ReviewLine>& lines, const ReviewHeading& heading) {
    // The screen's own keys: F4 applies, and Ctrl-C and F5 are plain keys it refuses,
    // since the account is not saved or left from here.
    const int16_t commands_were = s.commands_off;
    s.commands_off = 1;
    const ReviewExit exit = review(s, n, lines, heading);
    s.commands_off = commands_were;
    return exit;
}
