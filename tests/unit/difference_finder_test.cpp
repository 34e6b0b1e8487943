// The statement's difference finder as a table: each check found where it is the
// cause, the cheaper check first where two could answer, and the set search's
// smallest set, several sets and none, against a brute-force search on random lists.
#include "difference_finder.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The last two flags of an entry are whether it is marked and whether it falls within the
// statement; the _later helpers give false for the second. Amounts are whole cents, negative for
// money going out.
StatementEntry unmarked(SlotRef s, int64_t amount) { return {s, amount, false, true}; }
StatementEntry marked(SlotRef s, int64_t amount) { return {s, amount, true, true}; }
StatementEntry marked_later(SlotRef s, int64_t amount) { return {s, amount, true, false}; }
StatementEntry unmarked_later(SlotRef s, int64_t amount) { return {s, amount, false, false}; }

TEST(DifferenceFinder, EachCheckFindsItsCause) {
    struct Case {
        const char* name;
        std::vector<StatementEntry> entries;
        int64_t difference;
        FindingKind kind;
        std::vector<SlotRef> named;
    };
    // The difference is what the marked total still lacks. A missing mark leaves the entry's own
    // amount (-1234), a mark to be taken off leaves its negative (4000 for -4000), and a turned
    // sign leaves minus twice the amount (5000 for -2500). Swapped digits leave right minus typed:
    // -1234 - -1324 = 90. For 300 both 100 + 200 and 150 + 150 fit, and the table pins which pair
    // is named.
    const Case cases[] = {
        {"balanced", {marked(1, -500)}, 0, FindingKind::balanced, {}},
        {"a check not marked", {marked(1, -500), unmarked(2, -1234), unmarked(3, 900)}, -1234, FindingKind::not_marked, {2}},
        {"a deposit typed as a withdrawal", {marked(1, -2500), marked(2, -700)}, 5000, FindingKind::sign_turned, {1}},
        {"a withdrawal typed as a deposit", {marked(1, 1500)}, -3000, FindingKind::sign_turned, {1}},
        {"12.34 typed for 13.24", {marked(1, -1324), marked(2, 10000)}, 90, FindingKind::digits_swapped, {1}},
        {"a deposit of 51.00 typed 15.00", {marked(1, 1500)}, 3600, FindingKind::digits_swapped, {1}},
        {"one mark after the statement", {marked(1, -500), marked_later(2, -4000)}, 4000, FindingKind::marked_after, {2}},
        {"every mark after the statement", {marked_later(1, 300), marked_later(2, 200)}, -500, FindingKind::marked_after, {1, 2}},
        {"two entries not marked", {unmarked(1, -300), unmarked(2, -450), unmarked(3, 1000)}, -750, FindingKind::one_set, {1, 2}},
        {"the smallest set wins over a larger one",
         {unmarked(1, 100), unmarked(2, 200), unmarked(3, 300), unmarked(4, 350), unmarked(5, 250)}, 600,
         FindingKind::one_set, {4, 5}},
        {"two sets of two (one is named)", {unmarked(1, 100), unmarked(2, 200), unmarked(3, 150), unmarked(4, 150)}, 300,
         FindingKind::several_sets, {3, 4}},
        {"no set", {unmarked(1, 100), unmarked(2, 200)}, 250, FindingKind::none, {}},
        {"entries after the statement are no candidates", {unmarked_later(1, 700)}, 700, FindingKind::none, {}},
        {"a marked entry is no candidate", {marked(1, 300), unmarked(2, 100)}, 400, FindingKind::none, {}},
        // Cheapest first: the missing mark before the turned sign.
        {"not marked before sign turned", {marked(1, -500), unmarked(2, 1000)}, 1000, FindingKind::not_marked, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Finding f = find_difference(c.entries, c.difference);
        EXPECT_EQ(f.kind, c.kind);
        EXPECT_EQ(f.entries, c.named);
    }
}

TEST(DifferenceFinder, DigitSwapsKeepTheSignAndSkipEqualDigits) {
    // Swaps come in order of position pairs: first with second, third and fourth, then second with
    // third and fourth, then third with fourth. The order is part of what is compared.
    EXPECT_EQ(digit_swaps(1234), (std::vector<int64_t>{2134, 3214, 4231, 1324, 1432, 1243}));
    // A zero moved to the front drops out of the number: 105 becomes 015, so -15.
    EXPECT_EQ(digit_swaps(-105), (std::vector<int64_t>{-15, -501, -150}));
    EXPECT_EQ(digit_swaps(77), (std::vector<int64_t>{}));
}

// The smallest size of a set with the sum, and how many sets of that size, by trying
// every subset: the reference for the meet-in-the-middle search.
std::pair<int, int> brute_force(const std::vector<int64_t>& amounts, int64_t sum) {
    int best = 0, ways = 0;
    // Each bit of m picks one amount. Counting starts at 1 to leave out the empty set, and the
    // shift needs fewer than 32 amounts; the caller gives at most 14.
    for (uint32_t m = 1; m < (1u << amounts.size()); ++m) {
        int64_t s = 0;
        for (std::size_t i = 0; i < amounts.size(); ++i)
            if (m & (1u << i)) s += amounts[i];
        if (s != sum) continue;
        int size = __builtin_popcount(m);
        // A smaller set starts the count again at one. With ways still 0 no size has been
        // recorded, so the first match is taken whatever its size.
        if (ways == 0 || size < best) best = size, ways = 1;
        else if (size == best) ++ways;
    }
    return {best, ways};
}

TEST(DifferenceFinder, TheSetSearchAgreesWithTryingEverySubset) {
    // The seed is fixed and the generator's sequence is set by the standard, so a round number in
    // a failure names the same list on each run.
    std::mt19937 random(20270102);
    for (int round = 0; round < 300; ++round) {
        std::size_t n = 1 + random() % 14;
        std::vector<int64_t> amounts;
        std::vector<StatementEntry> entries;
        for (std::size_t i = 0; i < n; ++i) {
            // Amounts are multiples of 25 from -500 to 500, so repeated amounts and rival sets
            // turn up in short lists. The cast comes before the subtraction to keep it signed.
            amounts.push_back(static_cast<int64_t>(random() % 41) * 25 - 500);
            entries.push_back(unmarked(static_cast<SlotRef>(i + 1), amounts.back()));
        }
        int64_t sum = static_cast<int64_t>(random() % 2001) - 1000;
        // A difference of 0 is the balanced answer, which the table covers, and not a search.
        if (sum == 0) continue;
        auto [size, ways] = brute_force(amounts, sum);
        Finding f = find_difference(entries, sum);
        SCOPED_TRACE("round " + std::to_string(round));
        // Every entry here is unmarked, so the only answers expected are none, a single missing
        // mark or a set.
        if (ways == 0) {
            EXPECT_EQ(f.kind, FindingKind::none);
            continue;
        }
        if (size == 1) {
            EXPECT_EQ(f.kind, FindingKind::not_marked);   // the cheaper check answers first
            continue;
        }
        EXPECT_EQ(f.kind, ways == 1 ? FindingKind::one_set : FindingKind::several_sets);
        int64_t found = 0;
        // Slots were numbered from 1, so slot s holds amounts[s - 1]. Only sum and size are
        // compared, since any one of several smallest sets may be named.
        for (SlotRef s : f.entries) found += amounts[s - 1];
        EXPECT_EQ(found, sum);
        EXPECT_EQ(static_cast<int>(f.entries.size()), size);
    }
}

}  // namespace
