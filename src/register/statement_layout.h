// The places of the statement screen, each named once: the ruled box of the entries
// with its columns, the rows of the figures under it with their columns, the finding
// row and the key bar on row 25.
#pragma once
#include "ledrik_layout.h"

// ---- Rows ----------------------------------------------------------------------------

// The box: its top rule, titles and the rule under them on rows 1 to 3, as the
// register's; then the list window and the bottom rule.
constexpr int STATEMENT_LIST_TOP_ROW = WINDOW_TOP_ROW;
constexpr int STATEMENT_LIST_ROWS = 15;
constexpr int STATEMENT_LIST_BOTTOM_ROW = STATEMENT_LIST_TOP_ROW + STATEMENT_LIST_ROWS - 1;
constexpr int STATEMENT_BOX_BOTTOM_ROW = STATEMENT_LIST_BOTTOM_ROW + 1;
// Under the box: the entries dated after the statement, counted; the labels of the
// figures and the figures under them; the difference; what F2 found.
constexpr int STATEMENT_LATER_ROW = STATEMENT_BOX_BOTTOM_ROW + 1;
constexpr int STATEMENT_LABEL_ROW = STATEMENT_LATER_ROW + 1;
constexpr int STATEMENT_FIGURE_ROW = STATEMENT_LABEL_ROW + 1;
constexpr int STATEMENT_DIFFERENCE_ROW = STATEMENT_FIGURE_ROW + 1;
constexpr int STATEMENT_FINDING_ROW = STATEMENT_DIFFERENCE_ROW + 1;
static_assert(STATEMENT_FINDING_ROW + 1 == STATUS_ROW, "the key bar is the row under the finding");

// ---- The columns of a line of the box ------------------------------------------------

// Date, check number, description, DEBIT, CREDIT and the mark, between the rules in
// columns 1, 10, 17, 43, 54, 65 and 69.
constexpr int STATEMENT_BOX_WIDTHS[] = {8, 6, 25, 10, 10, 3};
constexpr int STATEMENT_BOX_LAST_COL = 69;
// The cursor waits on the mark of the current entry.
constexpr int STATEMENT_MARK_COL = 67;

// ---- The figures -----------------------------------------------------------------------

// Amounts stand right-aligned in nine columns ending in the column named, with a sign
// or operator in the column before them; a label ends where its figure ends (the
// date's starts where it starts).
constexpr int STATEMENT_AMOUNT_WIDTH = 9;
// The statement date is typed where a register line has its date; its year follows.
constexpr int STATEMENT_DATE_LABEL_COL = 2;
constexpr int STATEMENT_DATE_COL = DATE_COL;
constexpr int STATEMENT_YEAR_COL = 10;
constexpr int STATEMENT_YEAR_DIGITS = 4;
constexpr int STATEMENT_ENDING_COL = 31;
constexpr int STATEMENT_RECONCILED_COL = 45;
constexpr int STATEMENT_CREDITS_COL = 56;
constexpr int STATEMENT_DEBITS_COL = 67;
constexpr int STATEMENT_CLEARED_COL = 78;
// The minus of a negative ending balance while it is typed, and the operators of the
// sum: each left of its amount's widest text.
constexpr int STATEMENT_ENDING_SIGN_COL = STATEMENT_ENDING_COL - STATEMENT_AMOUNT_WIDTH;
constexpr int STATEMENT_CREDITS_SIGN_COL = STATEMENT_CREDITS_COL - STATEMENT_AMOUNT_WIDTH;
constexpr int STATEMENT_DEBITS_SIGN_COL = STATEMENT_DEBITS_COL - STATEMENT_AMOUNT_WIDTH;
constexpr int STATEMENT_CLEARED_SIGN_COL = STATEMENT_CLEARED_COL - STATEMENT_AMOUNT_WIDTH;
// The difference, and BALANCED beside it when it is zero.
constexpr int STATEMENT_DIFFERENCE_LABEL_COL = 2;
constexpr int STATEMENT_DIFFERENCE_COL = 21;
constexpr int STATEMENT_BALANCED_COL = 24;
constexpr int STATEMENT_LATER_COL = 2;
constexpr int STATEMENT_FINDING_COL = 2;

// ---- The key bar ---------------------------------------------------------------------

// The title in columns 1 to 18, the statement's year in reverse video where the
// register's status line has its year (the date editor shows a new year there), then
// the keys.
constexpr int STATEMENT_TITLE_WIDTH = STATUS_YEAR_COL - 1;
