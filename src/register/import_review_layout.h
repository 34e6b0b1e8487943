// The places of the import review screen, each named once: the heading, the ruled box
// of the downloaded lines with its columns, the counts under it, the box of an
// ambiguous line's candidates, the category list and the key bar on row 25.
#pragma once
#include "ledrik_layout.h"

// ---- Rows ----------------------------------------------------------------------------

// The title with the file's name, format and masked account id.
constexpr int REVIEW_HEADING_ROW = FIRST_ROW;
// The box: its top rule, titles and the rule under them on rows 2 to 4, the list
// window, and the bottom rule.
constexpr int REVIEW_BOX_TOP_ROW = REVIEW_HEADING_ROW + 1;
constexpr int REVIEW_LIST_TOP_ROW = REVIEW_BOX_TOP_ROW + 3;
constexpr int REVIEW_LIST_ROWS = 15;
constexpr int REVIEW_LIST_BOTTOM_ROW = REVIEW_LIST_TOP_ROW + REVIEW_LIST_ROWS - 1;
constexpr int REVIEW_BOX_BOTTOM_ROW = REVIEW_LIST_BOTTOM_ROW + 1;
// Under the box: the count of each action (or that nothing was downloaded), then what
// the current line stands for beyond what its row shows.
constexpr int REVIEW_COUNTS_ROW = REVIEW_BOX_BOTTOM_ROW + 1;
constexpr int REVIEW_DETAIL_ROW = REVIEW_COUNTS_ROW + 1;
static_assert(REVIEW_DETAIL_ROW < STATUS_ROW, "the key bar stays below the detail");

// ---- The columns of a line of the box ------------------------------------------------

// Date, check number, description, amount and action, between the rules in columns 1,
// 10, 17, 43, 54 and 80.
constexpr int REVIEW_BOX_WIDTHS[] = {8, 6, 25, 10, 25};
constexpr int REVIEW_BOX_LAST_COL = 80;
constexpr int REVIEW_DATE_COL = DATE_COL;
// The check number: up to four digits end in column 15, as the register's do; five
// or six fill the column; a longer one shows its last digits behind the cut mark.
constexpr int REVIEW_CHECK_FIRST_COL = 11;
constexpr int REVIEW_CHECK_COL = 15;
constexpr int REVIEW_CHECK_WIDTH = 6;
constexpr int REVIEW_DESCRIPTION_COL = 19;
constexpr int REVIEW_DESCRIPTION_WIDTH = 23;
// The amount text in "%9s", in columns 44 to 52.
constexpr int REVIEW_AMOUNT_COL = 44;
// The action's word, and for a MATCH the entry's date and as much of its description
// as fits, for a NEW its category, in columns 56 to 78; the cursor waits on the word.
constexpr int REVIEW_ACTION_COL = 56;
constexpr int REVIEW_ACTION_WIDTH = REVIEW_BOX_LAST_COL - REVIEW_ACTION_COL - 1;

constexpr int REVIEW_COUNTS_COL = 2;
constexpr int REVIEW_DETAIL_COL = 2;

// ---- The candidates of a line (Enter on MATCH or AMBIGUOUS) --------------------------

// A box over the list: a rule, up to ten candidates, a rule. Each candidate shows its
// date, check number, description, amount, and TAKEN when another line matched it.
constexpr int CHOICE_TOP_ROW = REVIEW_LIST_TOP_ROW + 1;
constexpr int CHOICE_FIRST_ROW = CHOICE_TOP_ROW + 1;
constexpr int CHOICE_ROWS = 10;
constexpr int CHOICE_LEFT_COL = 10;
constexpr int CHOICE_BOX_WIDTHS[] = {8, 6, 25, 10, 7};
// The cursor waits on the candidate's date.
constexpr int CHOICE_DATE_COL = CHOICE_LEFT_COL + 2;

// ---- The category list (F1 on a NEW line) --------------------------------------------

// Categories 1 to 31 in three columns of eleven over the list window, the number asked
// on row 25 in two digits ending in the column after the prompt.
constexpr int CATEGORY_PANEL_TOP_ROW = REVIEW_LIST_TOP_ROW + 1;
constexpr int CATEGORY_PANEL_ROWS = 11;
constexpr int CATEGORY_PANEL_COLS[] = {4, 30, 56};
constexpr int CATEGORY_PANEL_NAME_WIDTH = 18;
constexpr int CATEGORY_NUMBER_DIGITS = 2;
