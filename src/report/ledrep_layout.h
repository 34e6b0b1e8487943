// The places of ledrep's screen, each named once: the options screen's key bar and
// file list, the category choice, the rows of a listing with its pause message, and
// the entries of a screen page and of a printer page. Row 25 (the key bar and the
// messages) and column 1 are the console's STATUS_ROW and FIRST_COL.
#pragma once

// ---- The options screen --------------------------------------------------------------

// The settings on the key bar: the output device, the selection and the report year.
constexpr int DEVICE_COL = 17;
constexpr int SELECTION_COL = 54;
constexpr int YEAR_COL = 70;
constexpr int FILE_NAMES_PER_LINE = 4;   // the account files, at the tab stops

// ---- The category choice -------------------------------------------------------------

// Numbers 1 to 16 on the left, 17 to 31 on the right, from row 4 on.
constexpr int CATEGORY_CHOICE_FIRST_ROW = 4;
constexpr int CATEGORY_CHOICE_ROWS = 16;
constexpr int CATEGORY_CHOICE_RIGHT_COL = 40;

// ---- A listing -----------------------------------------------------------------------

// The entries stand under the page header from row 6 to row 23; from then on each one
// scrolls the list up and the next is written on the last row again.
constexpr int LIST_TOP_ROW = 6;
constexpr int LIST_LAST_ROW = 23;
constexpr int PAUSE_COL = 40;   // the pause message, on the status row

// A screen page holds the entries of those rows, a printer page fifty.
constexpr int SCREEN_PAGE_ENTRIES = LIST_LAST_ROW - LIST_TOP_ROW + 1;
constexpr int PRINTER_PAGE_ENTRIES = 50;
