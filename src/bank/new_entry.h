// The entry a downloaded line becomes when nothing matches it: its kind from account
// type, sign and check number, its description from the bank's text, and the category
// earlier entries of that description were given most.
#pragma once
#include "bank/statement.h"
#include "files/records.h"

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

// One entry of the register as the matcher sees it.
struct MatchEntry {
    int slot = 0;
    EntryRecord record;
    bool cleared = false;   // marked X: taken by a statement already, never matched again
};

enum class NewEntryKind { deposit, interest, withdrawal, check, charge, payment, credit };
// "DEPOSIT", "INTEREST", ...: the kind's word, the description of a line without text.
const char* new_entry_kind_name(NewEntryKind kind);

struct NewEntry {
    NewEntryKind kind = NewEntryKind::deposit;
    EntryRecord record;   // date, description, check number, kind flag and category, amount
};

// Checking and savings: a positive amount is a deposit (interest where the bank says
// so), any other a check when it has a check number or the bank calls it one (on
// checking only), else a withdrawal. Card: a negative amount is a payment (a credit
// where the bank calls it one), any other a charge (interest where the bank says so).
NewEntryKind new_entry_kind(const BankLine& line, AccountType type);
// The kind's flag: FLAG_CREDIT, FLAG_DEBIT_PLAIN or FLAG_DEBIT_ITEM, by account type.
uint16_t new_entry_flag(NewEntryKind kind, AccountType type);

// How often each description was given each category, and when last.
struct CategoryTally {
    int count = 0;
    EntryDate latest_date;
    int latest_slot = -1;
};
// Looked up by a description's text as it stands, without a string made of it.
struct DescriptionHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
using CategoryVotes =
    std::unordered_map<std::string, std::array<CategoryTally, CATEGORY_SLOTS>, DescriptionHash, std::equal_to<>>;

// The votes of the entries given (deleted ones and those without a category aside).
CategoryVotes category_votes(std::span<const MatchEntry> entries);
// The category given most often to entries of this description; of several as
// often, the one given last (by date, then slot); 0 when none was given.
int voted_category(const CategoryVotes& votes, std::string_view description);

// The entry for a line: its description the bank's name, else its memo, made a
// register description (cp437_text.h), else the kind's word; the check number only on
// a check and only when an entry holds it (1 to 9999); the amount as the line has it,
// which its kind's sign agrees with.
NewEntry new_entry_for(const BankLine& line, AccountType type, const CategoryVotes& votes);
