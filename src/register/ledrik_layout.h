// The places of ledrik's screen, each named once: the rows of the register window and
// of the line being typed, the rules and fields of a register line, the parts of the
// status line, the category list, the new account's questions and the chooser.
// Row 25 (the status line) and column 1 are the console's STATUS_ROW and FIRST_COL.
#pragma once
#include "console/console.h"

// ---- Rows ----------------------------------------------------------------------------

// The register window: from the row under the box of column titles (rows 1 to 3) down
// to the line being typed, which is the window's last row.
constexpr int WINDOW_TOP_ROW = 4;
constexpr int EDIT_ROW = 23;
constexpr int LAST_ENTRY_ROW = EDIT_ROW - 1;   // the last entry, above the line being typed
// The row between the line being typed and the status line: the cursor waits there,
// and a redraw starts the box there, so that every line feed lifts the whole screen.
constexpr int PARKING_ROW = EDIT_ROW + 1;
static_assert(PARKING_ROW + 1 == STATUS_ROW, "the status line is the row under the parking row");

// The entries the window holds, and the earlier ones that fit above the new entry's
// line. A new entry with more earlier entries than that finds the box fixed on rows
// 1 to 3, and only the window scrolls for it.
constexpr int WINDOW_LINES = EDIT_ROW - WINDOW_TOP_ROW + 1;
constexpr int LINES_ABOVE_NEW_ENTRY = WINDOW_LINES - 1;

// ---- The columns of a register line --------------------------------------------------

// The vertical rules stand in columns 1, 10, 36, 43, 47, 58, 69 and 80, the joints of
// the box above the lines in the same columns. The one in column 10 is a cross on an
// entry that has a category.
constexpr int CATEGORY_MARK_COL = 10;
constexpr int CHECK_NUMBER_BAR_COL = 36;
constexpr int MARK_BAR_COL = 43;
constexpr int DEBIT_BAR_COL = 47;
constexpr int CREDIT_BAR_COL = 58;
constexpr int BALANCE_BAR_COL = 69;

// The cursor columns of the fields: the date's first column, the first and the last
// description character, the X or D mark, the right ends of the check number and of
// the two amounts.
constexpr int DATE_COL = 3;
constexpr int DESCRIPTION_FIRST_COL = 12;
constexpr int DESCRIPTION_LAST_COL = 34;
constexpr int CHECK_NUMBER_COL = 41;
constexpr int MARK_COL = 45;
constexpr int DEBIT_COL = 56;
constexpr int CREDIT_COL = 67;
// A new entry's credit is typed with its last digit in column 66, one left of where
// the finished line shows it.
constexpr int NEW_CREDIT_COL = 66;

constexpr int DATE_FIELD_WIDTH = 6;      // columns 3 to 8
constexpr int CHECK_NUMBER_DIGITS = 4;

// ---- The status line -----------------------------------------------------------------

// LEFT and its count in columns 1 to 18, the year in 19 to 22, then the key bar and
// the reconciled balance. Nothing is written past column 78.
constexpr int STATUS_YEAR_COL = 19;
constexpr int STATUS_LAST_COL = 78;
// In browse mode an entry's category name is typed over the key bar's CATEGORY.
constexpr int KEY_BAR_NAME_COL = 27;
// A category name typed on the status line: up to 9 characters, and its terminator.
constexpr int CATEGORY_NAME_WIDTH = 9;
constexpr int CATEGORY_NAME_MAXIMUM = CATEGORY_NAME_WIDTH + 1;

// ---- The category list (F2) ----------------------------------------------------------

// Categories 1 to 16 on the left, 17 to 31 on the right, from row 4 on.
constexpr int CATEGORY_LIST_FIRST_ROW = 4;
constexpr int CATEGORY_LIST_LEFT_ROWS = 16;
constexpr int CATEGORY_LIST_RIGHT_ROWS = 15;
constexpr int CATEGORY_LIST_LEFT_COL = 8;
constexpr int CATEGORY_LIST_RIGHT_COL = 40;

// ---- The questions of a new account --------------------------------------------------

// Where the questions start; the answers' rows follow from the lines written above
// them. The answers are typed with their last digit in the column named.
constexpr int NEW_ACCOUNT_ROW = 5;
constexpr int NEW_ACCOUNT_COL = 5;
constexpr int OPENING_BALANCE_ROW = 14;
constexpr int OPENING_BALANCE_COL = 46;
constexpr int NEW_YEAR_ROW = 17;
constexpr int NEW_YEAR_COL = 30;
constexpr int NEW_YEAR_DIGITS = 4;

// ---- The chooser ---------------------------------------------------------------------

constexpr int CHOOSER_NAMES_PER_LINE = 4;   // the account files, at the tab stops
