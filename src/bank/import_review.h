// What an import does with each downloaded line, as the review screen shows it and
// the user changes it: the matcher's verdict first, then the user's choice among
// matching an entry, adding a new one and skipping the line; and the plan applying
// carries out (entries to clear, entries to add, ids to note in NAME.FIT).
#pragma once
#include "bank/matcher.h"

#include <span>
#include <string_view>
#include <vector>

enum class ReviewAction {
    match,       // the entry `slot` is marked cleared
    new_entry,   // `entry` is added, marked cleared
    skip,        // nothing, and the id is not noted
    ambiguous,   // undecided: several entries could be it; applying passes it over
    reused,      // undecided: the id came before with another date or amount; passed over
};

// "MATCH", "NEW", "SKIP", "AMBIGUOUS", "REUSED": the screen's and the preview's words.
std::string_view review_action_name(ReviewAction action);
// The action a verdict starts a line with.
ReviewAction first_action(MatchVerdict verdict);

struct ReviewLine {
    BankLine line;
    LineMatch match;         // the matcher's verdict, never changed
    ReviewAction action = ReviewAction::new_entry;
    int slot = -1;           // match: the entry's slot
    NewEntry entry;          // the entry the line becomes if added (its fields editable)
};

// One line for each downloaded line, in file order, with the matcher's verdict as
// the first action and every line's proposed entry (a line that matches may still be
// turned into a new one).
std::vector<ReviewLine> review_lines(std::span<const BankLine> lines, std::span<const MatchEntry> entries,
                                     const FitFile& fit, AccountType type);

// The slots Enter offers a line: its candidates (ambiguous) or the entry it matched.
std::vector<int> candidate_slots(const ReviewLine& line);

// Space: the line's next action. The order is MATCH (a line with candidates, or an
// entry matched), NEW, SKIP, and the verdict it started with when that was AMBIGUOUS
// or REUSED; MATCH is passed over while every entry it could take is taken by another
// line's MATCH, so one entry is never matched twice. A MATCH takes the matched entry,
// or the only candidate left, else the line is AMBIGUOUS until one is picked.
void cycle_action(std::span<ReviewLine> lines, std::size_t index);
// Enter on a candidate: the line matches that entry. False (nothing changed) when
// another line's MATCH has it.
bool choose_candidate(std::span<ReviewLine> lines, std::size_t index, int slot);

// What applying does.
struct ImportPlan {
    std::vector<int> clear_slots;          // MATCH: the entries marked cleared
    std::vector<NewEntry> new_entries;     // NEW: added, marked cleared, in file order
    std::vector<BankLine> noted;           // MATCH and NEW: their ids go to NAME.FIT
};
ImportPlan import_plan(std::span<const ReviewLine> lines);

// The counts of the actions, for the review screen's summary: by ReviewAction.
struct ReviewCounts {
    int match = 0, new_entry = 0, skip = 0, ambiguous = 0, reused = 0;
};
ReviewCounts review_counts(std::span<const ReviewLine> lines);
