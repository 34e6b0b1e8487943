// The DEBIT and CREDIT columns of the register line and of the report line show an
// amount with its sign turned for debits and for a card's credits: the smallest amount,
// whose negation is no amount, still shows its true value there, never itself again.
#include "account_fixture.h"
#include "headless.h"
#include "ledrik_state.h"
#include "register_screen.h"
#include "report_layout.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    AccountType type;
    uint16_t kind;
    Amount amount;
    const char* debit;    // the column's text, blanks left out
    const char* credit;
};

const Case CASES[] = {
    {"a check of the smallest amount", ACCOUNT_CHECKING, FLAG_DEBIT_ITEM, AMOUNT_MIN, "21474836.48", ""},
    {"a deposit of it", ACCOUNT_CHECKING, FLAG_CREDIT, AMOUNT_MIN, "", "-21474836.48"},
    {"a card's payment of it", ACCOUNT_CREDIT_CARD, FLAG_CREDIT, AMOUNT_MIN, "", "21474836.48"},
    {"a card's charge of it", ACCOUNT_CREDIT_CARD, FLAG_DEBIT_ITEM, AMOUNT_MIN, "-21474836.48", ""},
    {"a check of the largest", ACCOUNT_CHECKING, FLAG_DEBIT_ITEM, AMOUNT_MAX, "-21474836.47", ""},
    {"a card's payment of 25.00", ACCOUNT_CREDIT_CARD, FLAG_CREDIT, -2500, "", "25.00"},
};

// The texts of a line between its rules, trimmed: DEBIT and CREDIT are the fifth and
// sixth (an amount this wide pushes the later rules along, but not these).
std::vector<std::string> fields(const std::string& line, char rule) {
    std::vector<std::string> out;
    std::string field;
    for (char c : line.substr(1)) {
        if (c != rule) {
            field += c;
            continue;
        }
        size_t first = field.find_first_not_of(' ');
        out.push_back(first == std::string::npos ? "" : field.substr(first, field.find_last_not_of(' ') - first + 1));
        field.clear();
    }
    return out;
}

TEST(AmountColumns, TheRegisterLineShowsTheTrueNegation) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        LedrikState ledrik;
        ledrik.account.header.account_type = c.type;
        ledrik.reg.entry_table.assign(3, RegisterEntry{});
        ledrik.reg.entry_table[1].entry = make_entry(date_of(1986, 1, 5), c.kind, 0, "X", c.amount);
        ProgramEnd end = run_headless([&] {
            scr_goto(5, 1);
            draw_register_line(ledrik, 1);
        });
        ASSERT_EQ(end.kind, ProgramEnd::Kind::normal);
        std::vector<std::string> f = fields(screen_row_bytes(5), static_cast<char>(COLUMN_BAR));
        ASSERT_GE(f.size(), 6u) << screen_row(5);
        EXPECT_EQ(f[4], c.debit);
        EXPECT_EQ(f[5], c.credit);
    }
}

TEST(AmountColumns, TheReportLineShowsTheTrueNegationAndNoBalanceOutOfRange) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        EntryRecord e = make_entry(date_of(1986, 1, 5), c.kind, 0, "X", c.amount);
        std::vector<std::string> f = fields(entry_line(e, 0, c.type, '|'), '|');
        ASSERT_GE(f.size(), 7u);
        EXPECT_EQ(f[4], c.debit);
        EXPECT_EQ(f[5], c.credit);
    }
    EntryRecord e = make_entry(date_of(1986, 1, 5), FLAG_CREDIT, 0, "X", 100);
    EXPECT_EQ(entry_line(e, std::nullopt, ACCOUNT_CHECKING, '|').substr(68),
              "| *****.** |\n");
    EXPECT_EQ(entry_line(e, AMOUNT_MIN, ACCOUNT_CHECKING, '|').substr(68), "|-21474836.48 |\n");
}

}  // namespace
