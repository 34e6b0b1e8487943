// Transaction kinds: the description's expansion letters, then the column and sign of
// the amount, the check number and the kind flag of a new entry, and its running
// balance from the slot before.
#include "kinds.h"

#include "console/console.h"
#include "editors.h"
#include "ledrik_layout.h"
#include "ledrik_state.h"

#include <string_view>

namespace {

constexpr std::string_view DEPOSIT = "DEPOSIT";
constexpr std::string_view WITHDRAWAL = "WITHDRAWAL";
constexpr std::string_view INTEREST = "INTEREST";
constexpr std::string_view PAYMENT = "PAYMENT";
constexpr std::string_view CREDIT = "CREDIT";

// From the check-number column on: empty check number, X and DEBIT columns, the
// cursor in the CREDIT column.
constexpr char CREDIT_COLUMNS[] = "     %c   %c          %c ";
// Empty check number and X columns, the cursor in the DEBIT column.
constexpr char DEBIT_COLUMNS[] = "     %c   %c ";
// From the X mark's separator on, behind a check number or five blanks.
constexpr char MARK_COLUMNS[] = "%c   %c ";
constexpr char NO_CHECK_NUMBER[] = "     ";

// Replaces a description that is exactly the letter by the word.
void expand(EntryRecord& e, std::string_view letter, std::string_view word) {
    if (entry_description(e) == letter) set_entry_description(e, word);
}

// Shows the expanded description and opens the check-number column.
void show_description(EntryRecord& e) {
    scr_goto(EDIT_ROW, DESCRIPTION_FIRST_COL);
    scr_puts(entry_description(e));
    scr_goto(EDIT_ROW, CHECK_NUMBER_BAR_COL);
    scr_printf("%c ", COLUMN_BAR);
    e.check_number = 0;
}

Amount read_credit_amount(int i) {
    char text[AMOUNT_TEXT_SIZE];
    scr_printf(CREDIT_COLUMNS, COLUMN_BAR, COLUMN_BAR, COLUMN_BAR);
    return edit_amount(text, i, EDIT_ROW, NEW_CREDIT_COL);
}

// The DEBIT column's amount, from the X mark's separator on (or, with the empty
// columns, from the check-number column on).
Amount read_debit_amount(int i, const char* columns) {
    char text[AMOUNT_TEXT_SIZE];
    scr_printf(columns, COLUMN_BAR, COLUMN_BAR);
    Amount amount = edit_amount(text, i, EDIT_ROW, DEBIT_COL);
    scr_goto(EDIT_ROW, CREDIT_BAR_COL);
    scr_putc(COLUMN_BAR);
    return amount;
}

void set_balance(int i) {
    slot(i).balance = slot(i - 1).balance + slot(i).entry.amount;
}

}  // namespace

void enter_card_kind(int i) {
    EntryRecord& e = slot(i).entry;
    expand(e, "P", PAYMENT);
    expand(e, "C", CREDIT);
    show_description(e);
    std::string_view description = entry_description(e);
    if (description == PAYMENT || description == CREDIT) {
        e.amount = -read_credit_amount(i);
        e.flags |= FLAG_CREDIT;
    } else {
        e.flags |= description == INTEREST ? FLAG_DEBIT_PLAIN : FLAG_DEBIT_ITEM;
        e.amount = read_debit_amount(i, DEBIT_COLUMNS);
    }
    set_balance(i);
}

void enter_bank_kind(int i) {
    EntryRecord& e = slot(i).entry;
    expand(e, "D", DEPOSIT);
    expand(e, "W", WITHDRAWAL);
    show_description(e);
    std::string_view description = entry_description(e);
    if (description == DEPOSIT || description == INTEREST) {
        e.amount = read_credit_amount(i);
        e.flags |= FLAG_CREDIT;
    } else {
        if (description == WITHDRAWAL) {
            scr_puts(NO_CHECK_NUMBER);
            e.flags |= FLAG_DEBIT_PLAIN;
        } else {
            e.check_number = edit_number(CHECK_NUMBER_DIGITS, i, EDIT_ROW, CHECK_NUMBER_COL);
            if (quitting()) return;
            scr_goto(EDIT_ROW, MARK_BAR_COL);
            e.flags |= FLAG_DEBIT_ITEM;
        }
        e.amount = -read_debit_amount(i, MARK_COLUMNS);
    }
    set_balance(i);
}
