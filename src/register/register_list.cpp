// The register list: loading a current file into the slot table, and the sorted
// insert and unlink that keep the list in date order.
#include "register_list.h"

#include "balances.h"

#include <algorithm>
#include <optional>

namespace {

void clear_register(Register& reg) {
    std::fill(reg.entry_table.begin(), reg.entry_table.end(), RegisterEntry{});
    reg.head = reg.tail = NO_SLOT;
    reg.next_slot = 1;
}

}  // namespace

RegisterLoadStatus register_load(Register& reg, const AccountHeader& header, std::span<const EntryRecord> records) {
    clear_register(reg);
    // Slot 0 and at least one slot for typing must stay beside the loaded entries.
    if (records.size() + 1 >= reg.entry_table.size()) return RegisterLoadStatus::too_many_entries;
    reg.entry_table[0].balance = header.reconciled_balance;
    if (records.empty()) {
        reg.head = reg.tail = 1;   // the zeroed slot the first typed entry fills
        return RegisterLoadStatus::ok;
    }
    for (size_t k = 1; k <= records.size(); ++k) {
        RegisterEntry& slot = reg.entry_table[k];
        slot.entry = records[k - 1];
        slot.prev = k == 1 ? NO_SLOT : static_cast<SlotRef>(k - 1);
        if (k > 1) reg.entry_table[k - 1].next = static_cast<SlotRef>(k);
        slot.next = NO_SLOT;
        std::optional<Amount> balance = amount_add(reg.entry_table[k - 1].balance, slot.entry.amount);
        if (!balance) {
            clear_register(reg);
            return RegisterLoadStatus::balance_out_of_range;
        }
        slot.balance = *balance;
    }
    reg.head = 1;
    reg.tail = static_cast<SlotRef>(records.size());
    reg.next_slot = static_cast<int16_t>(records.size() + 1);
    // Marks a crafted file may carry decide what its save would write: that must fit too.
    if (!saved_balances_fit(reg)) {
        clear_register(reg);
        return RegisterLoadStatus::balance_out_of_range;
    }
    return RegisterLoadStatus::ok;
}

namespace {

// Whether e goes after p, both of the same date: credits first, then plain debits,
// then the rest by check number, ties in the order of insertion.
bool stays_after(const EntryRecord& e, const EntryRecord& p) {
    if (e.flags & FLAG_CREDIT) return (p.flags & FLAG_CREDIT) != 0;
    if (e.flags & FLAG_DEBIT_PLAIN) return (p.flags & (FLAG_CREDIT | FLAG_DEBIT_PLAIN)) != 0;
    if (p.flags & (FLAG_CREDIT | FLAG_DEBIT_PLAIN)) return true;
    return e.check_number >= p.check_number;
}

// From p back over the entries of e's date that e goes before.
SlotRef back_over_same_date(const Register& reg, const EntryRecord& entry, SlotRef p) {
    const std::vector<RegisterEntry>& t = reg.entry_table;
    while (p != NO_SLOT && entry_date(t[p].entry) == entry_date(entry) && !stays_after(entry, t[p].entry)) p = t[p].prev;
    return p;
}

}  // namespace

void register_insert(Register& reg, SlotRef e) {
    std::vector<RegisterEntry>& t = reg.entry_table;
    const EntryRecord& entry = t[e].entry;
    SlotRef p = reg.tail;
    while (p != NO_SLOT && entry_date(entry) < entry_date(t[p].entry)) p = t[p].prev;
    register_link_after(reg, e, back_over_same_date(reg, entry, p));
}

DateRuns date_runs_of(const Register& reg) {
    DateRuns runs;
    const std::vector<RegisterEntry>& t = reg.entry_table;
    for (SlotRef s = reg.head; s != NO_SLOT; s = t[s].next) {
        SlotRef n = t[s].next;
        if (n != NO_SLOT && entry_date(t[n].entry) < entry_date(t[s].entry)) return DateRuns{};
        if (n == NO_SLOT || entry_date(t[n].entry) != entry_date(t[s].entry)) runs.last_of_date[entry_date(t[s].entry)] = s;
    }
    runs.indexed = true;
    return runs;
}

void register_insert_indexed(Register& reg, DateRuns& runs, SlotRef e) {
    if (!runs.indexed) {
        register_insert(reg, e);
        return;
    }
    std::vector<RegisterEntry>& t = reg.entry_table;
    const EntryRecord& entry = t[e].entry;
    // In date order the scan from the tail stops first at the last entry dated on or
    // before e's date: the end of the latest run not after it.
    auto after = runs.last_of_date.upper_bound(entry_date(entry));
    SlotRef p = after == runs.last_of_date.begin() ? NO_SLOT : std::prev(after)->second;
    register_link_after(reg, e, back_over_same_date(reg, entry, p));
    SlotRef n = t[e].next;
    if (n == NO_SLOT || entry_date(t[n].entry) != entry_date(entry)) runs.last_of_date[entry_date(entry)] = e;
}

void register_unlink_indexed(Register& reg, DateRuns& runs, SlotRef e) {
    if (runs.indexed) {
        std::vector<RegisterEntry>& t = reg.entry_table;
        const EntryDate date = entry_date(t[e].entry);
        auto it = runs.last_of_date.find(date);
        if (it != runs.last_of_date.end() && it->second == e) {
            SlotRef p = t[e].prev;
            if (p != NO_SLOT && entry_date(t[p].entry) == date) it->second = p;
            else runs.last_of_date.erase(it);
        }
    }
    register_unlink(reg, e);
}

void register_link_after(Register& reg, SlotRef e, SlotRef p) {
    std::vector<RegisterEntry>& t = reg.entry_table;
    if (p == NO_SLOT) {
        t[e].prev = NO_SLOT;
        t[e].next = reg.head;
        if (reg.head != NO_SLOT) t[reg.head].prev = e;
        reg.head = e;
        if (reg.tail == NO_SLOT) reg.tail = e;
        return;
    }
    t[e].prev = p;
    t[e].next = t[p].next;
    if (t[e].next != NO_SLOT) t[t[e].next].prev = e;
    t[p].next = e;
    if (t[e].next == NO_SLOT) reg.tail = e;
}

void register_unlink(Register& reg, SlotRef e) {
    std::vector<RegisterEntry>& t = reg.entry_table;
    if (reg.head == e) reg.head = t[e].next;
    if (reg.tail == e) reg.tail = t[e].prev;
    if (t[e].next != NO_SLOT) t[t[e].next].prev = t[e].prev;
    if (t[e].prev != NO_SLOT) t[t[e].prev].next = t[e].next;
    t[e].next = t[e].prev = NO_SLOT;
}
