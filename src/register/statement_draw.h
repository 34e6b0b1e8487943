// The statement screen's drawing: the ruled box of the entries and its lines, the
// figures under it, what F2 found, and the key bar on row 25.
#pragma once
#include "difference_finder.h"
#include "ledrik_state.h"
#include "statement.h"

#include <cstdint>
#include <optional>
#include <string>

// The key bars: while the list is shown, and while the date or the ending balance is
// asked.
inline constexpr char KEY_BAR_STATEMENT[] =
    "  SPACE\x1bpMARK\x1bq  F2\x1bpFIND\x1bq  F4\x1bpSAVE\x1bq  F6\x1bpDATE\x1bq  ESC\x1bpREGISTER\x1bq";
inline constexpr char KEY_BAR_STATEMENT_DATE[] = "  ENTER\x1bpTAKE\x1bq  ESC\x1bpBACK\x1bq";
inline constexpr char KEY_BAR_STATEMENT_BALANCE[] = "  ENTER\x1bpTAKE\x1bq  -\x1bpNEGATIVE\x1bq  ESC\x1bpBACK\x1bq";

// Cents as the register shows an amount ("%9s" of its amount text); one beyond the
// range of amounts, which only a sum can reach, in plain decimals.
std::string statement_amount_text(int64_t cents);

// The box: the register's top rule, titles and the rule under them on rows 1 to 3,
// and the bottom rule under the list window.
void draw_statement_box();
// A row of the list window: the entry's line, or the rules alone when there is none.
void draw_statement_row(const LedrikState& s, int row, std::optional<SlotRef> e);
// The mark of the entry on its row; the cursor is left on it.
void draw_statement_mark(const LedrikState& s, int row, SlotRef e);

// The labels of the figures, and the figures: the statement's date and ending balance
// (left blank while the statement is not given), the reconciled balance, the marked
// credits and debits and the cleared balance; the count of later entries above them
// and the difference below.
void draw_statement_labels();
void draw_statement_figures(const LedrikState& s, int n, const StatementSession& statement);
// The date in columns 3 to 8 and its year behind it.
void draw_statement_date(EntryDate date);
// Blanks the year behind the date, which a year typed in the date field replaces.
void blank_statement_year();
// The ending balance's field, with the amount or blank, and the minus typed before one.
void draw_statement_ending(std::optional<Amount> ending);
void draw_statement_minus();

// What the finder found, on the finding row; the entries by date and description.
std::string finding_text(const LedrikState& s, const Finding& f);
void show_finding(const std::string& text);
void clear_finding();

// Row 25: the title with the account's name, the year in reverse video and the keys;
// the cursor is put back where it was.
void draw_statement_key_bar(const LedrikState& s, const char* keys, EntryDate date);
