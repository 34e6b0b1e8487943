// The statement screen's drawing: the box and its lines in the register's look, the
// figures and their labels, the finding and the key bar, each at its place of
// statement_layout.h.
#include "statement_draw.h"

#include "account_name.h"
#include "console/console.h"
#include "files/iso_text.h"
#include "files/text.h"
#include "statement_layout.h"

namespace {

// Paints the statement screen piece by piece at fixed rows and columns, reading the ledger state
// without changing it. Small helpers place the cursor and then write, with amounts set by their
// last column. The totals are worked out afresh by statement_totals whenever the figures are
// drawn, so nothing is remembered here between calls. draw_statement_figures clears the whole
// figure row, so the date, year and ending balance that the questions redraw on their own have to
// come after it. A finding is first made into text and then shown, which leaves the cutting to the
// row's width to show_finding.
constexpr char BOX_TITLES[] = "\xB3 DATE   \xB3  C#  \xB3  DESCRIPTION            \xB3 DEBIT    \xB3 CREDIT   \xB3 X \xB3";
constexpr char TITLE_FORMAT[] = "STATEMENT %s";
constexpr char YEAR_FORMAT[] = "%4d";
constexpr char AMOUNT_FORMAT[] = "%9s";   // STATEMENT_AMOUNT_WIDTH columns, as the register's

constexpr char LABEL_DATE[] = "STATEMENT DATE";
constexpr char LABEL_ENDING[] = "ENDING BALANCE";
constexpr char LABEL_RECONCILED[] = "RECONCILED";
constexpr char LABEL_CREDITS[] = "CREDITS";
constexpr char LABEL_DEBITS[] = "DEBITS";
constexpr char LABEL_CLEARED[] = "CLEARED";
constexpr char LABEL_DIFFERENCE[] = "DIFFERENCE";
constexpr char WORD_BALANCED[] = "BALANCED";

constexpr char LATER_ONE[] = "1 ENTRY AFTER THE STATEMENT DATE IS NOT LISTED";
constexpr char LATER_MANY[] = "%d ENTRIES AFTER THE STATEMENT DATE ARE NOT LISTED";
constexpr char LATER_MARKED[] = " (%d MARKED)";

constexpr char FOUND_BALANCED[] = "BALANCED - NOTHING TO FIND";
constexpr char FOUND_NOT_MARKED[] = "NOT MARKED: ";
constexpr char FOUND_SIGN_TURNED[] = "TYPED IN THE WRONG COLUMN? ";
constexpr char FOUND_DIGITS_SWAPPED[] = "TWO DIGITS SWAPPED? ";
constexpr char FOUND_MARKED_AFTER[] = "MARKED BUT AFTER THE STATEMENT DATE: ";
constexpr char FOUND_ONE_SET[] = "THESE ADD UP TO THE DIFFERENCE: ";
constexpr char FOUND_SEVERAL_SETS[] = "THESE ADD UP TO THE DIFFERENCE (SO DO OTHERS): ";
constexpr char FOUND_NONE[] = "NO ENTRY OR SET OF ENTRIES MAKES UP THE DIFFERENCE";
constexpr char NAMES_BETWEEN[] = ", ";

constexpr char PLUS = '+', MINUS = '-', EQUALS = '=';

// A rule line of the box without the line feed ruled_line ends it with.
void put_rule(int row, uint8_t left, uint8_t joint, uint8_t right) {
    std::string line = ruled_line(STATEMENT_BOX_WIDTHS, left, joint, right);
    line.pop_back();
    scr_goto(row, FIRST_COL);
    scr_write(line);
}

// The text with its last character in the column; a longer one reaches further left.
void put_right(int row, int right_col, std::string_view text) {
    // The + 1 counts the last column itself: nine characters ending in column 31 start at 31 - 9 +
    // 1 = 23, which leaves column 22 for a sign.
    scr_goto(row, right_col - static_cast<int>(text.size()) + 1);
    scr_write(text);
}

void put_amount(int row, int right_col, int64_t cents) { put_right(row, right_col, statement_amount_text(cents)); }

void put_char(int row, int col, char c) {
    scr_goto(row, col);
    scr_putc(static_cast<uint8_t>(c));
}

const EntryRecord& entry_of(const LedrikState& s, SlotRef e) { return s.reg.entry_table[e].entry; }

// The amount as the register's column shows it, blank in the other column: a debit
// with its sign turned, and on a card every sign turned once more.
std::string column_text(const EntryRecord& r, bool card, bool credit_column) {
    // The column the entry does not belong to still gets its full nine blanks, or the rules to its
    // right would shift.
    if (((r.flags & FLAG_CREDIT) != 0) != credit_column) return std::string(STATEMENT_AMOUNT_WIDTH, ' ');
    // True for a bank debit (false == false) and a card credit (true == true), the two cases whose
    // sign is turned. A bank debit held as -1250 cents therefore shows as a positive amount, while
    // a bank credit and a card debit show as they are held.
    const bool turned = card == credit_column;
    return format_text(AMOUNT_FORMAT, {turned ? negated_amount_string(r.amount) : amount_string(r.amount)});
}

// An entry as the finding names it: its date and description.
std::string entry_name(const LedrikState& s, SlotRef e) {
    const EntryRecord& r = entry_of(s, e);
    std::string name = date_text(r.date);
    std::string_view description = entry_description(r);
    // The blank goes in with the description, so an entry without one is named by its date alone.
    if (!description.empty()) name += " " + std::string(description);
    return name;
}

// The words that end in a colon or question mark and a blank are followed by entry names in
// finding_text. The switch has no default, so a compiler that checks enum switches can point out a
// kind added later; until it has a case, such a kind gets the words for none.
const char* finding_words(FindingKind kind) {
    switch (kind) {
    case FindingKind::balanced: return FOUND_BALANCED;
    case FindingKind::not_marked: return FOUND_NOT_MARKED;
    case FindingKind::sign_turned: return FOUND_SIGN_TURNED;
    case FindingKind::digits_swapped: return FOUND_DIGITS_SWAPPED;
    case FindingKind::marked_after: return FOUND_MARKED_AFTER;
    case FindingKind::one_set: return FOUND_ONE_SET;
    case FindingKind::several_sets: return FOUND_SEVERAL_SETS;
    case FindingKind::none: break;
    }
    return FOUND_NONE;
}

// Empty when there are no later entries, which leaves the row blank. With three later entries, two
// of them marked, it gives "3 ENTRIES AFTER THE STATEMENT DATE ARE NOT LISTED (2 MARKED)".
std::string later_text(const StatementTotals& t) {
    if (t.later == 0) return {};
    std::string text = t.later == 1 ? std::string(LATER_ONE) : format_text(LATER_MANY, {t.later});
    if (t.later_marked > 0) text += format_text(LATER_MARKED, {t.later_marked});
    return text;
}

void draw_difference(const StatementTotals& t) {
    scr_goto(STATEMENT_DIFFERENCE_ROW, STATEMENT_DIFFERENCE_LABEL_COL);
    scr_puts(LABEL_DIFFERENCE);
    put_amount(STATEMENT_DIFFERENCE_ROW, STATEMENT_DIFFERENCE_COL, t.difference);
    // Nothing is blanked here: the caller has to clear the row first, or an earlier BALANCED would
    // stay beside a difference that is no longer zero.
    if (t.difference != 0) return;
    scr_goto(STATEMENT_DIFFERENCE_ROW, STATEMENT_BALANCED_COL);
    scr_puts(WORD_BALANCED);
}

}  // namespace

