// What may make up the difference between a bank statement's ending balance and the
// cleared balance, found from the entries alone and cheapest first: an entry not
// marked, a deposit typed as a withdrawal, two digits swapped, a mark on an entry the
// statement cannot hold, or the smallest set of unmarked entries that adds up to it.
// Nothing here marks anything or talks: the statement screen shows the finding.
#pragma once
#include "register_list.h"

#include <cstdint>
#include <span>
#include <vector>

// One entry of the register as the statement sees it; amounts are signed as the
// balance they change (what the BALANCE column adds), so the difference
// (ending balance less cleared balance) falls by a marked entry's amount.
struct StatementEntry {
    SlotRef slot = NO_SLOT;
    int64_t amount = 0;
    bool marked = false;   // X
    bool listed = true;    // dated on or before the statement date
};

enum class FindingKind {
    balanced,           // the difference is zero: nothing to find
    not_marked,         // one listed entry, not marked, is the difference
    sign_turned,        // one marked entry is worth half of it, the other way
    digits_swapped,     // a marked entry with two digits swapped accounts for it
    marked_after,       // marks on entries dated after the statement account for it
    one_set,            // exactly one smallest set of unmarked entries adds up to it
    several_sets,       // more than one smallest set does (the first is named)
    none,               // nothing found
};

struct Finding {
    FindingKind kind = FindingKind::none;
    std::vector<SlotRef> entries;   // in the order of the entries given
};

// The set search looks at this many unmarked entries at the most: the latest ones.
constexpr std::size_t SET_SEARCH_MOST = 40;

Finding find_difference(std::span<const StatementEntry> entries, int64_t difference);

// The amount with two of its decimal digits swapped, every way but the amount itself
// (cents counted as digits; the sign kept).
std::vector<int64_t> digit_swaps(int64_t amount);
