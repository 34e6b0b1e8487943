// The statement's own rules as tables: the month after a statement date, the figures
// of a bank account and of a card (deleted entries and marks after the date among
// them), the entries listed, and a mark set and taken off as browse mode keeps it.
#include "statement.h"

#include "entries.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Statement, TheMonthAfterKeepsTheDayOrTheMonthsEnd) {
    struct Case {
        EntryDate from, to;
    };
    const Case cases[] = {
        {day_of(1986, 11, 15), day_of(1986, 12, 15)},
        {day_of(1986, 10, 31), day_of(1986, 11, 30)},   // the last day: the next one's last
        {day_of(1986, 11, 30), day_of(1986, 12, 31)},
        {day_of(1986, 1, 30), day_of(1986, 2, 28)},     // a day February lacks
        {day_of(1988, 1, 31), day_of(1988, 2, 29)},     // a leap year
        {day_of(1988, 2, 29), day_of(1988, 3, 31)},
        {day_of(1986, 12, 31), day_of(1987, 1, 31)},    // into the next year
        {day_of(2027, 12, 5), day_of(2028, 1, 5)},      // across the epochs
        {day_of(2411, 12, 31), day_of(2411, 12, 31)},   // the last month there is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from.full_year()) + "-" + std::to_string(c.from.month() + 1) + "-" +
                     std::to_string(c.from.day()));
        EXPECT_EQ(month_after(c.from), c.to);
    }
}

TEST(Statement, OffersTheMonthAfterTheLastOrTheRegistersLastDate) {
    AccountHeader h;
    set_header_last_date(h, day_of(1986, 12, 2));
    EXPECT_EQ(proposed_statement_date(h, std::nullopt), day_of(1986, 12, 2));
    StatementRecord last;
    last.statement_date = day_of(1986, 10, 31);
    EXPECT_EQ(proposed_statement_date(h, last), day_of(1986, 11, 30));
}

struct StatementFigures : ::testing::Test {
    LedrikState s;

    // The entries typed into slots 1 on, after the reconciled balance, as loaded.
    int load(AccountType type, Amount reconciled, const std::vector<EntryRecord>& entries) {
        s.reg.entry_table.assign(entries.size() + 2, RegisterEntry{});
        AccountHeader& h = s.account.header;
        h.account_type = type;
        h.reconciled_balance = reconciled;
        EXPECT_EQ(register_load(s.reg, h, entries), RegisterLoadStatus::ok);
        s.account.reconciled_balance_shown = reconciled;
        return static_cast<int>(entries.size()) + 1;
    }
};

// The DEBIT and CREDIT columns' marked sums as the columns show them; CLEARED is the
// reconciled balance with every mark, those after the date too; a deleted entry counts
// nowhere, not even marked.
TEST_F(StatementFigures, AddUpTheMarksAsTheColumnsShowThem) {
    struct Case {
        const char* what;
        AccountType type;
        std::vector<EntryRecord> entries;
        StatementTotals expected;
        std::vector<SlotRef> listed;
    };
    const EntryDate statement_date = day_of(1986, 11, 30);
    const Case cases[] = {
        {"a bank account",
         ACCOUNT_CHECKING,
         {make_entry(date_of(1986, 11, 3), FLAG_DEBIT_ITEM | FLAG_CLEARED, 101, "CHECK", -1234),
          make_entry(date_of(1986, 11, 5), FLAG_CREDIT | FLAG_CLEARED, 0, "DEPOSIT", 50000),
          make_entry(date_of(1986, 11, 6), FLAG_CREDIT, 0, "DEPOSIT", 700),
          make_entry(date_of(1986, 12, 1), FLAG_DEBIT_PLAIN | FLAG_CLEARED, 0, "WITHDRAWAL", -2000),
          make_entry(date_of(1986, 12, 2), FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -100)},
         {100000, 50000, 3234, 146766, 146766 - 146766, 2, 1},
         {1, 2, 3}},
        {"a card",
         ACCOUNT_CREDIT_CARD,
         {make_entry(date_of(1986, 11, 4), FLAG_DEBIT_ITEM | FLAG_CLEARED, 0, "SHOP", 4500),
          make_entry(date_of(1986, 11, 10), FLAG_CREDIT | FLAG_CLEARED, 0, "PAYMENT", -10000),
          make_entry(date_of(1986, 11, 11), FLAG_DEBIT_PLAIN | FLAG_CLEARED, 0, "INTEREST", 150)},
         {100000, 10000, 4650, 94650, 146766 - 94650, 0, 0},
         {1, 2, 3}},
        {"deleted entries",
         ACCOUNT_CHECKING,
         {make_entry(date_of(1986, 11, 3), FLAG_CREDIT | FLAG_DELETED, 0, "DEPOSIT", 500),
          make_entry(date_of(1986, 12, 3), FLAG_CREDIT | FLAG_DELETED | FLAG_CLEARED, 0, "DEPOSIT", 700)},
         {100000, 0, 0, 100000, 46766, 0, 0},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int n = load(c.type, 100000, c.entries);
        StatementTotals t = statement_totals(s, n, StatementSession{true, statement_date, 146766});
        EXPECT_EQ(t.reconciled, c.expected.reconciled);
        EXPECT_EQ(t.marked_credits, c.expected.marked_credits);
        EXPECT_EQ(t.marked_debits, c.expected.marked_debits);
        EXPECT_EQ(t.cleared, c.expected.cleared);
        EXPECT_EQ(t.difference, c.expected.difference);
        EXPECT_EQ(t.later, c.expected.later);
        EXPECT_EQ(t.later_marked, c.expected.later_marked);
        EXPECT_EQ(statement_slots(s, n, statement_date), c.listed);
    }
}

// A mark counts as browse mode counts it, comes off again, and is refused when the
// reconciled balance the status line shows would leave the range of amounts.
TEST_F(StatementFigures, MarksAreTheRegistersOwn) {
    int n = load(ACCOUNT_CHECKING, AMOUNT_MAX - 100,
                 {make_entry(date_of(1986, 11, 1), FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -1000),
                  make_entry(date_of(1986, 11, 2), FLAG_CREDIT, 0, "DEPOSIT", 500)});
    EXPECT_EQ(set_statement_mark(s, n, 1, true), StatementMark::done);
    EXPECT_EQ(set_statement_mark(s, n, 1, true), StatementMark::unchanged);
    EXPECT_EQ(s.account.cleared_count, 1);
    EXPECT_EQ(s.account.reconciled_balance_shown, AMOUNT_MAX - 1100);
    EXPECT_EQ(set_statement_mark(s, n, 1, false), StatementMark::done);
    EXPECT_EQ(s.account.cleared_count, 0);
    EXPECT_EQ(s.account.reconciled_balance_shown, AMOUNT_MAX - 100);
    EXPECT_EQ(set_statement_mark(s, n, 2, true), StatementMark::refused);
    EXPECT_EQ(s.reg.entry_table[2].entry.flags, FLAG_CREDIT);
    EXPECT_EQ(s.account.cleared_count, 0);
    // With the withdrawal marked first there is room for it.
    EXPECT_EQ(set_statement_mark(s, n, 1, true), StatementMark::done);
    EXPECT_EQ(set_statement_mark(s, n, 2, true), StatementMark::done);
    EXPECT_EQ(s.account.reconciled_balance_shown, AMOUNT_MAX - 600);
}

}  // namespace