// The format pads on the left but does not cut, so a wide sum comes out longer than nine
// characters. Callers that put the amount inside a sentence strip the leading blanks themselves.
std::string statement_amount_text(int64_t cents) {
    std::optional<Amount> amount = amount_in_range(cents);
    return format_text(AMOUNT_FORMAT, {amount ? amount_string(*amount) : decimal_amount(cents)});
}

void draw_statement_box() {
    put_rule(FIRST_ROW, BOX_TOP_LEFT, BOX_DOWN_TEE, BOX_TOP_RIGHT);
    scr_goto(FIRST_ROW + 1, FIRST_COL);
    scr_puts(BOX_TITLES);
    put_rule(FIRST_ROW + 2, BOX_LEFT_TEE, BOX_CROSS, BOX_RIGHT_TEE);
    put_rule(STATEMENT_BOX_BOTTOM_ROW, BOX_BOTTOM_LEFT, BOX_UP_TEE, BOX_BOTTOM_RIGHT);
}

void draw_statement_row(const LedrikState& s, int row, std::optional<SlotRef> e) {
    scr_goto(row, FIRST_COL);
    if (!e) {
        // Seven bars and 62 blanks cover all 69 columns, so whatever entry stood on the row before
        // is wiped out.
        for (int width : STATEMENT_BOX_WIDTHS) scr_printf("%c%s", COLUMN_BAR, std::string(static_cast<size_t>(width), ' '));
        scr_putc(COLUMN_BAR);
        return;
    }
    const EntryRecord& r = entry_of(s, *e);
    const bool card = s.account.header.account_type == ACCOUNT_CREDIT_CARD;
    // The pieces from here on must add up to the widths of STATEMENT_BOX_WIDTHS, each including a
    // blank on either side of its text or, for the amounts, one behind it. The mark thus lands in
    // column 67, where draw_statement_mark later rewrites it alone.
    scr_printf("%c ", COLUMN_BAR);
    scr_write(date_text(r.date));
    scr_printf(" %c ", COLUMN_BAR);
    // Zero stands for no check number; four blanks keep the place.
    if (r.check_number != 0)
        scr_printf("%4d", r.check_number);
    else
        scr_puts("    ");
    scr_printf(" %c %-23s %c", COLUMN_BAR, entry_description(r), COLUMN_BAR);
    scr_printf("%s %c%s %c", column_text(r, card, false), COLUMN_BAR, column_text(r, card, true), COLUMN_BAR);
    scr_printf(" %c %c", (r.flags & FLAG_CLEARED) ? 'X' : ' ', COLUMN_BAR);
}

