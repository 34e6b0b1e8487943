// QIF files: the day-first fixture, the date order decided by every line or asked,
// card signs, account names, and files refused or cut short.
#include "bank/qif_reader.h"
#include "bank_fixtures.h"

#include <gtest/gtest.h>

namespace {

// No date order is passed in, so an ok status means the reader settled it from the dates alone. A
// 13 cannot be a month, which is what rules out month-first for a line such as 2024-01-13.
TEST(QifReader, DayFirstDatesDecidedByTheFile) {
    BankRead read = read_qif(bank_fixture("day_first.qif"), std::nullopt);
    // Stops the test here on failure, because the statement is indexed just below.
    ASSERT_EQ(read.status, ReadStatus::ok) << read.error.message;
    ASSERT_EQ(read.statements.size(), 1u);
    const BankStatement& st = read.statements[0];
    EXPECT_EQ(st.kind, StatementKind::bank);
    // With no account name to report, the id is an empty string and not an error.
    EXPECT_EQ(st.account_id, "");
    EXPECT_EQ(lines_text(st, false), (std::vector<std::string>{
                                         "2024-01-02 -4500 #1051 CITY WATER | Quarterly @2",
                                         "2024-01-13 200000 SALARY |  @8",
                                         "2024-01-13 -350 COFFEE |  @12",
                                         "2024-01-13 -350 COFFEE |  @16",
                                     }));
    // Two purchases alike in every field still get an id each.
    EXPECT_NE(st.lines[2].id, st.lines[3].id);
    EXPECT_EQ(st.lines[2].id.size(), 17u);
}

std::string bank_qif(const std::vector<std::string>& dates) {
    std::string text = "!Type:Bank\n";
    for (const std::string& d : dates) text += "D" + d + "\nT-1.00\n^\n";
    return text;
}

TEST(QifReader, TheDateOrderIsAskedOnlyWhenBothReadEveryLine) {
    struct Case {
        const char* what;
        std::vector<std::string> dates;
        std::optional<DateOrder> answer;
        ReadStatus status;
        std::string first_date;   // ok: the first line's date; ask: the orders; failed: the message
    };
    const Case cases[] = {
        {"both fit", {"01/02/2024", "03/04/2024"}, std::nullopt, ReadStatus::ask_date_order, "mdy dmy"},
        {"both fit, answered", {"01/02/2024", "03/04/2024"}, DateOrder::dmy, ReadStatus::ok, "2024-02-01"},
        {"an answer that does not fit", {"01/02/2024"}, DateOrder::ymd, ReadStatus::ask_date_order, "mdy dmy"},
        {"the last line decides", {"01/02/2024", "03/04/2024", "12/31/2024"}, DateOrder::dmy, ReadStatus::ok,
         "2024-01-02"},
        {"year first", {"2024-01-02"}, std::nullopt, ReadStatus::ok, "2024-01-02"},
        {"Quicken's apostrophe", {"1/13'05"}, std::nullopt, ReadStatus::ok, "2005-01-13"},
        {"the lines disagree", {"13/01/2024", "01/13/2024"}, std::nullopt, ReadStatus::failed,
         "LINE 5: NO DATE ORDER READS EVERY DATE: 01/13/2024"},
        {"a date no order reads", {"01/02/2024", "32/13/2024"}, std::nullopt, ReadStatus::failed,
         "LINE 5: THE DATE DOES NOT READ: 32/13/2024"},
    };
    // Indexed by the enum's value, so the names must stand in the order of DateOrder.
    const char* names[] = {"mdy", "dmy", "ymd"};
    for (const Case& c : cases) {
        BankRead read = read_qif(bank_qif(c.dates), c.answer);
        EXPECT_EQ(read.status, c.status) << c.what;
        std::string got;
        if (read.status == ReadStatus::ok) got = iso_date(read.statements[0].lines[0].date);
        if (read.status == ReadStatus::failed) got = read.error.message;
        // Runs for every status: the ok and failed rows name no orders, so they also check that
        // the list is empty then.
        for (DateOrder o : read.date_orders) got += (got.empty() ? "" : " ") + std::string(names[static_cast<int>(o)]);
        EXPECT_EQ(got, c.first_date) << c.what;
    }
}

// Quicken writes a card's charges as negative amounts: the balance owed goes up. An
// account list names the account of the section after it.
TEST(QifReader, CardSectionsAndAccountNames) {
    const std::string text =
        "!Option:AutoSwitch\r\n!Account\r\nNVisa Gold 1234-5678\r\nTCCard\r\n^\r\n!Clear:AutoSwitch\r\n"
        "!Type:CCard\r\nD3/5/24\r\nU-31.50\r\nT-31.50\r\nPGAS\r\n^\r\nD3/6/24\r\nU20.00\r\nPPAYMENT\r\nLTransfer\r\n^\r\n"
        "!Type:Cat\r\nNFood\r\nE\r\n^\r\n"
        "!Type:Bank\r\nD3/7/24\r\nT1,000.00\r\nNDEP\r\n^\r\n";
    // Each date here fits both mdy and dmy, so without an answer the reader would ask instead of
    // reading.
    BankRead read = read_qif(text, DateOrder::mdy);
    ASSERT_EQ(read.status, ReadStatus::ok) << read.error.message;
    ASSERT_EQ(read.statements.size(), 2u);
    EXPECT_EQ(read.statements[0].kind, StatementKind::credit_card);
    EXPECT_EQ(read.statements[0].account_id, "Visa Gold 1234-5678");
    EXPECT_EQ(read.statements[0].masked_id, "****5678");
    // The signs turn round for a card: -31.50 becomes 3150 owed and the payment of 20.00 becomes
    // -2000. The bank section below keeps its signs.
    EXPECT_EQ(lines_text(read.statements[0], false),
              (std::vector<std::string>{"2024-03-05 3150 GAS |  @8", "2024-03-06 -2000 PAYMENT |  @13"}));
    EXPECT_EQ(read.statements[1].kind, StatementKind::bank);
    EXPECT_EQ(lines_text(read.statements[1], false), (std::vector<std::string>{"2024-03-07 100000  |  @23"}));
}

TEST(QifReader, BadFilesGiveOneClearError) {
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    // A record that lacks a field or is never closed is reported at its first line, while a value
    // that does not read is reported at its own line with its text. One bad record fails the whole
    // file, even after a good one. 21,474,836.48 is 2147483648 cents, one more than a 32-bit
    // amount holds.
    const Case cases[] = {
        {"empty", "", "THE FILE IS EMPTY"},
        {"blank lines", "\r\n\r\n", "THE FILE IS EMPTY"},
        {"no header", "D1/2/24\nT-1.00\n^\n", "THIS IS NOT A FILE OF THAT KIND"},
        {"binary junk", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "THIS IS NOT A FILE OF THAT KIND"},
        {"an investment account only", "!Type:Invst\nD1/2/24\nNBuy\nT-1.00\n^\n",
         "THE FILE HOLDS NO BANK OR CARD STATEMENT"},
        {"cut inside a record", "!Type:Bank\nD1/2/24\nT-1.00\n^\nD1/3/24\nT-2.5", "LINE 5: THE FILE ENDS EARLY"},
        {"a header inside a record", "!Type:Bank\nD1/2/24\n!Type:Bank\nT-1.00\n^\n", "LINE 2: THE FILE ENDS EARLY"},
        {"no amount", "!Type:Bank\nD1/2/24\nPX\n^\n", "LINE 2: THE AMOUNT DOES NOT READ"},
        {"no date", "!Type:Bank\nT-1.00\n^\n", "LINE 2: THE DATE DOES NOT READ"},
        {"an amount that does not read", "!Type:Bank\nD1/2/24\nT-1.00\n^\nD1/3/24\nT12.3.4\n^\n",
         "LINE 6: THE AMOUNT DOES NOT READ: 12.3.4"},
        {"beyond an entry", "!Type:Bank\nD1/2/24\nT-21,474,836.48\n^\n",
         "LINE 3: THE AMOUNT DOES NOT READ: -21,474,836.48"},
    };
    for (const Case& c : cases) {
        // The order is given so that a short file with an ambiguous date cannot come back as a
        // question instead of the error under test.
        BankRead read = read_qif(c.text, DateOrder::mdy);
        EXPECT_EQ(read.status, ReadStatus::failed) << c.what;
        EXPECT_EQ(read.error.message, c.message) << c.what;
    }
}

// A file cut anywhere reads either whole records, the same as in the whole file, or
// not at all: no amount is read from part of its digits.
TEST(QifReader, AFileCutShortNeverReadsPartOfARecord) {
    const std::string whole = bank_fixture("day_first.qif");
    const std::vector<std::string> all = lines_text(read_qif(whole, std::nullopt).statements.at(0));
    // The bound is inclusive: the last round reads the uncut file.
    for (std::size_t n = 0; n <= whole.size(); ++n) {
        // A cut can drop the line that decided the order, so it is given here; otherwise those
        // cuts would ask and be skipped without a check.
        BankRead read = read_qif(whole.substr(0, n), DateOrder::dmy);
        if (read.status != ReadStatus::ok) continue;
        std::vector<std::string> got = lines_text(read.statements.at(0));
        // Must stop the test on failure: std::equal below reads as many elements of the whole list
        // as the cut file gave, and would run past its end.
        ASSERT_LE(got.size(), all.size()) << n;
        EXPECT_TRUE(std::equal(got.begin(), got.end(), all.begin())) << "cut at " << n;
    }
}

}  // namespace
