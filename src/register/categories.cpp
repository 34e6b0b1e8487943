// Categories: a name typed on row 25 (F1) gives an entry its category, adding the name
// to the shared table when the user agrees; F2 lists all 31 numbers with their names
// and then rebuilds the register screen with the line being typed.
#include "categories.h"

#include "console/console.h"
#include "editors.h"
#include "console/keyboard.h"
#include "console/keys.h"
#include "ledrik_layout.h"
#include "ledrik_state.h"
#include "files/records.h"
#include "register_screen.h"
#include "files/text.h"

#include <algorithm>

namespace {

constexpr char CATEGORY_PROMPT[] = "   CATEGORY = ";
constexpr char MSG_NO_MORE_CATEGORIES[] = "\rNO MORE CATEGORY'S AVAILABLE! ";
constexpr char MSG_TYPE_SPACE[] = "TYPE SPACE TO CONTINUE.";
constexpr char MSG_NEW_CATEGORY[] = "\rNEW CATEGORY - ";
constexpr char MSG_ADD_IT[] = "DO YOU WANT TO ADD IT (Y/N)? ";
constexpr char MSG_ANY_KEY[] = "\tTYPE ANY KEY TO CONTINUE";
constexpr char LIST_ITEM_FORMAT[] = "%2d - %12s";
constexpr char LIST_UNUSED_FORMAT[] = "%2d -     NOT USED";

// The slot holding exactly this name among categories 1 to category_count - 1; 0 if none.
int find_category(const CategoryTable& t, std::string_view name) {
    for (int k = 1; k < t.category_count; ++k)
        if (category_name(t, k) == name) return k;
    return 0;
}

// Category k of the list at (row, col): its number and name, or NOT USED; the right
// column ends its items with a line feed.
void draw_list_item(const LedrikState& s, int k, int row, int col, bool line_feed) {
    const CategoryTable& t = s.category_table;
    scr_goto(row, col);
    if (k < t.category_count)
        scr_printf(LIST_ITEM_FORMAT, k, category_name(t, k));
    else
        scr_printf(LIST_UNUSED_FORMAT, k);
    if (line_feed) scr_putc('\n');
}

}  // namespace

void choose_category(LedrikState& s, int count, int i) {
    scr_clear_line(STATUS_ROW);
    scr_puts(CATEGORY_PROMPT);
    char name[CATEGORY_NAME_SIZE] = {};
    int length = edit_category_name(name, CATEGORY_NAME_MAXIMUM);
    assign_category(s, std::string_view(name, static_cast<size_t>(std::max(0, length))), i);
    scr_goto(EDIT_ROW, CATEGORY_MARK_COL);
    scr_putc(entry_category(entry_at(s, i)) != 0 ? CATEGORY_MARK : COLUMN_BAR);
    scr_goto(EDIT_ROW, DESCRIPTION_FIRST_COL + count);
}

void assign_category(LedrikState& s, std::string_view name, int i) {
    if (!name.empty()) {
        EntryRecord& e = entry_at(s, i);
        CategoryTable& t = s.category_table;
        e.flags &= static_cast<uint16_t>(~CATEGORY_MASK);
        if (int k = find_category(t, name); k != 0) {
            e.flags |= static_cast<uint16_t>(k);
        } else if (t.category_count >= static_cast<int>(CATEGORY_SLOTS)) {
            scr_puts(MSG_NO_MORE_CATEGORIES);
            scr_puts(MSG_TYPE_SPACE);
            scr_bell();
            kbd_raw_first();
        } else {
            scr_puts(MSG_NEW_CATEGORY);
            scr_puts(MSG_ADD_IT);
            int key = kbd_raw_first();
            if (is_yes_key(key)) {
                set_category_name(t, t.category_count, name);
                e.flags |= static_cast<uint16_t>(t.category_count);
                ++t.category_count;
            }
        }
    }
    draw_category_keys(s, FIRST_ROW, FIRST_COL, i);
}

void list_categories(const LedrikState& s, int count, int i) {
    scr_clear();
    scr_goto(FIRST_ROW, FIRST_COL);
    scr_puts("\n\n\n");
    for (int r = 1; r <= CATEGORY_LIST_LEFT_ROWS; ++r) {
        int row = r + CATEGORY_LIST_FIRST_ROW - 1;
        draw_list_item(s, r, row, CATEGORY_LIST_LEFT_COL, false);
        if (r <= CATEGORY_LIST_RIGHT_ROWS)
            draw_list_item(s, r + CATEGORY_LIST_LEFT_ROWS, row, CATEGORY_LIST_RIGHT_COL, true);
    }
    scr_clear_line(STATUS_ROW);
    scr_puts(MSG_ANY_KEY);
    kbd_raw_first();

    redraw_register(s, i);
    draw_category_keys(s, EDIT_ROW, FIRST_COL, i);
    // The line as far as it was typed; column 10 shows the rule whatever the category.
    const EntryRecord& e = entry_at(s, i);
    scr_printf("%c ", COLUMN_BAR);
    scr_write(date_text(e.date));
    scr_printf(" %c ", COLUMN_BAR);
    for (int k = 0; k < count && k < static_cast<int>(DESCRIPTION_SIZE); ++k)
        scr_putc(static_cast<uint8_t>(e.description[k]));
}