void draw_statement_mark(const LedrikState& s, int row, SlotRef e) {
    put_char(row, STATEMENT_MARK_COL, (entry_of(s, e).flags & FLAG_CLEARED) ? 'X' : ' ');
    // Writing the mark moved the cursor on, so it is set back.
    scr_goto(row, STATEMENT_MARK_COL);
}

void draw_statement_labels() {
    scr_clear_line(STATEMENT_LABEL_ROW);
    scr_goto(STATEMENT_LABEL_ROW, STATEMENT_DATE_LABEL_COL);
    scr_puts(LABEL_DATE);
    put_right(STATEMENT_LABEL_ROW, STATEMENT_ENDING_COL, LABEL_ENDING);
    put_right(STATEMENT_LABEL_ROW, STATEMENT_RECONCILED_COL, LABEL_RECONCILED);
    put_right(STATEMENT_LABEL_ROW, STATEMENT_CREDITS_COL, LABEL_CREDITS);
    put_right(STATEMENT_LABEL_ROW, STATEMENT_DEBITS_COL, LABEL_DEBITS);
    put_right(STATEMENT_LABEL_ROW, STATEMENT_CLEARED_COL, LABEL_CLEARED);
}

void draw_statement_figures(const LedrikState& s, int n, const StatementSession& statement) {
    const StatementTotals t = statement_totals(s, n, statement);
    const bool card = s.account.header.account_type == ACCOUNT_CREDIT_CARD;
    // Rows are cleared before they are written because the new text may be shorter than the old,
    // or missing altogether.
    scr_clear_line(STATEMENT_LATER_ROW);
    scr_goto(STATEMENT_LATER_ROW, STATEMENT_LATER_COL);
    scr_puts(later_text(t));

    const int row = STATEMENT_FIGURE_ROW;
    scr_clear_line(row);
    draw_statement_date(statement.date);
    // While the date is still being asked the session is not open and its ending balance means
    // nothing yet, so both it and the difference are left out.
    if (statement.open) put_amount(row, STATEMENT_ENDING_COL, statement.ending_balance);
    put_amount(row, STATEMENT_RECONCILED_COL, t.reconciled);
    // Credits add to a bank account's balance and take from what a card owes.
    put_char(row, STATEMENT_CREDITS_SIGN_COL, card ? MINUS : PLUS);
    // The operator is written before its amount, so a ten-character amount covers the operator and
    // keeps its own first character. The row reads as a sum: 100.00 + 50.00 - 20.00 for a bank
    // account, 100.00 - 50.00 + 20.00 for a card.
    put_amount(row, STATEMENT_CREDITS_COL, t.marked_credits);
    put_char(row, STATEMENT_DEBITS_SIGN_COL, card ? PLUS : MINUS);
    put_amount(row, STATEMENT_DEBITS_COL, t.marked_debits);
    put_char(row, STATEMENT_CLEARED_SIGN_COL, EQUALS);
    put_amount(row, STATEMENT_CLEARED_COL, t.cleared);

    scr_clear_line(STATEMENT_DIFFERENCE_ROW);
    if (statement.open) draw_difference(t);
}

