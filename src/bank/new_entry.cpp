// New entries from downloaded lines, and the categories earlier entries vote for.
#include "new_entry.h"

#include "bank/cp437_text.h"

namespace {

// Turns a downloaded line into a register entry and guesses its category from earlier entries.
// category_votes tallies those entries by description and category; new_entry_for then picks the
// kind, settles the description, asks voted_category for that description's winner and packs kind
// flag and category into one flags word. The tally has to be built first, as new_entry_for only
// reads it.
constexpr int ENTRY_CHECK_MOST = 9999;

// A tally whose latest_slot is below 0 has no entry yet, so its default date is never compared. On
// equal dates the higher slot is the later one: slot 7 beats slot 5.
bool later(EntryDate date, int slot, const CategoryTally& than) {
    return than.latest_slot < 0 || date > than.latest_date || (date == than.latest_date && slot > than.latest_slot);
}

}  // namespace

NewEntryKind new_entry_kind(const BankLine& line, AccountType type) {
    if (type == ACCOUNT_CREDIT_CARD) {
        if (line.amount < 0) return line.type == BankLineType::credit ? NewEntryKind::credit : NewEntryKind::payment;
        return line.type == BankLineType::interest ? NewEntryKind::interest : NewEntryKind::charge;
    }
    // The sign is tested before the check number, so a positive amount that carries a check number
    // is still a deposit. Zero goes on with the negatives.
    if (line.amount > 0) return line.type == BankLineType::interest ? NewEntryKind::interest : NewEntryKind::deposit;
    const bool check = line.check_number > 0 || line.type == BankLineType::check;
    if (type == ACCOUNT_CHECKING && check) return NewEntryKind::check;
    return NewEntryKind::withdrawal;
}

uint16_t new_entry_flag(NewEntryKind kind, AccountType type) {
    switch (kind) {
        case NewEntryKind::deposit:
        case NewEntryKind::payment:
        case NewEntryKind::credit: return FLAG_CREDIT;
        case NewEntryKind::interest: return type == ACCOUNT_CREDIT_CARD ? FLAG_DEBIT_PLAIN : FLAG_CREDIT;
        case NewEntryKind::withdrawal: return FLAG_DEBIT_PLAIN;
        case NewEntryKind::check:
        case NewEntryKind::charge: return FLAG_DEBIT_ITEM;
    }
    return FLAG_DEBIT_ITEM;
}

CategoryVotes category_votes(std::span<const MatchEntry> entries) {
    CategoryVotes votes;
    for (const MatchEntry& e : entries) {
        const int category = entry_category(e.record);
        // Skipping category 0 also keeps array slot 0 at count 0, which voted_category relies on
        // while it has no best yet.
        if (category == 0 || (e.record.flags & FLAG_DELETED)) continue;
        const std::string_view description = entry_description(e.record);
        auto it = votes.find(description);
        if (it == votes.end()) it = votes.emplace(std::string(description), CategoryVotes::mapped_type{}).first;
        CategoryTally& tally = it->second[static_cast<std::size_t>(category)];
        ++tally.count;
        if (later(entry_date(e.record), e.slot, tally)) {
            tally.latest_date = entry_date(e.record);
            tally.latest_slot = e.slot;
        }
    }
    return votes;
}

int voted_category(const CategoryVotes& votes, std::string_view description) {
    auto it = votes.find(description);
    if (it == votes.end()) return 0;
    int best = 0;
    for (int k = 1; k < static_cast<int>(CATEGORY_SLOTS); ++k) {
        const CategoryTally& t = it->second[static_cast<std::size_t>(k)];
        if (t.count == 0) continue;
        // Slot 0 stands in until the first category with votes is taken. With category 3 given
        // twice and category 5 twice but later, 5 replaces 3; a category 8 given once then changes
        // nothing.
        const CategoryTally& b = it->second[static_cast<std::size_t>(best)];
        const bool as_often_but_later = t.count == b.count && later(t.latest_date, t.latest_slot, b);
        if (best == 0 || t.count > b.count || as_often_but_later) best = k;
    }
    return best;
}

NewEntry new_entry_for(const BankLine& line, AccountType type, const CategoryVotes& votes) {
    NewEntry e;
    e.kind = new_entry_kind(line, type);
    std::string description = bank_description(line.name);
    if (description.empty()) description = bank_description(line.memo);
    if (description.empty()) description = new_entry_kind_name(e.kind);
    set_entry_description(e.record, description);
    set_entry_date(e.record, line.date);
    // The bound also keeps the cast within int16_t. A number of 10000 leaves the entry a check,
    // with its check_number untouched.
    if (e.kind == NewEntryKind::check && line.check_number <= ENTRY_CHECK_MOST)
        e.record.check_number = static_cast<int16_t>(line.check_number);
    // Looked up by the finished description, so a line without text takes the category earlier
    // entries named by the same kind word were given.
    const int category = voted_category(votes, description);
    e.record.flags = static_cast<uint16_t>(e.record.flags | new_entry_flag(e.kind, type) | category);
    e.record.amount = line.amount;
    return e;
}

const char* new_entry_kind_name(NewEntryKind kind) {
    switch (kind) {
    case NewEntryKind::deposit: return "DEPOSIT";
    case NewEntryKind::interest: return "INTEREST";
    case NewEntryKind::withdrawal: return "WITHDRAWAL";
    case NewEntryKind::check: return "CHECK";
    case NewEntryKind::charge: return "CHARGE";
    case NewEntryKind::payment: return "PAYMENT";
    case NewEntryKind::credit: return "CREDIT";
    }
    return "";
}
