// The statement's entries, figures and marks worked out from the register, and the
// date it proposes.
#include "statement.h"

#include "balances.h"
#include "files/iso_text.h"

#include <algorithm>

namespace {

bool has(const EntryRecord& e, uint16_t flag) { return (e.flags & flag) != 0; }

const EntryRecord& entry_of(const LedrikState& s, SlotRef e) { return s.reg.entry_table[e].entry; }

void set_flag(EntryRecord& e, uint16_t flag, bool on) {
    e.flags = static_cast<uint16_t>(on ? e.flags | flag : e.flags & ~flag);
}

}  // namespace

// Starts from the header's reconciled balance and adds the signed amount of each marked entry.
// With 10000 reconciled and marked amounts of -2500 and 400, cleared is 7900; an ending balance of
// 8000 leaves a difference of 100.
StatementTotals statement_totals(const LedrikState& s, int n, const StatementSession& statement) {
    const AccountHeader& h = s.account.header;
    const bool card = h.account_type == ACCOUNT_CREDIT_CARD;
    StatementTotals t;
    t.reconciled = t.cleared = h.reconciled_balance;
    for (SlotRef e = 1; e < n; ++e) {
        const EntryRecord& r = entry_of(s, e);
        if (has(r, FLAG_DELETED)) continue;
        const bool marked = has(r, FLAG_CLEARED);
        // A later date does not end the pass: a marked entry counted here still goes into cleared
        // and its column below.
        if (entry_date(r) > statement.date) {
            ++t.later;
            if (marked) ++t.later_marked;
        }
        if (!marked) continue;
        t.cleared += r.amount;
        // The DEBIT column shows a debit with its sign turned, and a card turns every
        // sign once more; the CREDIT column the other way round.
        const int64_t as_debit = card ? int64_t{r.amount} : -int64_t{r.amount};
        // The flag, not the sign, picks the column. Off a card, a debit of -500 gives as_debit
        // 500, added to marked_debits; a credit of 700 gives -700, and subtracting it adds 700 to
        // marked_credits.
        if (has(r, FLAG_CREDIT))
            t.marked_credits -= as_debit;
        else
            t.marked_debits += as_debit;
    }
    t.difference = int64_t{statement.ending_balance} - t.cleared;
    return t;
}

std::vector<SlotRef> statement_slots(const LedrikState& s, int n, EntryDate date) {
    std::vector<SlotRef> listed;
    for (SlotRef e = 1; e < n; ++e) {
        const EntryRecord& r = entry_of(s, e);
        if (!has(r, FLAG_DELETED) && entry_date(r) <= date) listed.push_back(e);
    }
    return listed;
}

std::vector<StatementEntry> statement_entries(const LedrikState& s, int n, EntryDate date) {
    std::vector<StatementEntry> entries;
    for (SlotRef e = 1; e < n; ++e) {
        const EntryRecord& r = entry_of(s, e);
        // Entries dated after the statement stay in this list with the last field false, where
        // statement_slots drops them.
        if (!has(r, FLAG_DELETED)) entries.push_back({e, r.amount, has(r, FLAG_CLEARED), entry_date(r) <= date});
    }
    return entries;
}

bool statement_balanced(const LedrikState& s, int n) {
    const StatementSession& statement = s.account.statement;
    return statement.open && statement_totals(s, n, statement).difference == 0;
}

StatementMark set_statement_mark(LedrikState& s, int n, SlotRef e, bool on) {
    EntryRecord& r = s.reg.entry_table[e].entry;
    // Returning here keeps a repeated mark from counting the entry and its amount twice.
    if (has(r, FLAG_CLEARED) == on) return StatementMark::unchanged;
    OpenAccount& a = s.account;
    std::optional<Amount> shown =
        on ? amount_add(a.reconciled_balance_shown, r.amount) : amount_sub(a.reconciled_balance_shown, r.amount);
    // Set before the check, so that register_balances_fit is given the register with the new mark.
    // The count and the shown balance change only after it passes, so a refusal has just the flag
    // to put back.
    set_flag(r, FLAG_CLEARED, on);
    if (!shown || !register_balances_fit(s.reg, e, n - 1)) {
        set_flag(r, FLAG_CLEARED, !on);
        return StatementMark::refused;
    }
    a.cleared_count = static_cast<int16_t>(a.cleared_count + (on ? 1 : -1));
    a.reconciled_balance_shown = *shown;
    return StatementMark::done;
}

EntryDate month_after(EntryDate date) {
    constexpr int DECEMBER = 11;
    // Months count from 0; a month above 11 is taken as December.
    const int year = date.full_year(), month = std::min(date.month(), DECEMBER);
    const int next_year = month == DECEMBER ? year + 1 : year, next_month = month == DECEMBER ? 0 : month + 1;
    if (next_year > DATE_LAST_YEAR) return date;
    const int length = days_in_month(next_year, next_month);
    // A month's last day stays one: 28 February 2023 gives 31 March. Other days are held to the
    // next month's range: 30 January 2023 gives 28 February.
    const int day = date.day() >= days_in_month(year, month) ? length : std::clamp(date.day(), 1, length);
    return make_entry_date(next_year, next_month, day);
}

EntryDate proposed_statement_date(const AccountHeader& h, const std::optional<StatementRecord>& last) {
    return last ? month_after(last->statement_date) : header_last_date(h);
}
