// The register screen: the three-line box of column titles, one ruled line per entry,
// the status line on row 25 with its key legends, and the scrolling register window.
#pragma once
#include "files/dates.h"

struct LedrikState;

void draw_register_header();
// Entry i as one register line at the cursor (column 1), then a line feed.
void draw_register_line(const LedrikState& s, int i);
// Row 25: LEFT, the year of entry i (of last_date when i is 0), the key bar and the
// reconciled balance; then the cursor goes to (row, col).
void draw_status_line(const LedrikState& s, int row, int col, int i);
// The same for an entry of the given date (an empty date shows last_date's year).
void draw_status_line_for_date(const LedrikState& s, int row, int col, EntryDate date);
// The status line with the F1 CAT / F2 LIST legend over columns 1-18.
void draw_category_keys(const LedrikState& s, int row, int col, int i);
// The year (years since 1900, 0 to 511, + 1900) in reverse video at row 25,
// column 19; cursor kept.
void show_year(int year_index);
// Scrolls the register window up a line for entry n about to appear on row 23.
void scroll_register_up(int n);
void scroll_register_down();
// Rebuilds the whole screen around entry c on row 23.
void redraw_register(const LedrikState& s, int c);