void draw_statement_date(EntryDate date) {
    scr_goto(STATEMENT_FIGURE_ROW, STATEMENT_DATE_COL);
    scr_write(date_text(date.date));
    scr_goto(STATEMENT_FIGURE_ROW, STATEMENT_YEAR_COL);
    scr_printf(YEAR_FORMAT, date.full_year());
}

void blank_statement_year() {
    scr_goto(STATEMENT_FIGURE_ROW, STATEMENT_YEAR_COL);
    scr_puts(std::string(STATEMENT_YEAR_DIGITS, ' '));
}

void draw_statement_ending(std::optional<Amount> ending) {
    scr_goto(STATEMENT_FIGURE_ROW, STATEMENT_ENDING_SIGN_COL);
    // Ten columns, 22 to 31: the nine of the amount and the sign column, so a typed minus goes
    // too. A balance of zero is still an amount and is shown; only an absent one leaves the field
    // blank.
    scr_puts(std::string(STATEMENT_ENDING_COL - STATEMENT_ENDING_SIGN_COL + 1, ' '));
    if (ending) put_amount(STATEMENT_FIGURE_ROW, STATEMENT_ENDING_COL, *ending);
}

void draw_statement_minus() { put_char(STATEMENT_FIGURE_ROW, STATEMENT_ENDING_SIGN_COL, MINUS); }

std::string finding_text(const LedrikState& s, const Finding& f) {
    std::string text = finding_words(f.kind);
    // With no entries the words stand alone, as for a balanced statement.
    for (size_t i = 0; i < f.entries.size(); ++i) text += (i > 0 ? NAMES_BETWEEN : "") + entry_name(s, f.entries[i]);
    return text;
}

void show_finding(const std::string& text) {
    clear_finding();
    scr_goto(STATEMENT_FINDING_ROW, STATEMENT_FINDING_COL);
    // Cut at the last column so that a long list of names cannot run on into the key bar's row.
    scr_write(std::string_view(text).substr(0, static_cast<size_t>(STATUS_LAST_COL - STATEMENT_FINDING_COL + 1)));
}

void clear_finding() { scr_clear_line(STATEMENT_FINDING_ROW); }

void draw_statement_key_bar(const LedrikState& s, const char* keys, EntryDate date) {
    scr_save_cursor();
    scr_clear_line(STATUS_ROW);
    std::string title = format_text(TITLE_FORMAT, {account_part(s.account_name)});
    // Pads or cuts to 18 columns so that the year keeps its place: "STATEMENT HOUSE" is 15
    // characters and gets three blanks, and a name longer than eight loses its end.
    title.resize(STATEMENT_TITLE_WIDTH, ' ');
    scr_write(title);
    scr_reverse_on();
    scr_printf(YEAR_FORMAT, date.full_year());
    scr_reverse_off();
    scr_puts(keys);
    scr_restore_cursor();
}
