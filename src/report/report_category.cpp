// The category list of the report program: numbers 1 to 16 on the left from column 9,
// 17 to 31 on the right from column 40, on rows 4 to 19; unused numbers say so.
#include "report_category.h"

#include "console/console.h"
#include "ledrep_layout.h"
#include "report_input.h"
#include "report_state.h"

namespace {

constexpr int NO_SUCH_CATEGORY = 32;

void list_row(const CategoryTable& table, int i) {
    int j = i + CATEGORY_CHOICE_ROWS;
    int count = table.category_count;
    int row = i + CATEGORY_CHOICE_FIRST_ROW - 1;
    if (i < count) {
        scr_printf("\t%2d - %20s", i, category_name(table, i));
        scr_goto(row, CATEGORY_CHOICE_RIGHT_COL);
        if (j < count)
            scr_printf("%2d - %s\n", j, category_name(table, j));
        else if (j != NO_SUCH_CATEGORY)
            scr_printf("%2d - NOT USED\n", j);
    } else {
        scr_printf("\t%2d - NOT USED", i);
        if (j != NO_SUCH_CATEGORY) {
            scr_goto(row, CATEGORY_CHOICE_RIGHT_COL);
            scr_printf("%2d - NOT USED\n", j);
        }
    }
}

}  // namespace

void choose_report_category(Ledrep& rep) {
    scr_clear();
    scr_puts("\n\n\n");
    for (int i = 1; i <= CATEGORY_CHOICE_ROWS; ++i) list_row(rep.settings.categories, i);
    scr_puts(MSG_WHICH_CATEGORY);
    rep.run.category_number = read_category_number(CATEGORY_NUMBER_DIGITS, rep.run.abort);
    scr_clear();
}
