// The matcher by one table of cases (ids seen and reused, check numbers, the window,
// candidates, identical purchases, a late posting), an inverted card file, new entries,
// and a differential test against the rules applied by a plain scan.
#include "bank/bank_dates.h"
#include "bank/matcher.h"
#include "bank/statement_sign.h"
#include "bank/transaction_id.h"
#include "entries.h"
#include "files/iso_text.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The type and memo keep their defaults; a case that needs them sets them afterwards. An empty id
// asks for a digest from assign_line_ids.
BankLine bank_line(EntryDate date, Amount amount, const std::string& id, int check = 0, const std::string& name = "SHOP") {
    BankLine l;
    l.date = date;
    l.amount = amount;
    l.id = id;
    l.check_number = check;
    l.name = name;
    return l;
}

MatchEntry register_entry(int slot, EntryDate date, Amount amount, int16_t check = 0, bool cleared = false,
                          const std::string& description = "SHOP") {
    // The sign decides first and the check number second: 100 is a credit, -12500 with check 1043
    // a debit item, and -12500 without one a plain debit.
    const uint16_t kind = amount > 0 ? FLAG_CREDIT : check ? FLAG_DEBIT_ITEM : FLAG_DEBIT_PLAIN;
    return {slot, make_entry(date, kind, check, description, amount), cleared};
}

FitFile fit_of(const std::vector<FitRecord>& records) {
    FitFile f;
    // The second member is a line's text, left empty because these records were not read from a
    // file.
    for (const FitRecord& r : records) f.lines.push_back({r, {}});
    return f;
}

// A match as one line of text: the verdict and what it names.
std::string match_text(const LineMatch& m) {
    switch (m.verdict) {
        case MatchVerdict::skip: return "SKIP";
        case MatchVerdict::reused:
            // seen is set whenever the verdict is reused, so it is read here without a check. It
            // names the earlier use of the id, not the line being matched.
            return "REUSED " + iso_date(m.seen->date) + " " + std::to_string(m.seen->amount);
        case MatchVerdict::match:
            return "MATCH " + std::to_string(m.slot) + (m.rule == MatchRule::check_number ? " BY CHECK" : " BY AMOUNT");
        case MatchVerdict::ambiguous: {
            std::string text = "AMBIGUOUS";
            // The slots are written in the order the matcher gives them, so a case checks the
            // order of candidates as well as the set.
            for (int s : m.candidates) text += " " + std::to_string(s);
            return text;
        }
        case MatchVerdict::new_entry: return "NEW " + std::string(entry_description(m.proposed.record));
    }
    // Reached only by a value that is none of the enumerators; each case above returns.
    return "";
}

std::vector<std::string> matches_text(const std::vector<LineMatch>& ms) {
    std::vector<std::string> out;
    for (const LineMatch& m : ms) out.push_back(match_text(m));
    return out;
}

// An entry on this day can take lines dated from 7 January, 3 days before, to 24 January, 14 days
// after. The cases at the window's edges rest on these dates.
const EntryDate JAN_10 = day_of(2024, 1, 10);

// Lines without an id get theirs as the readers give them; an inverted case is a card
// file that looks inverted, matched after the flip its answer asks for.
struct MatchCase {
    const char* what;
    std::vector<BankLine> lines;
    std::vector<MatchEntry> entries;
    std::vector<FitRecord> fit;
    // One text for each line, in the order of the lines and not in the order in which they were
    // matched.
    std::vector<std::string> results;
    // The default lets all other cases leave this member out of their braces.
    bool inverted_card_file = false;
};

