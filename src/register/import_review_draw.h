// The import review screen's drawing: the heading, the box of downloaded lines in the
// register's look, the counts and the current line's detail under it, the box of a
// line's candidates, the category list and the key bar on row 25.
#pragma once
#include "import_review_screen.h"
#include "ledrik_state.h"

#include <span>
#include <string>
#include <vector>

// The key bars: while the lines are listed, while a line's candidates are offered,
// while a new entry's fields are typed, and while its category number is asked.
inline constexpr char KEY_BAR_REVIEW[] =
    "  SPACE\x1bpACTION\x1bq  ENTER\x1bpCHOOSE\x1bq  F1\x1bpCATEGORY\x1bq  F4\x1bpAPPLY\x1bq  ESC\x1bpDROP\x1bq";
inline constexpr char KEY_BAR_REVIEW_CHOICE[] = "  ENTER\x1bpTAKE\x1bq  ESC\x1bpBACK\x1bq";
inline constexpr char KEY_BAR_REVIEW_FIELDS[] = "  ENTER\x1bpTAKE\x1bq  F1\x1bpCATEGORY\x1bq  ESC\x1bpBACK\x1bq";

inline constexpr char MSG_NOTHING_TO_IMPORT[] = "NOTHING TO IMPORT";
inline constexpr char MSG_CATEGORY_NUMBER[] = "CATEGORY NUMBER (0 FOR NONE): ";

// Row 1: the title, the file's last path part (its characters code page 437 and
// printable ASCII lack as '?', cut to fit), the format and the masked account id.
std::string review_heading_text(const ReviewHeading& heading);
void draw_review_heading(const ReviewHeading& heading);

// The box: its top rule, the column titles and the rule under them, and the bottom
// rule under the list window.
void draw_review_box();
// A row of the list window: the line, or the rules alone when there is none.
void draw_review_row(const LedrikState& s, int row, const ReviewLine* line);

// "12 MATCH  3 NEW  1 SKIP  1 AMBIGUOUS  0 REUSED", or that nothing was downloaded.
std::string review_counts_text(std::span<const ReviewLine> lines);
void draw_review_counts(std::span<const ReviewLine> lines);
// What the current line stands for: the bank's date with its year, and the entry it
// matches in full, how many could be it, the date and amount its id had before, or
// the kind of entry it is added as. Blank when there is no line.
std::string review_detail_text(const LedrikState& s, const ReviewLine& line);
void draw_review_detail(const LedrikState& s, const ReviewLine* line);

// The box of a line's candidates over the list, from the candidate `top` on; those
// another line's MATCH has say TAKEN.
void draw_choice_box(const LedrikState& s, std::span<const ReviewLine> lines, std::size_t index,
                     const std::vector<int>& slots, int top);
// The category list over the list window: each number with its name or NOT USED.
void draw_category_panel(const CategoryTable& table);
