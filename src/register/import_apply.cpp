// Applying an import's plan: the room for its entries and files checked first, the
// new entries typed in as the entry loop types one, the marks set as the statement
// screen sets them, and everything put back when any of it would not hold.
#include "import_apply.h"

#include "balances.h"
#include "save_room.h"
#include "save_session.h"
#include "statement.h"

#include <algorithm>

namespace {

// What applying changes beyond the session a save snapshots: the two budgets.
struct BudgetSnapshot {
    DiskBudget budget;
    int16_t slots_left;
    int32_t disk_records_left;
    int32_t disk_inodes_left;
};

BudgetSnapshot take_budget(const LedrikState& s) {
    return {s.budget, s.slots_left, s.disk_records_left, s.disk_inodes_left};
}

void restore_budget(LedrikState& s, const BudgetSnapshot& b) {
    s.budget = b.budget;
    s.slots_left = b.slots_left;
    s.disk_records_left = b.disk_records_left;
    s.disk_inodes_left = b.disk_inodes_left;
}

// The fresh copies the save makes of the import files that changed.
ImportRoom room_of(const PendingImport& files) {
    ImportRoom room;
    if (files.fit_changed) room.fit_bytes = encode_fitid_file(files.fit).size();
    if (files.answers_changed) room.answers_bytes = encode_import_answers(files.answers).size();
    return room;
}

// The new entry typed into slot m, the next slot, as the entry loop types one: its
// running balance, its date place (the first entry of an empty account is linked
// already) and both budgets. False when its running balance leaves the range.
bool add_entry(LedrikState& s, const EntryRecord& record) {
    Register& reg = s.reg;
    const SlotRef m = reg.next_slot;
    std::optional<Amount> balance = amount_add(slot(s, m - 1).balance, record.amount);
    if (!balance) return false;
    slot(s, m).entry = record;
    slot(s, m).entry.flags = static_cast<uint16_t>(record.flags & ~FLAG_CLEARED);
    slot(s, m).balance = *balance;
    if (m > 1) register_insert(reg, m);
    ++reg.next_slot;
    --s.slots_left;
    --s.disk_records_left;
    return true;
}

}  // namespace

int new_entries_that_fit(const LedrikState& s) {
    return std::max(0, std::min<int32_t>(s.slots_left, disk_left(s)) - 1);
}

ApplyResult apply_import(LedrikState& s, int& n, const ImportPlan& plan, PendingImport files) {
    for (const BankLine& line : plan.noted) add_imported_line(files.fit, line);
    if (!plan.noted.empty()) files.fit_changed = true;

    const SessionSnapshot session = take_session_snapshot(s);
    const BudgetSnapshot budget = take_budget(s);
    auto refuse = [&](ApplyResult result) {
        restore_session_snapshot(s, session);
        restore_budget(s, budget);
        return result;
    };

    // The room first: the import files' copies and the years the new entries bring.
    budget_import_room(s, room_of(files));
    for (const NewEntry& e : plan.new_entries) budget_years_to(s, entry_date(e.record).full_year());
    const int fit = new_entries_that_fit(s);
    const bool room_left = std::min<int32_t>(s.slots_left, disk_left(s)) >= 1;
    if (!room_left || static_cast<int>(plan.new_entries.size()) > fit) return refuse({ApplyStatus::too_many, fit});

    const SlotRef first_new = s.reg.next_slot;
    for (const NewEntry& e : plan.new_entries)
        if (!add_entry(s, e.record)) return refuse({ApplyStatus::out_of_range, 0});
    const int next = s.reg.next_slot;
    if (next > first_new && !register_balances_fit(s.reg, first_new, next - 1))
        return refuse({ApplyStatus::out_of_range, 0});
    // The new line follows the download's latest date, as a typed entry's does.
    for (SlotRef e = first_new; e < next; ++e)
        if (entry_date(entry_at(s, e)) > header_last_date(s.account.header))
            set_header_last_date(s.account.header, entry_date(entry_at(s, e)));

    std::vector<SlotRef> marked(plan.clear_slots.begin(), plan.clear_slots.end());
    for (SlotRef e = first_new; e < next; ++e) marked.push_back(e);
    for (SlotRef e : marked)
        if (e < 1 || e >= next || set_statement_mark(s, next, e, true) == StatementMark::refused)
            return refuse({ApplyStatus::out_of_range, 0});

    s.account.import = std::move(files);
    n = next;
    slot(s, n).entry = EntryRecord{};
    return {};
}