// Seen ids are settled first, then check numbers, then amount and date. Each step leaves out lines
// already settled and entries already claimed, so moving a step changes the results: check 1043
// finds slot 2 four months away, which the window would never reach.
TEST(Matcher, TheRulesInTurn) {
    // In the case where a claim frees the other, line A of 12 January fits both entries, while
    // line B of 20 January fits only slot 2, since slot 1 lies 16 days back. B claims slot 2, and
    // A is left with slot 1 alone. In the case with two candidates, slot 7 comes before 4 because
    // its date is a day earlier.
    const MatchCase cases[] = {
        {"an id seen before", {bank_line(JAN_10, -1234, "A1")}, {register_entry(1, JAN_10, -1234)},
         {{JAN_10, -1234, "A1"}}, {"SKIP"}},
        {"an id seen with another amount", {bank_line(JAN_10, -1234, "A1")}, {register_entry(1, JAN_10, -1234)},
         {{JAN_10, -999, "A1"}, {day_of(2023, 12, 1), -1234, "A1"}}, {"REUSED 2024-01-10 -999"}},
        {"an id given twice in one file",
         {bank_line(JAN_10, -500, "D"), bank_line(day_of(2024, 1, 11), -700, "D")}, {}, {},
         {"NEW SHOP", "REUSED 2024-01-10 -500"}},
        {"check and amount months apart",
         {bank_line(day_of(2024, 5, 2), -12500, "C1", 1043)},
         {register_entry(1, day_of(2024, 1, 3), -12500), register_entry(2, day_of(2024, 1, 3), -12500, 1043)}, {},
         {"MATCH 2 BY CHECK"}},
        {"a cleared check is taken already",
         {bank_line(day_of(2024, 5, 2), -12500, "C1", 1043)},
         {register_entry(2, day_of(2024, 1, 3), -12500, 1043, true)}, {}, {"NEW SHOP"}},
        {"a check number with another amount goes by the window",
         {bank_line(day_of(2024, 1, 12), -12600, "C1", 1043)},
         {register_entry(2, JAN_10, -12500, 1043), register_entry(3, JAN_10, -12600)}, {}, {"MATCH 3 BY AMOUNT"}},
        {"the window's edges: 3 days before, 14 after",
         {bank_line(day_of(2024, 1, 7), -100, "W1"), bank_line(day_of(2024, 1, 24), -200, "W2")},
         {register_entry(1, JAN_10, -100), register_entry(2, JAN_10, -200)}, {},
         {"MATCH 1 BY AMOUNT", "MATCH 2 BY AMOUNT"}},
        {"just outside the window",
         {bank_line(day_of(2024, 1, 6), -100, "W1"), bank_line(day_of(2024, 1, 25), -200, "W2")},
         {register_entry(1, JAN_10, -100), register_entry(2, JAN_10, -200)}, {}, {"NEW SHOP", "NEW SHOP"}},
        {"exact to the cent", {bank_line(JAN_10, -1001, "X")}, {register_entry(1, JAN_10, -1000)}, {}, {"NEW SHOP"}},
        {"two candidates",
         {bank_line(day_of(2024, 1, 12), -4000, "T")},
         {register_entry(4, JAN_10, -4000, 0, false, "GAS"), register_entry(7, day_of(2024, 1, 9), -4000, 0, false, "FOOD")},
         {}, {"AMBIGUOUS 7 4"}},
        {"two identical purchases, none in the register",
         {bank_line(JAN_10, -350, ""), bank_line(JAN_10, -350, "")}, {}, {}, {"NEW SHOP", "NEW SHOP"}},
        {"two identical purchases, both in the register",
         {bank_line(JAN_10, -350, ""), bank_line(JAN_10, -350, "")},
         {register_entry(5, JAN_10, -350), register_entry(3, JAN_10, -350)}, {},
         {"MATCH 3 BY AMOUNT", "MATCH 5 BY AMOUNT"}},
        {"two identical purchases, one in the register",
         {bank_line(JAN_10, -350, ""), bank_line(JAN_10, -350, "")}, {register_entry(5, JAN_10, -350)}, {},
         {"MATCH 5 BY AMOUNT", "NEW SHOP"}},
        {"two identical purchases, one imported before",
         {bank_line(JAN_10, -350, ""), bank_line(JAN_10, -350, "")}, {register_entry(5, JAN_10, -350)},
         {{JAN_10, -350, line_digest_id(JAN_10, -350, "SHOP", "", 1)}}, {"SKIP", "MATCH 5 BY AMOUNT"}},
        {"an inverted card file",
         {bank_line(day_of(2024, 3, 1), -1000, "I1"), bank_line(day_of(2024, 3, 2), -1001, "I2"),
          bank_line(day_of(2024, 3, 6), 5000, "I3", 0, "PAYMENT THANK YOU")},
         {register_entry(10, day_of(2024, 3, 1), 1000), register_entry(11, day_of(2024, 3, 1), 1001)}, {},
         {"MATCH 10 BY AMOUNT", "MATCH 11 BY AMOUNT", "NEW PAYMENT THANK YOU"}, true},
        {"a single candidate claimed first frees the other",
         {bank_line(day_of(2024, 1, 12), -100, "A"), bank_line(day_of(2024, 1, 20), -100, "B")},
         {register_entry(1, day_of(2024, 1, 4), -100, 0, false, "ONE"), register_entry(2, day_of(2024, 1, 12), -100, 0, false, "TWO")},
         {}, {"MATCH 1 BY AMOUNT", "MATCH 2 BY AMOUNT"}},
        {"a late posting older than the last import",
         {bank_line(day_of(2024, 2, 3), -900, "N1"), bank_line(day_of(2023, 12, 28), -4500, "LATE")},
         {register_entry(1, day_of(2023, 12, 20), -4500), register_entry(2, day_of(2024, 2, 1), -900, 0, true)},
         {{day_of(2024, 2, 3), -900, "N1"}}, {"SKIP", "MATCH 1 BY AMOUNT"}},
        {"deleted and cleared entries are not matched",
         {bank_line(JAN_10, -100, "Z")},
         {MatchEntry{1, make_entry(JAN_10, FLAG_DEBIT_PLAIN | FLAG_DELETED, 0, "SHOP", -100), false},
          register_entry(2, JAN_10, -100, 0, true)},
         {}, {"NEW SHOP"}},
    };
    for (const MatchCase& c : cases) {
        BankStatement st;
        st.kind = c.inverted_card_file ? StatementKind::credit_card : StatementKind::bank;
        st.lines = c.lines;
        // Has to run before the matching, or two purchases with empty ids would read as one id
        // given twice. It also comes before the flip, because a digest includes the amount and
        // would differ if taken from the turned sign.
        assign_line_ids(st.lines);
        if (c.inverted_card_file) {
            // Two of the three amounts are negative. After the flip the purchases are 1000 and
            // 1001, as the register holds them, and the payment is -5000.
            EXPECT_TRUE(looks_inverted(st)) << c.what;
            flip_signs(st);
        }
        // Only new entries depend on the type, so the checking account serves all the other cases.
        const AccountType type = c.inverted_card_file ? ACCOUNT_CREDIT_CARD : ACCOUNT_CHECKING;
        std::vector<LineMatch> ms = match_statement(st.lines, c.entries, fit_of(c.fit), type);
        EXPECT_EQ(matches_text(ms), c.results) << c.what;
    }
}

