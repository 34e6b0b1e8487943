// The register's balances kept in range: the running balances in slot order and the
// balances of the account as its next save writes it, each in the amount arithmetic.
#include "balances.h"

#include <optional>

namespace {

bool has(const EntryRecord& e, uint16_t flag) { return (e.flags & flag) != 0; }

}  // namespace

bool slot_balances_fit(const Register& reg, int from, int last) {
    const std::vector<RegisterEntry>& t = reg.entry_table;
    std::optional<Amount> balance = t[from - 1].balance;
    for (int s = from; s <= last && balance; ++s)
        if (!has(t[s].entry, FLAG_DELETED)) balance = amount_add(*balance, t[s].entry.amount);
    return balance.has_value();
}

bool saved_balances_fit(const Register& reg) {
    const std::vector<RegisterEntry>& t = reg.entry_table;
    // A save that moves nothing writes every entry that is not deleted.
    std::optional<Amount> kept = t[0].balance;
    for (SlotRef s = reg.head; s != NO_SLOT && kept; s = t[s].next)
        if (!has(t[s].entry, FLAG_DELETED)) kept = amount_add(*kept, t[s].entry.amount);
    if (!kept) return false;
    // A save that reconciles moves every cleared entry, in date order, into the year files.
    std::optional<Amount> reconciled = t[0].balance;
    std::optional<Amount> moved = 0;
    for (SlotRef s = reg.head; s != NO_SLOT && reconciled && moved; s = t[s].next) {
        const EntryRecord& e = t[s].entry;
        if (!has(e, FLAG_CLEARED)) continue;
        reconciled = amount_add(*reconciled, e.amount);
        moved = amount_add(*moved, e.amount);
    }
    if (!reconciled || !moved) return false;
    // The current file it writes starts from the reconciled balance it leaves.
    std::optional<Amount> balance = reconciled;
    for (SlotRef s = reg.head; s != NO_SLOT && balance; s = t[s].next) {
        const EntryRecord& e = t[s].entry;
        if (!has(e, FLAG_CLEARED) && !has(e, FLAG_DELETED)) balance = amount_add(*balance, e.amount);
    }
    return balance.has_value();
}

bool register_balances_fit(const Register& reg, int from, int last) {
    return slot_balances_fit(reg, from, last) && saved_balances_fit(reg);
}
