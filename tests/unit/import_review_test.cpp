// The review's actions: the verdicts as first actions, Space's round through those a
// line may take, one entry matched to one line at most, the candidates picked, and
// the plan that applying carries out.
#include "bank/import_review.h"
#include "entries.h"

#include <gtest/gtest.h>

namespace {

BankLine bank_line(EntryDate date, Amount amount, const std::string& id, int check = 0) {
    BankLine l;
    l.date = date;
    l.amount = amount;
    l.id = id;
    l.check_number = check;
    l.name = "SHOP";
    return l;
}

MatchEntry entry(int slot, EntryDate date, Amount amount, int16_t check = 0) {
    const uint16_t kind = amount > 0 ? FLAG_CREDIT : check ? FLAG_DEBIT_ITEM : FLAG_DEBIT_PLAIN;
    return {slot, make_entry(date, kind, check, "SHOP " + std::to_string(slot), amount), false};
}

std::string actions(const std::vector<ReviewLine>& lines) {
    std::string out;
    for (const ReviewLine& l : lines) {
        if (!out.empty()) out += " ";
        out += std::string(review_action_name(l.action));
        if (l.action == ReviewAction::match) out += ":" + std::to_string(l.slot);
    }
    return out;
}

// Line 1 could be either of two alike-amount entries (slots 1 and 2), line 2 matches
// check 101 (slot 3), line 3 was imported before (skip), line 4 has its id again with
// another amount (reused), line 5 is new.
struct Review {
    std::vector<MatchEntry> entries = {entry(1, day_of(2024, 3, 1), -2500), entry(2, day_of(2024, 3, 2), -2500),
                                       entry(3, day_of(2024, 1, 5), -8000, 101)};
    FitFile fit;
    std::vector<BankLine> lines = {bank_line(day_of(2024, 3, 4), -2500, "A"),
                                   bank_line(day_of(2024, 3, 20), -8000, "B", 101),
                                   bank_line(day_of(2024, 3, 6), -700, "C"),
                                   bank_line(day_of(2024, 3, 7), -900, "D"),
                                   bank_line(day_of(2024, 3, 8), 12000, "E")};
    std::vector<ReviewLine> review;
    Review() {
        fit.lines.push_back({FitRecord{day_of(2024, 3, 6), -700, "C"}, {}});
        fit.lines.push_back({FitRecord{day_of(2024, 2, 7), -900, "D"}, {}});
        review = review_lines(lines, entries, fit, ACCOUNT_CHECKING);
    }
};

TEST(ImportReview, TheVerdictsAreTheFirstActions) {
    Review r;
    EXPECT_EQ(actions(r.review), "AMBIGUOUS MATCH:3 SKIP REUSED NEW");
    EXPECT_EQ(candidate_slots(r.review[0]), (std::vector<int>{1, 2}));
    EXPECT_EQ(candidate_slots(r.review[1]), (std::vector<int>{3}));
    EXPECT_TRUE(candidate_slots(r.review[4]).empty());
    // Every line has an entry to become, a matched one too.
    EXPECT_EQ(entry_description(r.review[1].entry.record), "SHOP");
    EXPECT_EQ(r.review[1].entry.kind, NewEntryKind::check);
}

TEST(ImportReview, SpaceGoesRoundTheActionsALineMayTake) {
    struct Case {
        const char* name;
        std::size_t line;
        std::vector<std::string> round;   // after each Space
    } cases[] = {
        {"ambiguous", 0, {"NEW", "SKIP", "AMBIGUOUS", "NEW"}},
        {"matched", 1, {"NEW", "SKIP", "MATCH:3", "NEW"}},
        {"seen before", 2, {"NEW", "SKIP", "NEW"}},
        {"reused", 3, {"NEW", "SKIP", "REUSED", "NEW"}},
        {"new", 4, {"SKIP", "NEW", "SKIP"}},
    };
    for (const Case& c : cases) {
        Review r;
        for (const std::string& want : c.round) {
            cycle_action(r.review, c.line);
            std::vector<ReviewLine> one = {r.review[c.line]};
            EXPECT_EQ(actions(one), want) << c.name;
        }
    }
}

TEST(ImportReview, OneEntryIsNeverMatchedToTwoLines) {
    Review r;
    // Line 1 picks slot 1, so slot 1 is not there for anyone else.
    EXPECT_FALSE(choose_candidate(r.review, 0, 3));   // not one of its candidates
    ASSERT_TRUE(choose_candidate(r.review, 0, 1));
    EXPECT_EQ(actions(r.review), "MATCH:1 MATCH:3 SKIP REUSED NEW");

    // A second line of the same amount and dates: its only free candidate is slot 2,
    // and once line 1 takes slot 2 instead, it has slot 1 left.
    r.lines.push_back(bank_line(day_of(2024, 3, 4), -2500, "F"));
    std::vector<ReviewLine> two = review_lines(r.lines, r.entries, r.fit, ACCOUNT_CHECKING);
    EXPECT_EQ(actions(two), "AMBIGUOUS MATCH:3 SKIP REUSED NEW AMBIGUOUS");
    ASSERT_TRUE(choose_candidate(two, 0, 2));
    EXPECT_FALSE(choose_candidate(two, 5, 2));
    cycle_action(two, 5);   // NEW
    cycle_action(two, 5);   // SKIP
    cycle_action(two, 5);   // the only candidate left is taken at once
    EXPECT_EQ(actions(two), "MATCH:2 MATCH:3 SKIP REUSED NEW MATCH:1");
    // With both candidates taken, Space passes MATCH by.
    cycle_action(two, 1);   // line 2 to NEW frees slot 3, which is no candidate of these
    cycle_action(two, 5);
    cycle_action(two, 5);
    cycle_action(two, 0);   // NEW: frees slot 2
    EXPECT_EQ(actions(two), "NEW NEW SKIP REUSED NEW SKIP");
    cycle_action(two, 5);   // round to the match: slots 1 and 2 free, so undecided
    EXPECT_EQ(two[5].action, ReviewAction::ambiguous);
}

TEST(ImportReview, ThePlanAppliesMatchesAndNewLinesOnly) {
    Review r;
    ImportPlan undecided = import_plan(r.review);
    EXPECT_EQ(undecided.clear_slots, (std::vector<int>{3}));
    ASSERT_EQ(undecided.new_entries.size(), 1u);
    EXPECT_EQ(undecided.new_entries[0].record.amount, 12000);
    ASSERT_EQ(undecided.noted.size(), 2u);
    EXPECT_EQ(undecided.noted[0].id, "B");
    EXPECT_EQ(undecided.noted[1].id, "E");

    ASSERT_TRUE(choose_candidate(r.review, 0, 2));
    cycle_action(r.review, 3);   // the reused line made a new entry
    ImportPlan decided = import_plan(r.review);
    EXPECT_EQ(decided.clear_slots, (std::vector<int>{2, 3}));
    EXPECT_EQ(decided.new_entries.size(), 2u);
    std::vector<std::string> ids;
    for (const BankLine& l : decided.noted) ids.push_back(l.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"A", "B", "D", "E"}));
    ReviewCounts c = review_counts(r.review);
    EXPECT_EQ(std::vector<int>({c.match, c.new_entry, c.skip, c.ambiguous, c.reused}),
              std::vector<int>({2, 2, 1, 0, 0}));
}

}  // namespace