TEST(Matcher, TheSignQuestionLooksAtTheFirstLines) {
    struct Case {
        StatementKind kind;
        std::vector<Amount> amounts;
        bool inverted;
    };
    // In the long case the first ten amounts are five of each sign, a tie, so it is not inverted.
    // Counting all fourteen would give nine negatives to five and the opposite answer. A bank
    // statement is not asked about, even with every amount negative.
    const Case cases[] = {
        {StatementKind::credit_card, {-1, -2, 3}, true},
        {StatementKind::credit_card, {-1, 2, 3}, false},
        {StatementKind::credit_card, {-1, 0, 0, 2}, false},             // zeros are passed over; a tie is no majority
        {StatementKind::credit_card, {1, 1, 1, 1, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, false},   // the first ten
        {StatementKind::bank, {-1, -2, -3}, false},
        {StatementKind::credit_card, {}, false},
    };
    for (const Case& c : cases) {
        BankStatement st;
        st.kind = c.kind;
        for (Amount a : c.amounts) st.lines.push_back(bank_line(JAN_10, a, "X"));
        EXPECT_EQ(looks_inverted(st), c.inverted) << testing::PrintToString(c.amounts);
    }
}

TEST(Matcher, NewEntriesTakeTheirKindFromSignAndCheckNumber) {
    struct Case {
        AccountType type;
        Amount amount;
        int check;
        // What the bank calls the line. It can make an entry interest, a check or a credit where
        // sign and number alone would not.
        BankLineType bank_type;
        NewEntryKind kind;
        uint16_t flag;
        // The check number as kept in the record, 0 for none. It can differ from the one the bank
        // gave.
        int16_t stored_check;
    };
    // A check number is stored only for a check in a checking account, and 123456 does not fit the
    // record, so that entry stays a check with number 0. A savings or card line drops its number
    // altogether. On a card the signs mean the opposite: 1840 is a charge and -25000 a payment. An
    // amount of 0 in checking counts as a withdrawal.
    const Case cases[] = {
        {ACCOUNT_CHECKING, 2500, 0, BankLineType::unknown, NewEntryKind::deposit, FLAG_CREDIT, 0},
        {ACCOUNT_CHECKING, 37, 0, BankLineType::interest, NewEntryKind::interest, FLAG_CREDIT, 0},
        {ACCOUNT_CHECKING, -2500, 0, BankLineType::unknown, NewEntryKind::withdrawal, FLAG_DEBIT_PLAIN, 0},
        {ACCOUNT_CHECKING, -2500, 1043, BankLineType::unknown, NewEntryKind::check, FLAG_DEBIT_ITEM, 1043},
        {ACCOUNT_CHECKING, -2500, 0, BankLineType::check, NewEntryKind::check, FLAG_DEBIT_ITEM, 0},
        {ACCOUNT_CHECKING, -2500, 123456, BankLineType::check, NewEntryKind::check, FLAG_DEBIT_ITEM, 0},
        {ACCOUNT_CHECKING, 0, 0, BankLineType::unknown, NewEntryKind::withdrawal, FLAG_DEBIT_PLAIN, 0},
        {ACCOUNT_SAVINGS, -2500, 1043, BankLineType::check, NewEntryKind::withdrawal, FLAG_DEBIT_PLAIN, 0},
        {ACCOUNT_CREDIT_CARD, 1840, 0, BankLineType::unknown, NewEntryKind::charge, FLAG_DEBIT_ITEM, 0},
        {ACCOUNT_CREDIT_CARD, 1840, 77, BankLineType::unknown, NewEntryKind::charge, FLAG_DEBIT_ITEM, 0},
        {ACCOUNT_CREDIT_CARD, 512, 0, BankLineType::interest, NewEntryKind::interest, FLAG_DEBIT_PLAIN, 0},
        {ACCOUNT_CREDIT_CARD, -25000, 0, BankLineType::unknown, NewEntryKind::payment, FLAG_CREDIT, 0},
        {ACCOUNT_CREDIT_CARD, -1200, 0, BankLineType::credit, NewEntryKind::credit, FLAG_CREDIT, 0},
    };
    for (const Case& c : cases) {
        // One name tests three changes at once: blanks at the ends go, letters become upper case,
        // and the accented letters become single bytes, 0x90 and 0x9A, as in the DOS code pages.
        BankLine line = bank_line(day_of(2029, 7, 4), c.amount, "K", c.check, "  Caf\u00e9 M\u00fcller  ");
        line.type = c.bank_type;
        NewEntry e = new_entry_for(line, c.type, {});
        const std::string what = std::to_string(c.type) + " " + std::to_string(c.amount) + " #" + std::to_string(c.check);
        EXPECT_EQ(e.kind, c.kind) << what;
        // The flags also carry the bits of EPOCH_MASK, which have to be taken out before the rest
        // can be compared with a kind.
        EXPECT_EQ(e.record.flags & ~EPOCH_MASK, c.flag) << what;
        EXPECT_EQ(e.record.check_number, c.stored_check) << what;
        EXPECT_EQ(e.record.amount, c.amount) << what;   // as the register stores it
        // Read back through entry_date, so the stored date and the epoch bits must agree on the
        // year 2029.
        EXPECT_EQ(entry_date(e.record), day_of(2029, 7, 4)) << what;
        EXPECT_EQ(entry_description(e.record), "CAF\x90 M\x9aLLER") << what;
    }
    // An empty name falls back on the memo, made upper case in the same way.
    BankLine memo_only = bank_line(JAN_10, -100, "M", 0, "");
    memo_only.memo = "atm withdrawal";
    EXPECT_EQ(entry_description(new_entry_for(memo_only, ACCOUNT_CHECKING, {}).record), "ATM WITHDRAWAL");
    // With neither a name nor a memo, the description is the word for the entry's kind, so a
    // positive card amount reads CHARGE and a negative one PAYMENT.
    EXPECT_EQ(entry_description(new_entry_for(bank_line(JAN_10, 100, "M", 0, " "), ACCOUNT_CREDIT_CARD, {}).record),
              "CHARGE");
    EXPECT_EQ(entry_description(new_entry_for(bank_line(JAN_10, -100, "M", 0, " "), ACCOUNT_CREDIT_CARD, {}).record),
              "PAYMENT");
}

TEST(Matcher, NewEntriesTakeTheCategoryGivenMostOften) {
    const auto with_category = [](int slot, EntryDate date, const char* description, uint16_t category, uint16_t more = 0) {
        return MatchEntry{slot, make_entry(date, FLAG_DEBIT_PLAIN | more, 0, description, -100, category), false};
    };
    // GROCER has two votes for 4 and one for 9. The two deleted entries would make it three for 9,
    // so a count that let them in would give another answer. FUEL has one vote each for 2 and 3,
    // and 3 has the later date.
    const std::vector<MatchEntry> entries = {
        with_category(1, day_of(2023, 1, 1), "GROCER", 4), with_category(2, day_of(2023, 2, 1), "GROCER", 4),
        with_category(3, day_of(2023, 3, 1), "GROCER", 9), with_category(4, day_of(2023, 1, 5), "FUEL", 2),
        with_category(5, day_of(2023, 6, 5), "FUEL", 3),   with_category(6, day_of(2023, 9, 9), "GROCER", 0),
        with_category(7, day_of(2023, 9, 9), "GROCER", 9, FLAG_DELETED),
        with_category(8, day_of(2023, 9, 9), "GROCER", 9, FLAG_DELETED),
    };
    const CategoryVotes votes = category_votes(entries);
    EXPECT_EQ(voted_category(votes, "GROCER"), 4);   // deleted entries and entries without one do not vote
    EXPECT_EQ(voted_category(votes, "FUEL"), 3);     // a tie goes to the one given last
    // The lookup takes the description exactly as stored, and 0 means no category was found.
    EXPECT_EQ(voted_category(votes, "grocer"), 0);
    // The same lower-case name finds category 4 here, because new_entry_for makes the description
    // upper case before it asks the votes.
    EXPECT_EQ(entry_category(new_entry_for(bank_line(JAN_10, -100, "G", 0, "grocer"), ACCOUNT_CHECKING, votes).record), 4);
}

// ---- The rules the plain way -------------------------------------------------------

bool open_entry(const MatchEntry& e, const std::vector<bool>& claimed, std::size_t k) {
    // An entry can be taken once. Cleared and deleted ones are out from the start, whatever their
    // amount or check number.
    return !claimed[k] && !e.cleared && !(e.record.flags & FLAG_DELETED);
}

// Slot and category are not compared, so two entries that differ only in these count as alike and
// either may stand for the line.
bool same_record(const EntryRecord& a, const EntryRecord& b) {
    return a.date == b.date && a.amount == b.amount && a.check_number == b.check_number && a.flags == b.flags &&
           entry_description(a) == entry_description(b);
}

// Each rule by a scan of every entry for every line; the window's lines claim, first
// line first, until no line has a single candidate (or candidates all alike) left.
std::vector<LineMatch> plain_match(const std::vector<BankLine>& lines, const std::vector<MatchEntry>& entries,
                                   const FitFile& fit, AccountType type) {
    std::vector<LineMatch> out(lines.size());
    // done runs parallel to lines and claimed to entries. A line once done is not matched again,
    // and a claim is never given back.
    std::vector<bool> done(lines.size()), claimed(entries.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // first is the earliest record with this id, same the earliest that also has the line's
        // date and amount. Both are needed because an id can be on file several times.
        const FitRecord* first = nullptr;
        const FitRecord* same = nullptr;
        for (const FitLine& f : fit.lines)
            if (f.record && f.record->id == lines[i].id) {
                if (!first) first = &*f.record;
                if (!same && f.record->date == lines[i].date && f.record->amount == lines[i].amount) same = &*f.record;
            }
        if (first) {
            // One full agreement anywhere is enough for a skip, even behind a record that differs.
            // Otherwise the line is reused, and the first record is the one shown.
            out[i].verdict = same ? MatchVerdict::skip : MatchVerdict::reused;
            out[i].seen = same ? *same : *first;
        } else {
            // Only earlier lines are searched, so the first line with an id goes on to the other
            // rules and each later one is reused. The amounts do not matter here: the same line
            // given twice is reused too.
            for (std::size_t j = 0; j < i; ++j)
                if (lines[j].id == lines[i].id) {
                    out[i].verdict = MatchVerdict::reused;
                    out[i].seen = FitRecord{lines[j].date, lines[j].amount, lines[j].id};
                    break;
                }
            // Not seen anywhere: the line stays open for the check numbers and the window.
            if (!out[i].seen) continue;
        }
        out[i].rule = MatchRule::seen_id;
        done[i] = true;
    }
    // Orders candidates by day and then by slot. This fixes both the order in which they are
    // listed and which of several alike entries is claimed.
    const auto by_date = [&](std::vector<std::size_t>& ks) {
        std::sort(ks.begin(), ks.end(), [&](std::size_t a, std::size_t b) {
            return std::pair(day_number(entry_date(entries[a].record)), entries[a].slot) <
                   std::pair(day_number(entry_date(entries[b].record)), entries[b].slot);
        });
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Numbers outside 1 to 9999 do not take part in this rule, and their lines go on to the
        // window.
        if (done[i] || lines[i].check_number <= 0 || lines[i].check_number > 9999) continue;
        std::vector<std::size_t> ks;
        for (std::size_t k = 0; k < entries.size(); ++k)
            if (open_entry(entries[k], claimed, k) && entries[k].record.check_number == lines[i].check_number &&
                entries[k].record.amount == lines[i].amount)
                ks.push_back(k);
        by_date(ks);
        // No entry has both the number and the amount, so the line is left for the window, which
        // ignores check numbers.
        if (ks.empty()) continue;
        out[i].rule = MatchRule::check_number;
        done[i] = true;
        // No date limit applies to a check. Several entries with the same number and amount are
        // left to the user and not claimed, so later lines can still take them.
        if (ks.size() == 1) {
            out[i].verdict = MatchVerdict::match;
            out[i].slot = entries[ks[0]].slot;
            claimed[ks[0]] = true;
        } else {
            out[i].verdict = MatchVerdict::ambiguous;
            for (std::size_t k : ks) out[i].candidates.push_back(entries[k].slot);
        }
    }
    // Computed anew on each call because claims made in between take entries out of it.
    const auto window = [&](std::size_t i) {
        std::vector<std::size_t> ks;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            // Positive when the bank's date is the later one. An entry of 10 January gives -3 for
            // a line of 7 January and 14 for one of 24 January, both still inside.
            const int64_t after = day_number(lines[i].date) - day_number(entry_date(entries[k].record));
            if (open_entry(entries[k], claimed, k) && entries[k].record.amount == lines[i].amount && after >= -3 &&
                after <= 14)
                ks.push_back(k);
        }
        by_date(ks);
        return ks;
    };
    // Starts again from the first line after every claim, since a claim can leave an earlier line
    // with one candidate. Each claim settles a line, so the loop ends after at most one pass more
    // than there are lines.
    for (bool claimed_one = true; claimed_one;) {
        claimed_one = false;
        for (std::size_t i = 0; i < lines.size() && !claimed_one; ++i) {
            if (done[i]) continue;
            std::vector<std::size_t> ks = window(i);
            // Claims only ever take candidates away, so an empty window stays empty. The line
            // keeps the verdict it was created with, which the last loop relies on being
            // new_entry.
            if (ks.empty()) {
                done[i] = true;
                continue;
            }
            // Candidates equal in every compared field are no real choice, so the first by date
            // and slot is taken. That is how two identical purchases get slots 3 and 5 without a
            // question.
            bool alike = std::all_of(ks.begin(), ks.end(), [&](std::size_t k) { return same_record(entries[k].record, entries[ks[0]].record); });
            // Left open, not settled: a later claim may take the rival away and bring the line
            // back here with one candidate.
            if (ks.size() > 1 && !alike) continue;
            out[i].verdict = MatchVerdict::match;
            out[i].rule = MatchRule::amount_and_date;
            out[i].slot = entries[ks[0]].slot;
            claimed[ks[0]] = true;
            done[i] = claimed_one = true;
        }
    }
    // The votes come from all the entries given, claimed and cleared ones too, and not just from
    // those still open.
    const CategoryVotes votes = category_votes(entries);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (done[i] && out[i].verdict != MatchVerdict::new_entry) continue;
        // Still open after the last claim means several differing candidates. The window is taken
        // again here so the list leaves out the entries that other lines have claimed.
        if (!done[i]) {
            out[i].verdict = MatchVerdict::ambiguous;
            out[i].rule = MatchRule::amount_and_date;
            for (std::size_t k : window(i)) out[i].candidates.push_back(entries[k].slot);
        } else {
            out[i].proposed = new_entry_for(lines[i], type, votes);
        }
    }
    return out;
}

