// CSV downloads: the fixtures (a byte-order mark with ';' and decimal commas, code
// page 1252 with debit and credit columns), the separator and header found, the
// columns a header proposes, the date order asked, and rows refused.
#include "bank/csv_columns.h"
#include "bank/csv_reader.h"
#include "bank/csv_table.h"
#include "bank_fixtures.h"

#include <gtest/gtest.h>

namespace {

// Takes CSV downloads through the reader's stages: bytes become a table with its separator, header
// and rows, the header proposes which column is which, and the table with those columns becomes
// statement lines. The last stage also takes a date order, which may be left open, and the kind of
// account, which decides the sign of the amounts. It can answer with lines, with a question about
// the date order, or with an error. A table that cannot be read carries an error of the same type,
// so the tests check both failures alike.
CsvTable table_of(const std::string& bytes) {
    CsvTableRead read = read_csv_table(bytes);
    // EXPECT rather than ASSERT, because googletest's ASSERT macros return without a value and so
    // do not compile in a function that returns one. After a failure the caller still gets the
    // table as it stands.
    EXPECT_FALSE(read.failed) << (read.failed ? read.failed->error.message : "");
    return read.table;
}

TEST(CsvReader, ByteOrderMarkSemicolonsAndDecimalCommas) {
    CsvTable table = table_of(bank_fixture("bom_semicolon.csv"));
    EXPECT_EQ(table.separator, ';');
    EXPECT_EQ(table.header, (std::vector<std::string>{"Date", "Description", "Amount", "Balance"}));
    const CsvColumns columns = propose_csv_columns(table.header);
    // Columns count from 1, so the third cell, Amount, is 3. The Balance column is not proposed
    // for anything.
    EXPECT_EQ(columns, (CsvColumns{.date = 1, .amount = 3, .description = 2}));
    // 15.01.2024 reads only day first, so nothing is asked.
    BankRead read = read_csv(table, columns, std::nullopt, StatementKind::bank);
    ASSERT_EQ(read.status, ReadStatus::ok) << read.error.message;
    EXPECT_EQ(lines_text(read.statements.at(0), false), (std::vector<std::string>{
                                                            "2024-01-02 -125000 Miete; Januar |  @2",
                                                            "2024-01-15 248010 Gehalt März |  @3",
                                                            "2024-01-15 -320 Bäckerei |  @4",
                                                        }));
}

TEST(CsvReader, CodePage1252WithDebitAndCreditColumns) {
    CsvTable table = table_of(bank_fixture("cp1252_debit_credit.csv"));
    EXPECT_EQ(table.separator, ',');
    const CsvColumns columns = propose_csv_columns(table.header);
    // With separate debit and credit columns the amount column stays unset.
    EXPECT_EQ(columns, (CsvColumns{.date = 1, .debit = 4, .credit = 5, .description = 3, .check = 2}));
    BankRead read = read_csv(table, columns, std::nullopt, StatementKind::bank);
    ASSERT_EQ(read.status, ReadStatus::ok) << read.error.message;
    // The curly apostrophe and the euro sign lie in the range 0x80 to 0x9F of code page 1252,
    // where Latin-1 has control characters, so reading the file as Latin-1 would fail here. A
    // debit comes out negative, and a check number is shown after #.
    EXPECT_EQ(lines_text(read.statements.at(0), false), (std::vector<std::string>{
                                                            "2024-01-04 -120450 Joe\u2019s Caf\u00e9 |  @2",
                                                            "2024-01-09 -8000 #1044 Garage M\u00fcller |  @3",
                                                            "2024-01-19 1575 Refund \u20ac rate |  @4",
                                                        }));
    // Read into a card account, a debit is a charge: the balance owed goes up.
    BankRead card = read_csv(table, columns, std::nullopt, StatementKind::credit_card);
    ASSERT_EQ(card.status, ReadStatus::ok);
    EXPECT_EQ(card.statements.at(0).lines.at(0).amount, 120450);
    EXPECT_EQ(card.statements.at(0).lines.at(2).amount, -1575);
    // The id is the same for both kinds of account although the amount's sign differs, so it must
    // not depend on the turned sign.
    EXPECT_EQ(card.statements.at(0).lines.at(0).id, read.statements.at(0).lines.at(0).id);
}

TEST(CsvReader, SeparatorAndHeaderFoundFromTheFile) {
    struct Case {
        const char* what;
        std::string text;
        char separator;
        std::size_t header_cells, rows, cells;
    };
    // A header of 0 cells means that the first line was taken as data: it starts with a date. In
    // the second case the quoted commas must not split, or the row would have five cells instead
    // of three. In the third, the decimal commas compete with the semicolons, which give three
    // cells.
    const Case cases[] = {
        {"tabs", "Date\tAmount\tMemo\n01/02/2024\t-1.00\ta b\n", '\t', 3, 1, 3},
        {"commas inside quotes", "2024-01-02,\"Smith, J\",\"-1,000.00\"\n2024-01-03,X,2\n", ',', 0, 2, 3},
        {"semicolons beside decimal commas", "2024-01-02;A;-1,50\r\n2024-01-03;B;2,00\r\n", ';', 0, 2, 3},
        {"quotes doubled and a line end inside", "d,t\n2024-01-02,\"say \"\"hi\"\"\nthere\"\n", ',', 2, 1, 2},
        {"no line end at the end", "d,t,a\n2024-01-02,x,1", ',', 3, 1, 3},
    };
    for (const Case& c : cases) {
        CsvTableRead read = read_csv_table(c.text);
        ASSERT_FALSE(read.failed) << c.what;
        EXPECT_EQ(read.table.separator, c.separator) << c.what;
        EXPECT_EQ(read.table.header.size(), c.header_cells) << c.what;
        // ASSERT, because the next check reads the first row and would run past the end of an
        // empty table.
        ASSERT_EQ(read.table.rows.size(), c.rows) << c.what;
        EXPECT_EQ(read.table.rows[0].cells.size(), c.cells) << c.what;
    }
    CsvTable quoted = table_of("d,t\n2024-01-02,\"say \"\"hi\"\"\nthere\"\n2024-01-03,next\n");
    EXPECT_EQ(quoted.rows[0].cells[1], "say \"hi\"\nthere");
    EXPECT_EQ(quoted.rows[1].line, 4);
}

TEST(CsvReader, HeadersProposeTheirColumns) {
    struct Case {
        std::vector<std::string> header;
        CsvColumns columns;
    };
    // These cases fix the preferences: the first of two date columns, a payee before a memo even
    // when the memo stands first, a memo when there is no payee, and a single amount column before
    // a debit and credit pair. Letter case does not matter. Unknown headings propose nothing
    // rather than a guess.
    const Case cases[] = {
        {{"Transaction Date", "Posting Date", "Description", "Debit Amount", "Credit Amount", "Check #"},
         {.date = 1, .debit = 4, .credit = 5, .description = 3, .check = 6}},
        {{"DATE", "MEMO", "PAYEE", "AMOUNT", "BALANCE"}, {.date = 1, .amount = 4, .description = 3}},
        {{"Date", "Withdrawals", "Deposits", "Number", "Memo"}, {.date = 1, .debit = 2, .credit = 3, .description = 5, .check = 4}},
        {{"Date", "Amount", "Debit", "Credit"}, {.date = 1, .amount = 2}},
        {{"Datum", "Betrag", "Verwendungszweck"}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(propose_csv_columns(c.header), c.columns) << testing::PrintToString(c.header);
}

TEST(CsvReader, BothDateOrdersAreAskedAndTheAnswerKept) {
    // No day or month here is above 12, so the dates read in both orders and the reader has to
    // ask. A single date such as 01/15/2024 would settle it.
    CsvTable table = table_of("Date,Amount\n01/02/2024,-1.00\n03/04/2024,2.00\n");
    const CsvColumns columns{.date = 1, .amount = 2};
    BankRead asked = read_csv(table, columns, std::nullopt, StatementKind::bank);
    EXPECT_EQ(asked.status, ReadStatus::ask_date_order);
    EXPECT_EQ(asked.date_orders, (std::vector<DateOrder>{DateOrder::mdy, DateOrder::dmy}));
    // The same table and columns are passed again with the answer. Day first, 03/04/2024 is 3
    // April.
    BankRead answered = read_csv(table, columns, DateOrder::dmy, StatementKind::bank);
    ASSERT_EQ(answered.status, ReadStatus::ok);
    EXPECT_EQ(iso_date(answered.statements[0].lines[1].date), "2024-04-03");
}

TEST(CsvReader, BadFilesAndRowsGiveOneClearError) {
    struct Case {
        const char* what;
        std::string text;
        CsvColumns columns;
        std::string message;
    };
    const CsvColumns one{.date = 1, .amount = 2, .description = 3};
    const CsvColumns two{.date = 1, .debit = 2, .credit = 3};
    const Case cases[] = {
        {"empty", "", one, "THE FILE IS EMPTY"},
        {"blank lines", "\r\n \r\n", one, "THE FILE IS EMPTY"},
        {"one column", "hello\nworld\n", one, "THIS IS NOT A FILE OF THAT KIND"},
        {"binary junk", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), one, "THIS IS NOT A FILE OF THAT KIND"},
        {"a quote never closed", "d,a,t\n2024-01-02,1.00,\"open\n2024-01-03,2.00,x\n", one, "LINE 3: THE FILE ENDS EARLY"},
        {"the last row cut short", "d,a,t\n2024-01-02,1.00,x\n2024-01-03,2.0", one, "LINE 3: THE FILE ENDS EARLY"},
        {"a row short of a column", "d,a,t\n2024-01-02,1.00,x\n2024-01-03,2.00\n", one,
         "LINE 3: THE ROW IS SHORT OF A COLUMN"},
        {"an amount that does not read", "d,a,t\n2024-01-02,1.00,x\n2024-01-03,2.0.0,y\n", one,
         "LINE 3: THE AMOUNT DOES NOT READ: 2.0.0"},
        {"an empty amount", "d,a,t\n2024-01-02,,x\n", one, "LINE 2: THE AMOUNT DOES NOT READ"},
        {"neither debit nor credit", "d,dr,cr\n2024-01-02,,\n", two, "LINE 2: THE AMOUNT DOES NOT READ"},
        {"a bad debit", "d,dr,cr\n2024-01-02,x1,\n", two, "LINE 2: THE AMOUNT DOES NOT READ: x1"},
        {"a date that does not read", "d,a,t\n2024-01-02,1.00,x\nTotal,3.00,\n", one,
         "LINE 3: THE DATE DOES NOT READ: Total"},
        {"answers without an amount", "d,a,t\n2024-01-02,1.00,x\n", CsvColumns{.date = 1, .debit = 2}, 
         "THE ANSWERS NAME NO DATE OR NO AMOUNT COLUMN"},
        {"answers without a date", "d,a,t\n2024-01-02,1.00,x\n", CsvColumns{.amount = 2},
         "THE ANSWERS NAME NO DATE OR NO AMOUNT COLUMN"},
    };
    for (const Case& c : cases) {
        CsvTableRead table = read_csv_table(c.text);
        // A failed table already holds its error, so the second stage is skipped. The date order
        // is given up front, which keeps the question about it out of these cases.
        BankRead read = table.failed ? *table.failed : read_csv(table.table, c.columns, DateOrder::ymd, StatementKind::bank);
        EXPECT_EQ(read.status, ReadStatus::failed) << c.what;
        EXPECT_EQ(read.error.message, c.message) << c.what;
    }
    // Blank rows are passed over.
    BankRead blanks = read_csv(table_of("d,a\n2024-01-02,1.00\n,\n \n2024-01-03,2.00\n"), {.date = 1, .amount = 2},
                               std::nullopt, StatementKind::bank);
    ASSERT_EQ(blanks.status, ReadStatus::ok);
    // The row with nothing but a separator and the row with one blank are dropped, instead of
    // failing for an unreadable date or a missing column.
    EXPECT_EQ(blanks.statements[0].lines.size(), 2u);
}

}  // namespace
