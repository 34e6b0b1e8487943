// Transaction kinds: the description's expansion letters, then the column and sign of
// the amount, the check number and the kind flag of a new entry, and its running
// balance from the slot before; an amount that would take a balance out of range is
// asked again.
#include "kinds.h"

#include "balances.h"
#include "command_keys.h"
#include "console/console.h"
#include "editors.h"
#include "ledrik_layout.h"
#include "ledrik_state.h"

#include <optional>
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

Amount credit_amount(int i) {
    char text[AMOUNT_TEXT_SIZE];
    return edit_amount(text, i, EDIT_ROW, NEW_CREDIT_COL);
}

Amount read_credit_amount(int i) {
    scr_printf(CREDIT_COLUMNS, COLUMN_BAR, COLUMN_BAR, COLUMN_BAR);
    return credit_amount(i);
}

Amount debit_amount(int i) {
    char text[AMOUNT_TEXT_SIZE];
    Amount amount = edit_amount(text, i, EDIT_ROW, DEBIT_COL);
    scr_goto(EDIT_ROW, CREDIT_BAR_COL);
    scr_putc(COLUMN_BAR);
    return amount;
}

// The DEBIT column's amount, from the X mark's separator on (or, with the empty
// columns, from the check-number column on).
Amount read_debit_amount(int i, const char* columns) {
    scr_printf(columns, COLUMN_BAR, COLUMN_BAR);
    return debit_amount(i);
}

// Whether entry i with the amount just typed keeps every balance of the register in
// range: its own running balance, and the balances in date order with the entry in
// its date place (the first entry of an empty account is in the list already).
bool amount_fits(int i) {
    Register& reg = ledrik_state.reg;
    bool link = i > 1;
    if (link) register_insert(reg, i);
    bool fits = register_balances_fit(reg, i, i);
    if (link) register_unlink(reg, i);
    return fits;
}

// An amount that would take a balance out of range is refused: the bell, the amount
// not kept, the field blank again from its column's separator on as it was before
// the amount was typed, the key that ended it dropped, and the amount asked anew; an
// empty field (0) always fits. Then the entry's running balance. Leaving the account
// drops the entry, so its amount is not asked again then, and its balance is set only
// when it fits. The editor types at most 999999.99, so the typed amount always negates.
void settle_amount(int i, bool credit, bool negative) {
    EntryRecord& e = slot(i).entry;
    while (!ledrik_state.account.quit_flag && !amount_fits(i)) {
        scr_bell();
        e.amount = 0;
        pop_pushed_key();
        int bar_col = credit ? CREDIT_BAR_COL : DEBIT_BAR_COL;
        scr_goto(EDIT_ROW, bar_col);
        scr_putc(COLUMN_BAR);
        for (int col = bar_col + 1; col <= NEW_CREDIT_COL; ++col) scr_putc(' ');
        Amount typed = credit ? credit_amount(i) : debit_amount(i);
        e.amount = negative ? -typed : typed;
    }
    if (std::optional<Amount> balance = amount_add(slot(i - 1).balance, e.amount)) slot(i).balance = *balance;
}

}  // namespace

void enter_card_kind(int i) {
    EntryRecord& e = slot(i).entry;
    expand(e, "P", PAYMENT);
    expand(e, "C", CREDIT);
    show_description(e);
    std::string_view description = entry_description(e);
    bool credit = description == PAYMENT || description == CREDIT;
    if (credit) {
        e.amount = -read_credit_amount(i);
        e.flags |= FLAG_CREDIT;
    } else {
        e.flags |= description == INTEREST ? FLAG_DEBIT_PLAIN : FLAG_DEBIT_ITEM;
        e.amount = read_debit_amount(i, DEBIT_COLUMNS);
    }
    settle_amount(i, credit, credit);
}

void enter_bank_kind(int i) {
    EntryRecord& e = slot(i).entry;
    expand(e, "D", DEPOSIT);
    expand(e, "W", WITHDRAWAL);
    show_description(e);
    std::string_view description = entry_description(e);
    bool credit = description == DEPOSIT || description == INTEREST;
    if (credit) {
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
    settle_amount(i, credit, !credit);
}