// Adds the rule to every verdict, but the proposed record only to new entries, because it has no
// meaning for the others.
std::string full_text(const LineMatch& m) {
    std::string text = match_text(m) + " rule " + std::to_string(static_cast<int>(m.rule));
    if (m.verdict == MatchVerdict::new_entry)
        text += " " + std::to_string(m.proposed.record.flags) + " " + std::to_string(m.proposed.record.check_number) +
                " " + std::to_string(m.proposed.record.amount);
    return text;
}

TEST(Matcher, TheIndexedMatcherAgreesWithThePlainRules) {
    // A fixed seed keeps the rounds the same from run to run, so the round and line printed by a
    // failure can be found again.
    std::mt19937 random(20);
    // A match is counted by its rule instead of its verdict, so that matches by check number and
    // by window are each shown to occur.
    int seen[9] = {};   // by verdict; matches by 5 + rule
    for (int round = 0; round < 400; ++round) {
        const AccountType type = static_cast<AccountType>(random() % 3);
        const auto some_day = [&] { return day_of(2024, 1 + static_cast<int>(random() % 2), 1 + static_cast<int>(random() % 28)); };
        // Seven amounts from -400 to 200. With so few, and days from two months only, lines often
        // share an amount and a window with several entries.
        const auto some_amount = [&] { return static_cast<Amount>(static_cast<int>(random() % 7) - 4) * 100; };
        std::vector<MatchEntry> entries;
        const int n_entries = static_cast<int>(random() % 30);
        for (int k = 0; k < n_entries; ++k) {
            MatchEntry e = register_entry(static_cast<int>(random() % 50), some_day(), some_amount(),
                                          static_cast<int16_t>(random() % 3 ? 0 : 1000 + random() % 3), random() % 6 == 0,
                                          random() % 2 ? "A" : "B");
            // Set after the entry is built, so a deleted entry keeps the date and amount that
            // would otherwise match.
            if (random() % 12 == 0) e.record.flags |= FLAG_DELETED;
            entries.push_back(e);
            // The copy has the same slot as well, so the rule for candidates all alike comes into
            // play. Without copies it would rarely be tried.
            if (random() % 5 == 0) entries.push_back(e);   // an entry alike in every field
        }
        std::vector<BankLine> lines;
        FitFile fit;
        const int n_lines = static_cast<int>(random() % 30);
        for (int i = 0; i < n_lines; ++i) {
            // One line in ten draws from five small ids and can repeat one; the others get 100
            // plus their index, which no other line has.
            const int id = random() % 10 == 0 ? static_cast<int>(random() % 5) : 100 + i;   // a few given twice
            lines.push_back(bank_line(some_day(), some_amount(), "ID" + std::to_string(id),
                                      random() % 3 ? 0 : static_cast<int>(1000 + random() % 3)));
            // Half of these records take the line's own date, which gives a skip. The others take
            // a random day and mostly give a reused id, since the amount alone is not enough.
            if (random() % 6 == 0)
                fit.lines.push_back({FitRecord{random() % 2 ? lines.back().date : some_day(), lines.back().amount, lines.back().id}, {}});
        }
        const std::vector<LineMatch> fast = match_statement(lines, entries, fit, type);
        const std::vector<LineMatch> plain = plain_match(lines, entries, fit, type);
        ASSERT_EQ(fast.size(), plain.size());
        for (std::size_t i = 0; i < fast.size(); ++i) {
            // An ASSERT, because after one difference the claims drift apart and the following
            // lines would only repeat the same failure.
            ASSERT_EQ(full_text(fast[i]), full_text(plain[i])) << "round " << round << " line " << i;
            ++seen[fast[i].verdict == MatchVerdict::match ? 5 + static_cast<int>(fast[i].rule) : static_cast<int>(fast[i].verdict)];
        }
    }
    // Every verdict, and a match by each rule, came up often enough to be compared.
    for (int k : {0, 1, 3, 4, 6, 7}) EXPECT_GT(seen[k], 100) << k;
}

