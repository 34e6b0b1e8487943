// The statement history's lines by bytes: the example line read and written back,
// negative amounts, a forced statement, and damaged lines kept word for word with
// their numbers; the decimals and ISO dates it is built from.
#include "files/iso_text.h"
#include "files/statement_file.h"

#include <gtest/gtest.h>

namespace {

// Parses two well-formed CRLF lines, checks the fields against hand-worked values, then encodes
// the result and expects the very same bytes, so reading and writing must agree on every field's
// format.
TEST(StatementFile, LinesReadAndWrittenBack) {
    const std::string text =
        "2026-11-30,1289.35,2026-12-04,F,17,0.00\r\n"
        "2026-12-31,-45.07,2027-01-02,X,3,-0.09\r\n";
    StatementFile file = parse_statement_file(text);
    // ASSERT rather than EXPECT: with fewer lines, the indexing below would run past the end.
    ASSERT_EQ(file.lines.size(), 2u);
    EXPECT_TRUE(file.damaged.empty());
    const StatementRecord& first = *file.lines[0].record;
    // The month argument counts from zero, so 10 is the November of "2026-11-30", while the day
    // counts from one.
    EXPECT_EQ(first.statement_date, make_entry_date(2026, 10, 30));
    // Amounts are held in whole cents: "1289.35" becomes 128935, and "-45.07" below becomes -4507.
    EXPECT_EQ(first.ending_balance, 128935);
    EXPECT_EQ(first.reconciled_on, make_entry_date(2026, 11, 4));
    EXPECT_EQ(first.status, StatementStatus::balanced);
    EXPECT_EQ(first.marked, 17);
    EXPECT_EQ(first.difference, 0);
    const StatementRecord& second = *file.lines[1].record;
    EXPECT_EQ(second.ending_balance, -4507);
    EXPECT_EQ(second.status, StatementStatus::forced);
    EXPECT_EQ(second.difference, -9);
    EXPECT_EQ(encode_statement_file(file), text);
    EXPECT_EQ(last_statement(file)->statement_date, make_entry_date(2026, 11, 31));
}

TEST(StatementFile, DamagedLinesAreToldByNumberAndKeptAsTheyStand) {
    const std::string text =
        "2026-01-31,10.00,2026-02-01,F,1,0.00\n"    // a bare LF ends a line too
        "2026-02-30,10.00,2026-03-01,F,1,0.00\r\n"  // no such day
        "2026-03-31,10.0,2026-04-01,F,1,0.00\r\n"   // one decimal
        "2026-04-30,10.00,2026-05-01,Y,1,0.00\r\n"  // no such status
        "2026-05-31,10.00,2026-06-01,F,-1,0.00\r\n" // a negative count
        "\r\n"                                      // an empty line
        "2026-06-30,10.00,2026-07-01,F,1\r\n"       // a field short
        "2026-07-31,10.00,2026-08-01,F,1,0.00";     // the last line without its end
    StatementFile file = parse_statement_file(text);
    EXPECT_EQ(file.damaged, (std::vector<int>{2, 3, 4, 5, 6, 7}));
    ASSERT_EQ(file.lines.size(), 8u);
    EXPECT_TRUE(file.lines[7].record);
    EXPECT_EQ(file.lines[2].text, "2026-03-31,10.0,2026-04-01,F,1,0.00");
    // Damaged lines go back out in their old places with their text unchanged, but every line now
    // ends in CRLF, including the first, which had a bare LF, and the last, which had no end.
    EXPECT_EQ(encode_statement_file(file),
              "2026-01-31,10.00,2026-02-01,F,1,0.00\r\n"
              "2026-02-30,10.00,2026-03-01,F,1,0.00\r\n"
              "2026-03-31,10.0,2026-04-01,F,1,0.00\r\n"
              "2026-04-30,10.00,2026-05-01,Y,1,0.00\r\n"
              "2026-05-31,10.00,2026-06-01,F,-1,0.00\r\n"
              "\r\n"
              "2026-06-30,10.00,2026-07-01,F,1\r\n"
              "2026-07-31,10.00,2026-08-01,F,1,0.00\r\n");
    EXPECT_TRUE(parse_statement_file("").lines.empty());
}

TEST(IsoText, DecimalsAndDatesReadBack) {
    struct Amount {
        const char* text;
        // Empty when the text must be refused.
        std::optional<int64_t> cents;
    };
    // The last text has a whole part that fits in int64_t, but times 100 for cents it would pass
    // the limit of about 9.22e18.
    for (const Amount& c : {Amount{"0.00", 0}, Amount{"-0.05", -5}, Amount{"1289.35", 128935}, Amount{"12.5", {}},
                            Amount{"12", {}}, Amount{"1,00", {}}, Amount{"-", {}}, Amount{".50", {}}, Amount{"+1.00", {}},
                            Amount{"1234567890123456789.00", {}}}) {
        EXPECT_EQ(parse_decimal_amount(c.text), c.cents) << c.text;
        // Only accepted texts have a way back. For -5 the sign must survive although the whole
        // part is zero: "-0.05".
        if (c.cents) {
            EXPECT_EQ(decimal_amount(*c.cents), c.text);
        }
    }
    struct Date {
        const char* text;
        bool valid;
    };
    // The accepted range runs from 1900-01-01 to 2411-12-31, tested on both sides of each end.
    for (const Date& c : {Date{"2024-02-29", true}, Date{"2023-02-29", false}, Date{"1900-01-01", true},
                          Date{"1899-12-31", false}, Date{"2411-12-31", true}, Date{"2412-01-01", false},
                          Date{"2026-13-01", false}, Date{"2026-1-01", false}, Date{"2026-01-00", false}}) {
        std::optional<EntryDate> d = parse_iso_date(c.text);
        EXPECT_EQ(d.has_value(), c.valid) << c.text;
        if (d) {
            EXPECT_EQ(iso_date(*d), c.text);
        }
    }
}

}  // namespace
