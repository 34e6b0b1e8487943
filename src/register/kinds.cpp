// Transaction kinds: the description's expansion letters, then the column and sign of
// the amount, the check number and the kind flag of a new entry, and its running
// balance from the slot before; an amount that would take a balance out of range is
// asked again. A command from a field is handed back with the progress kept.
#include "kinds.h"

#include "balances.h"
#include "command_keys.h"
#include "console/console.h"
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

// The CREDIT column's amount field, from the check-number column on.
void open_credit_amount(KindProgress& p) {
    scr_printf(CREDIT_COLUMNS, COLUMN_BAR, COLUMN_BAR, COLUMN_BAR);
    p.field = open_amount(EDIT_ROW, NEW_CREDIT_COL);
    p.step = KindProgress::Step::amount;
}

// The DEBIT column's amount field, from the X mark's separator on (or, with the empty
// columns, from the check-number column on).
void open_debit_amount(KindProgress& p, const char* columns) {
    scr_printf(columns, COLUMN_BAR, COLUMN_BAR);
    p.field = open_amount(EDIT_ROW, DEBIT_COL);
    p.step = KindProgress::Step::amount;
}

// Whether entry i with the amount just typed keeps every balance of the register in
// range: its own running balance, and the balances in date order with the entry in
// its date place (the first entry of an empty account is in the list already).
bool amount_fits(LedrikState& s, int i) {
    Register& reg = s.reg;
    bool link = i > 1;
    if (link) register_insert(reg, i);
    bool fits = register_balances_fit(reg, i, i);
    if (link) register_unlink(reg, i);
    return fits;
}

// The running balance from the slot before, when it is in range.
void set_balance(LedrikState& s, int i) {
    if (std::optional<Amount> balance = amount_add(slot(s, i - 1).balance, slot(s, i).entry.amount))
        slot(s, i).balance = *balance;
}

// An amount that would take a balance out of range is refused: the bell, the amount
// not kept, the field blank again from its column's separator on as it was before the
// amount was typed, the key that ended it dropped, and the amount asked anew.
void refuse_amount(LedrikState& s, int i, KindProgress& p) {
    scr_bell();
    slot(s, i).entry.amount = 0;
    pop_pushed_key(s.pushed_keys);
    int bar_col = p.credit ? CREDIT_BAR_COL : DEBIT_BAR_COL;
    scr_goto(EDIT_ROW, bar_col);
    scr_putc(COLUMN_BAR);
    for (int col = bar_col + 1; col <= NEW_CREDIT_COL; ++col) scr_putc(' ');
    p.field = open_amount(EDIT_ROW, p.credit ? NEW_CREDIT_COL : DEBIT_COL);
}

// The amount with the sign of its column, asked again while it would take a balance
// out of range (an empty field, 0, always fits); then the entry's running balance. The
// editor types at most 999999.99, so the typed amount always negates. A command leaves
// the slot balanced by the amount typed so far, whatever the loop does with it.
EditCommand read_amount(LedrikState& s, int i, KindProgress& p) {
    EntryRecord& e = slot(s, i).entry;
    for (;;) {
        Edited<Amount> typed = edit_amount(s, p.field);
        e.amount = p.negative ? -typed.value : typed.value;
        if (typed.command != EditCommand::none) {
            set_balance(s, i);
            return typed.command;
        }
        if (!p.credit) {
            scr_goto(EDIT_ROW, CREDIT_BAR_COL);
            scr_putc(COLUMN_BAR);
        }
        if (amount_fits(s, i)) break;
        refuse_amount(s, i, p);
    }
    set_balance(s, i);
    return EditCommand::none;
}

// A check's number, and then its kind flag and the DEBIT column.
EditCommand read_check_number(LedrikState& s, int i, KindProgress& p) {
    EntryRecord& e = slot(s, i).entry;
    Edited<int16_t> number = edit_number(s, p.field);
    e.check_number = number.value;
    if (number.command != EditCommand::none) return number.command;
    scr_goto(EDIT_ROW, MARK_BAR_COL);
    e.flags |= FLAG_DEBIT_ITEM;
    open_debit_amount(p, MARK_COLUMNS);
    return EditCommand::none;
}

// The kind of a card's entry: payments and credits go in the CREDIT column, negated.
void start_card_kind(EntryRecord& e, KindProgress& p) {
    expand(e, "P", PAYMENT);
    expand(e, "C", CREDIT);
    show_description(e);
    std::string_view description = entry_description(e);
    p.credit = p.negative = description == PAYMENT || description == CREDIT;
    if (p.credit) {
        e.flags |= FLAG_CREDIT;
        open_credit_amount(p);
    } else {
        e.flags |= description == INTEREST ? FLAG_DEBIT_PLAIN : FLAG_DEBIT_ITEM;
        open_debit_amount(p, DEBIT_COLUMNS);
    }
}

// The kind of a bank account's entry: deposits and interest in the CREDIT column,
// withdrawals and checks negated in the DEBIT column, a check after its number.
void start_bank_kind(EntryRecord& e, KindProgress& p) {
    expand(e, "D", DEPOSIT);
    expand(e, "W", WITHDRAWAL);
    show_description(e);
    std::string_view description = entry_description(e);
    p.credit = description == DEPOSIT || description == INTEREST;
    p.negative = !p.credit;
    if (p.credit) {
        e.flags |= FLAG_CREDIT;
        open_credit_amount(p);
    } else if (description == WITHDRAWAL) {
        scr_puts(NO_CHECK_NUMBER);
        e.flags |= FLAG_DEBIT_PLAIN;
        open_debit_amount(p, MARK_COLUMNS);
    } else {
        p.field = open_number(CHECK_NUMBER_DIGITS, EDIT_ROW, CHECK_NUMBER_COL);
        p.step = KindProgress::Step::check_number;
    }
}

}  // namespace

EditCommand enter_card_kind(LedrikState& s, int i, KindProgress& p) {
    if (p.step == KindProgress::Step::start) start_card_kind(slot(s, i).entry, p);
    return read_amount(s, i, p);
}

EditCommand enter_bank_kind(LedrikState& s, int i, KindProgress& p) {
    if (p.step == KindProgress::Step::start) start_bank_kind(slot(s, i).entry, p);
    if (p.step == KindProgress::Step::check_number)
        if (EditCommand c = read_check_number(s, i, p); c != EditCommand::none) return c;
    return read_amount(s, i, p);
}
