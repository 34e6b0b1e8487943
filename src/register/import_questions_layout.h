// The places of the questions an import asks before its review, each named once: the
// title row and message row they share, the CSV columns' box with its columns, the
// box of a short question (the date order, the signs), and the list of statements.
#pragma once
#include "ledrik_layout.h"

// ---- Shared by every question ----------------------------------------------------------

constexpr int QUESTION_TITLE_ROW = FIRST_ROW;
constexpr int QUESTION_TITLE_COL = FIRST_COL;
// A refusal says why on the row above the key bar.
constexpr int QUESTION_MESSAGE_ROW = STATUS_ROW - 1;
constexpr int QUESTION_MESSAGE_COL = 2;
// The key bar opens with IMPORT and the account's name in the columns the register's
// status line gives LEFT and its count.
constexpr int IMPORT_KEY_BAR_TITLE_WIDTH = STATUS_YEAR_COL - 1;

// A list box: its top rule under the title, the titles of its columns and the rule
// under them, then the list window.
constexpr int LIST_BOX_TOP_ROW = QUESTION_TITLE_ROW + 1;
constexpr int LIST_BOX_TITLES_ROW = LIST_BOX_TOP_ROW + 1;
constexpr int LIST_BOX_RULE_ROW = LIST_BOX_TITLES_ROW + 1;
constexpr int LIST_FIRST_ROW = LIST_BOX_RULE_ROW + 1;

// ---- The CSV columns ---------------------------------------------------------------------

// One line a column of the file: its number, its name (the header's cell or COLUMN n),
// the cells of the first three rows and the role it is taken as, between the rules in
// columns 1, 7, 24, 38, 52, 66 and 80.
constexpr int COLUMN_BOX_WIDTHS[] = {5, 16, 13, 13, 13, 13};
constexpr int COLUMN_SAMPLE_ROWS = 3;
constexpr int COLUMN_LIST_ROWS = 15;
constexpr int COLUMN_LIST_LAST_ROW = LIST_FIRST_ROW + COLUMN_LIST_ROWS - 1;
constexpr int COLUMN_BOX_BOTTOM_ROW = COLUMN_LIST_LAST_ROW + 1;
// The first column inside the box, where a line's highlight starts, and the column
// of the role, where the cursor waits.
constexpr int COLUMN_LINE_COL = FIRST_COL + 1;
constexpr int COLUMN_ROLE_COL = 68;
// Under the box: where the cursor stands among the columns, and the letters' roles.
constexpr int COLUMN_POSITION_ROW = COLUMN_BOX_BOTTOM_ROW + 1;
constexpr int COLUMN_POSITION_COL = 2;
constexpr int COLUMN_LEGEND_ROW = COLUMN_POSITION_ROW + 1;
constexpr int COLUMN_LEGEND_COL = 2;
static_assert(COLUMN_LEGEND_ROW < QUESTION_MESSAGE_ROW, "the legend stands above the message row");

// ---- A short question in a box -----------------------------------------------------------

// The box spans the screen's width under the title, one line of text a row, each line
// two columns in from the rule.
constexpr int ASK_BOX_TOP_ROW = QUESTION_TITLE_ROW + 2;
constexpr int ASK_BOX_WIDTH = SCREEN_COLS - 2;
constexpr int ASK_TEXT_COL = 3;
// The downloaded lines the sign question shows, and the columns of each: the date,
// the description, the amount (its last digit in the column named) and its meaning.
constexpr int SIGN_SAMPLE_LINES = 5;
constexpr int SIGN_DATE_COL = ASK_TEXT_COL;
constexpr int SIGN_DESCRIPTION_COL = 15;
constexpr int SIGN_AMOUNT_COL = 49;
constexpr int SIGN_MEANING_COL = 52;

// ---- Which statement -------------------------------------------------------------------

// One line a statement: its number, the masked account id, its kind, its line count
// and its first and last dates, between the rules in columns 1, 6, 25, 39, 48, 61, 74.
constexpr int PICK_BOX_WIDTHS[] = {4, 18, 13, 8, 12, 12};
constexpr int PICK_LIST_ROWS = 9;
constexpr int PICK_LIST_LAST_ROW = LIST_FIRST_ROW + PICK_LIST_ROWS - 1;
constexpr int PICK_BOX_BOTTOM_ROW = PICK_LIST_LAST_ROW + 1;
constexpr int PICK_LINE_COL = FIRST_COL + 1;
// The cursor waits on the last digit of the line's number.
constexpr int PICK_NUMBER_COL = 4;
constexpr int PICK_QUESTION_ROW = PICK_BOX_BOTTOM_ROW + 2;
constexpr int PICK_REMEMBERED_ROW = PICK_QUESTION_ROW + 2;
constexpr int PICK_TEXT_COL = 2;