// The verdicts alone (the import preview's) are those of the whole matches, on files
// with ids seen before, checks, ambiguous amounts and entries taken.
TEST(Matcher, TheVerdictsAloneAreTheWholeMatchesVerdicts) {
    std::mt19937 random(21);
    int ambiguous = 0, matched = 0, seen = 0;
    for (int round = 0; round < 200; ++round) {
        const auto some_day = [&] { return day_of(2024, 1, 1 + static_cast<int>(random() % 28)); };
        // Five amounts from -300 to 100 over 28 days, closer together than in the test above, so
        // that ambiguous lines are frequent.
        const auto some_amount = [&] { return static_cast<Amount>(static_cast<int>(random() % 5) - 3) * 100; };
        std::vector<MatchEntry> entries;
        for (int k = 0; k < 25; ++k)
            entries.push_back(register_entry(k + 1, some_day(), some_amount(),
                                             static_cast<int16_t>(random() % 3 ? 0 : 1000 + random() % 3), random() % 6 == 0));
        std::vector<BankLine> lines;
        FitFile fit;
        for (int i = 0; i < 25; ++i) {
            // About one line in eight gets ID1, so within a file it tends to come up more than
            // once and give reused verdicts.
            lines.push_back(bank_line(some_day(), some_amount(), "ID" + std::to_string(random() % 8 ? 100 + i : 1),
                                      random() % 3 ? 0 : static_cast<int>(1000 + random() % 3)));
            // The record repeats the line's date and amount, so a line with an id of its own
            // becomes a skip.
            if (random() % 6 == 0) fit.lines.push_back({FitRecord{lines.back().date, lines.back().amount, lines.back().id}, {}});
        }
        // No account type is passed: it matters only for proposing entries, and neither call here
        // does that.
        const std::vector<LineMatch> whole = match_verdicts(lines, entries, fit);
        const std::vector<LineVerdict> alone = line_verdicts(lines, entries, fit);
        ASSERT_EQ(alone.size(), whole.size());
        for (std::size_t i = 0; i < whole.size(); ++i) {
            ASSERT_EQ(alone[i].verdict, whole[i].verdict) << "round " << round << " line " << i;
            ASSERT_EQ(alone[i].rule, whole[i].rule) << "round " << round << " line " << i;
            // The slot is compared for every verdict, so both ways must also agree on what it
            // holds when nothing matched.
            ASSERT_EQ(alone[i].slot, whole[i].slot) << "round " << round << " line " << i;
            ambiguous += whole[i].verdict == MatchVerdict::ambiguous;
            matched += whole[i].verdict == MatchVerdict::match;
            seen += whole[i].verdict == MatchVerdict::skip || whole[i].verdict == MatchVerdict::reused;
        }
    }
    // Agreement proves little if a verdict hardly occurs. These floors, out of 5000 lines in all,
    // fail the test if a change to the generator makes one of the three groups rare.
    EXPECT_GT(ambiguous, 100);
    EXPECT_GT(matched, 100);
    EXPECT_GT(seen, 100);
}

}  // namespace
