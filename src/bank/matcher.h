// The matcher: downloaded lines against the register's entries and the ids imported
// before, exact to the cent and one to one; the first rule that applies wins (seen id,
// check number, amount in the date window, else a new entry).
#pragma once
#include "bank/fitid_file.h"
#include "bank/new_entry.h"
#include "bank/statement.h"

#include <optional>
#include <span>
#include <vector>

// The window of rule 3: the bank's date from this many days before the entry's ...
constexpr int MATCH_DAYS_BEFORE = 3;
// ... to this many days after it (the bank posts after the user writes).
constexpr int MATCH_DAYS_AFTER = 14;

enum class MatchVerdict {
    skip,        // the id was imported before with this date and amount
    reused,      // the id was imported before (or comes earlier in this file) with another date or amount
    match,       // one entry
    ambiguous,   // several entries could be it: the user picks
    new_entry,   // no entry: the proposed one
};

enum class MatchRule { seen_id, check_number, amount_and_date, none };

// A line's verdict alone, without its candidates or what its id was seen with.
struct LineVerdict {
    MatchVerdict verdict = MatchVerdict::new_entry;
    MatchRule rule = MatchRule::none;
    int slot = -1;   // match: the entry's slot
};

struct LineMatch {
    MatchVerdict verdict = MatchVerdict::new_entry;
    MatchRule rule = MatchRule::none;
    int slot = -1;                 // match: the entry's slot
    std::vector<int> candidates;   // ambiguous: the slots, by date then slot
    std::optional<FitRecord> seen; // skip and reused: the date and amount the id had
    NewEntry proposed;             // new_entry
};

// One result for each line, in the lines' order. Entries deleted or cleared are never
// matched (every entry votes for the categories of new ones). A line whose every
// candidate went to other lines is new; candidates that are alike in every field
// are one choice, and the lowest slot is taken. Grows as n log n in lines and
// entries: entries are indexed by amount, and NAME.FIT's ids are hashed.
std::vector<LineMatch> match_statement(std::span<const BankLine> lines, std::span<const MatchEntry> entries,
                                       const FitFile& fit, AccountType type);
// The verdicts alone, as match_statement gives them but with no entry proposed for a
// new line: for a caller that proposes the entries of every line itself.
std::vector<LineMatch> match_verdicts(std::span<const BankLine> lines, std::span<const MatchEntry> entries,
                                      const FitFile& fit);
// The verdicts as match_verdicts gives them, but only their verdict, rule and slot:
// for a caller that wants no more, and none of the room the rest takes.
std::vector<LineVerdict> line_verdicts(std::span<const BankLine> lines, std::span<const MatchEntry> entries,
                                       const FitFile& fit);
