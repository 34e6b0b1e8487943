// ledrep --export in-process, byte for byte: the CSV and the journal of checking,
// savings and credit card accounts, one year's exports, the journal's date order and
// transfers, the files an export cannot do without; and, on random accounts, the CSV
// against the writer it replaced and the journal's order against a stable sort.
#include "batch_report.h"
#include "headless.h"
#include "report_fixture.h"

#include "console/cp437.h"
#include "files/iso_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <sstream>

namespace {

// The first four are the places of the names in put_categories, counted from 1. UNNAMED is past
// the end of that list, so the exports have to make up a name for it: CATEGORY 9.
constexpr uint16_t FOOD = 1, RENT = 2, SALARY = 3, ODD = 4, UNNAMED = 9;

// SetUp writes the HOUSE account, whose year files and header must agree on the balances: the
// tests expect each export to run from one of them. Tests that need another kind of account add it
// to the same drive.
class ReportExportTest : public ::testing::Test {
protected:
    TempDrive drive;

    void SetUp() override {
        // The fourth name holds a comma and quotes, which CSV must quote and double but the
        // journal writes as they are.
        put_categories(drive, {"FOOD", "RENT", "SALARY", "A, \"B\""});
        // 1000.00 + 500.00 - 250.00 - 20.00 = 1230.00, the start of both the empty 1986 and of
        // 1987.
        put_year_file(drive, "HOUSE", 1985, ACCOUNT_CHECKING, 100000,
                      {make_entry(date_of(1985, 3, 1), FLAG_CREDIT, 0, "DEPOSIT", 50000, SALARY),
                       make_entry(date_of(1985, 3, 5), FLAG_DEBIT_ITEM, 101, "CITY, APT \"2B\"", -25000, RENT),
                       make_entry(date_of(1985, 12, 31), FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -2000, ODD)});
        put_year_file(drive, "HOUSE", 1986, ACCOUNT_CHECKING, 123000, {});
        // 30 February does not exist; the exports are expected to give 28 February, the last day
        // of that month. The year ends at 1230.00 - 45.50 + 0.05 = 1184.55.
        put_year_file(drive, "HOUSE", 1987, ACCOUNT_CHECKING, 123000,
                      {make_entry(date_of(1987, 2, 30), FLAG_DEBIT_ITEM, 102, "GROCER", -4550, FOOD),
                       make_entry(date_of(1987, 6, 1), FLAG_CREDIT, 0, "INTEREST", 5)});
        // The header takes the balance before the first year file, 1000.00, and the reconciled
        // balance, 1184.55, which has to equal the end of 1987. The last description ends in byte
        // 0x82, an e with an acute accent in the PC's code page 437, which the exports turn into
        // the two UTF-8 bytes c3 a9.
        put_reconciled_account(drive, "HOUSE", ACCOUNT_CHECKING, 100000, 118455, 1985, 1987,
                    {make_entry(date_of(1987, 12, 20), FLAG_CREDIT, 0, "DEPOSIT", 20000, SALARY),
                     make_entry(date_of(1988, 1, 3), FLAG_DEBIT_ITEM, 103, " SPACED ", -1000, FOOD),
                     make_entry(date_of(1988, 1, 5), FLAG_DEBIT_PLAIN, 0, "CAF\x82", -500, UNNAMED)});
    }

    std::string exported(const std::vector<std::string>& args) {
        ReportCommand command = report_command(args);
        EXPECT_EQ(command.action, ReportAction::run) << command.error;
        BatchResult r = run_export(command, {drive.dir.string(), ""});
        EXPECT_EQ(r.status, BatchStatus::done) << r.err;
        EXPECT_EQ(r.err, "");
        return r.out;
    }
    // For failures of the export itself: the message must match to the byte and no rows may come
    // out, not even those read before the failure.
    void expect_unreadable(const std::vector<std::string>& args, const std::string& line) {
        BatchResult r = run_export(report_command(args), {drive.dir.string(), ""});
        EXPECT_EQ(r.status, BatchStatus::unreadable) << line;
        EXPECT_EQ(r.err, line);
        EXPECT_EQ(r.out, "");
    }
};

const std::string CSV_HEAD = "date,number,description,category,cleared,debit,credit,balance\r\n";

// A transaction of a journal: its first line, the account's own posting of the amount
// and the other one of the amount negated.
std::string transaction(const std::string& head, const std::string& own, const std::string& amount,
                        const std::string& other) {
    const std::string negated = amount.starts_with('-') ? amount.substr(1) : amount == "0.00" ? amount : "-" + amount;
    return head + "\n    " + own + "  " + amount + "\n    " + other + "  " + negated + "\n\n";
}
const std::string HOUSE_1988_CSV = CSV_HEAD +
                                   "1988-01-03,103,\" SPACED \",FOOD,,10.00,,1174.55\r\n"
                                   "1988-01-05,,CAF\xc3\xa9,CATEGORY 9,,5.00,,1169.55\r\n";

TEST_F(ReportExportTest, CsvOfACheckingAccount) {
    // Amounts are written without a sign, in the debit or the credit column, and a number of 0 as
    // an empty field. Quotes go round a field with a comma or quotes in it, and also round one
    // with spaces at its ends.
    EXPECT_EQ(exported({"--export=csv", "house"}),
              CSV_HEAD +
                  "1985-03-01,,DEPOSIT,SALARY,X,,500.00,1500.00\r\n"
                  "1985-03-05,101,\"CITY, APT \"\"2B\"\"\",RENT,X,250.00,,1250.00\r\n"
                  "1985-12-31,,WITHDRAWAL,\"A, \"\"B\"\"\",X,20.00,,1230.00\r\n"
                  "1987-02-28,102,GROCER,FOOD,X,45.50,,1184.50\r\n"
                  "1987-06-01,,INTEREST,,X,,0.05,1184.55\r\n"
                  "1987-12-20,,DEPOSIT,SALARY,,,200.00,1384.55\r\n"
                  "1988-01-03,103,\" SPACED \",FOOD,,10.00,,1374.55\r\n"
                  "1988-01-05,,CAF\xc3\xa9,CATEGORY 9,,5.00,,1369.55\r\n");
}

TEST_F(ReportExportTest, CsvOfOneYear) {
    // A year file's year: from its starting balance, then the current entries of it.
    EXPECT_EQ(exported({"--export=csv", "--year=1987", "HOUSE"}),
              CSV_HEAD +
                  "1987-02-28,102,GROCER,FOOD,X,45.50,,1184.50\r\n"
                  "1987-06-01,,INTEREST,,X,,0.05,1184.55\r\n"
                  "1987-12-20,,DEPOSIT,SALARY,,,200.00,1384.55\r\n");
    // After the last year file: from the reconciled balance.
    EXPECT_EQ(exported({"--export=csv", "--year=1988", "HOUSE"}), HOUSE_1988_CSV);
    // The gap year and a year before the first: no entries.
    EXPECT_EQ(exported({"--export=csv", "--year=1986", "HOUSE"}), CSV_HEAD);
    EXPECT_EQ(exported({"--export=csv", "--year=1900", "HOUSE"}), CSV_HEAD);

}

// A year file the current file does not name would be left out of every balance after
// it (and ledrik does not open such an account): the export refuses it, naming it.
TEST_F(ReportExportTest, AYearFileTheHeaderDoesNotNameIsRefused) {
    put_current_file(drive, "LOOSE", ACCOUNT_CHECKING, 50000, {make_entry(date_of(1986, 7, 1), FLAG_CREDIT, 0, "B", 100)});
    put_year_file(drive, "LOOSE", 1986, ACCOUNT_CHECKING, 30000, {make_entry(date_of(1986, 2, 1), FLAG_CREDIT, 0, "A", 200)});
    put_reconciled_account(drive, "EDITED", ACCOUNT_CHECKING, 30000, 30200, 1987, 1987, {});
    put_year_file(drive, "EDITED", 1987, ACCOUNT_CHECKING, 30200, {});
    put_year_file(drive, "edited", 1986, ACCOUNT_CHECKING, 30000, {make_entry(date_of(1986, 2, 1), FLAG_CREDIT, 0, "A", 200)});
    expect_unreadable({"--export=csv", "--year=1986", "LOOSE"},
                      "ledrep: LOOSE.986 IS THERE, BUT LOOSE.CUR NAMES NO YEAR FILE - NOT OPENED\n");
    expect_unreadable({"--export=ledger", "LOOSE"},
                      "ledrep: LOOSE.986 IS THERE, BUT LOOSE.CUR NAMES NO YEAR FILE - NOT OPENED\n");
    expect_unreadable({"--export=csv", "EDITED"},
                      "ledrep: edited.986 LIES OUTSIDE THE YEARS OF EDITED.CUR (1987 TO 1987) - NOT OPENED\n");
}

TEST_F(ReportExportTest, CsvOfACreditCard) {
    put_year_file(drive, "VISA", 1989, ACCOUNT_CREDIT_CARD, 30000,
                  {make_entry(date_of(1989, 11, 2), FLAG_DEBIT_ITEM, 0, "HARDWARE", 5000)});
    put_reconciled_account(drive, "VISA", ACCOUNT_CREDIT_CARD, 30000, 35000, 1989, 1989,
                {make_entry(date_of(1990, 1, 5), FLAG_DEBIT_ITEM, 0, "STORE", 12000, FOOD),
                 make_entry(date_of(1990, 1, 10), FLAG_CREDIT, 0, "PAYMENT", -30000),
                 make_entry(date_of(1990, 1, 31), FLAG_DEBIT_PLAIN, 0, "INTEREST", 180),
                 make_entry(date_of(1990, 2, 1), FLAG_CREDIT, 0, "REFUND", -2000, FOOD)});
    // DEBIT and CREDIT as the register shows them, the balance what is owed.
    EXPECT_EQ(exported({"--export=csv", "VISA"}),
              CSV_HEAD +
                  "1989-11-02,,HARDWARE,,X,50.00,,350.00\r\n"
                  "1990-01-05,,STORE,FOOD,,120.00,,470.00\r\n"
                  "1990-01-10,,PAYMENT,,,,300.00,170.00\r\n"
                  "1990-01-31,,INTEREST,,,1.80,,171.80\r\n"
                  "1990-02-01,,REFUND,FOOD,,,20.00,151.80\r\n");
    EXPECT_EQ(exported({"--export=ledger", "--year=1990", "VISA"}),
              "; VISA, a credit card account, exported by ledrep\n\n"
              "commodity 1000.00\n"
              "account Liabilities:Credit Card:VISA\n"
              "account Assets:Transfers\n"
              "account Equity:Opening Balances\n"
              "account Expenses:Uncategorized\n"
              "account Expenses:FOOD\n"
              "account Income:FOOD\n\n"
              "1990-01-01 * Opening balance\n"
              "    Liabilities:Credit Card:VISA  -350.00\n"
              "    Equity:Opening Balances  350.00\n\n"
              "1990-01-05 STORE\n"
              "    Liabilities:Credit Card:VISA  -120.00\n"
              "    Expenses:FOOD  120.00\n\n"
              "1990-01-10 PAYMENT\n"
              "    Liabilities:Credit Card:VISA  300.00\n"
              "    Assets:Transfers  -300.00\n\n"
              "1990-01-31 INTEREST\n"
              "    Liabilities:Credit Card:VISA  -1.80\n"
              "    Expenses:Uncategorized  1.80\n\n"
              "1990-02-01 REFUND\n"
              "    Liabilities:Credit Card:VISA  20.00\n"
              "    Income:FOOD  -20.00\n\n");
}

TEST_F(ReportExportTest, JournalOfACheckingAccount) {
    const std::string zwsp = "\xe2\x80\x8b", odd = "A, \"B\"";
    EXPECT_EQ(exported({"--export=ledger", "HOUSE"}),
              "; HOUSE, a checking account, exported by ledrep\n\n"
              "commodity 1000.00\n"
              "account Assets:Checking:HOUSE\n"
              "account Equity:Opening Balances\n"
              "account Expenses:FOOD\n"
              "account Expenses:RENT\n"
              "account Expenses:" + odd + "\n"
              "account Expenses:CATEGORY 9\n"
              "account Income:Uncategorized\n"
              "account Income:SALARY\n\n"
              "1985-01-01 * Opening balance\n"
              "    Assets:Checking:HOUSE  1000.00\n"
              "    Equity:Opening Balances  -1000.00\n\n"
              "1985-03-01 * DEPOSIT\n"
              "    Assets:Checking:HOUSE  500.00\n"
              "    Income:SALARY  -500.00\n\n"
              "1985-03-05 * (101) CITY, APT \"2B\"\n"
              "    Assets:Checking:HOUSE  -250.00\n"
              "    Expenses:RENT  250.00\n\n"
              "1985-12-31 * WITHDRAWAL\n"
              "    Assets:Checking:HOUSE  -20.00\n"
              "    Expenses:" + odd + "  20.00\n\n"
              "1987-02-28 * (102) GROCER\n"
              "    Assets:Checking:HOUSE  -45.50\n"
              "    Expenses:FOOD  45.50\n\n"
              "1987-06-01 * INTEREST\n"
              "    Assets:Checking:HOUSE  0.05\n"
              "    Income:Uncategorized  -0.05\n\n"
              "1987-12-20 DEPOSIT\n"
              "    Assets:Checking:HOUSE  200.00\n"
              "    Income:SALARY  -200.00\n\n"
              "1988-01-03 (103) " + zwsp + " SPACED " + zwsp + "\n"
              "    Assets:Checking:HOUSE  -10.00\n"
              "    Expenses:FOOD  10.00\n\n"
              "1988-01-05 CAF\xc3\xa9\n"
              "    Assets:Checking:HOUSE  -5.00\n"
              "    Expenses:CATEGORY 9  5.00\n\n");
    // One year's journal opens on its first day at the balance the whole journal has
    // the day before: the year's starting balance, cleared, and the deposit of 1987
    // not yet cleared (which the CSV of 1988 leaves out, as the register's balance of
    // the year does).
    std::string year = exported({"--export=ledger", "--year=1988", "HOUSE"});
    EXPECT_NE(year.find("\n\n1988-01-01 * Opening balance\n"
                        "    Assets:Checking:HOUSE  1184.55\n"
                        "    Equity:Opening Balances  -1184.55\n\n"
                        "1988-01-01 Opening balance, not yet cleared\n"
                        "    Assets:Checking:HOUSE  200.00\n"
                        "    Equity:Opening Balances  -200.00\n\n"
                        "1988-01-03 (103) "),
              std::string::npos)
        << year;
    // A year without entries declares only the two accounts of its opening.
    EXPECT_EQ(exported({"--export=ledger", "--year=1984", "HOUSE"}),
              "; HOUSE, a checking account, exported by ledrep\n\n"
              "commodity 1000.00\n"
              "account Assets:Checking:HOUSE\n"
              "account Equity:Opening Balances\n\n"
              "1984-01-01 * Opening balance\n"
              "    Assets:Checking:HOUSE  1000.00\n"
              "    Equity:Opening Balances  -1000.00\n\n");
}

// A card's payment and a savings account's deposits and withdrawals move money
// between the user's own accounts: without a category they go to the transfer
// account, with one to the category; a card's credit, interest and a check drawn on
// savings are income and expense as before.
TEST_F(ReportExportTest, TransfersBetweenTheUsersOwnAccounts) {
    put_reconciled_account(drive, "SAVE", ACCOUNT_SAVINGS, 100000, 100000, 0, 0,
                           {make_entry(date_of(1995, 1, 2), FLAG_CREDIT, 0, "DEPOSIT", 20000),
                            make_entry(date_of(1995, 1, 3), FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -5000),
                            make_entry(date_of(1995, 1, 4), FLAG_CREDIT, 0, "INTEREST", 125),
                            make_entry(date_of(1995, 1, 5), FLAG_CREDIT, 0, "DEPOSIT", 30000, SALARY),
                            make_entry(date_of(1995, 1, 6), FLAG_DEBIT_ITEM, 7, "", -1000)});
    const std::string save = "Assets:Savings:SAVE";
    EXPECT_EQ(exported({"--export=ledger", "SAVE"}),
              "; SAVE, a savings account, exported by ledrep\n\n"
              "commodity 1000.00\n"
              "account Assets:Savings:SAVE\n"
              "account Assets:Transfers\n"
              "account Equity:Opening Balances\n"
              "account Expenses:Uncategorized\n"
              "account Income:Uncategorized\n"
              "account Income:SALARY\n\n" +
                  transaction("1995-01-01 * Opening balance", save, "1000.00", "Equity:Opening Balances") +
                  transaction("1995-01-02 DEPOSIT", save, "200.00", "Assets:Transfers") +
                  transaction("1995-01-03 WITHDRAWAL", save, "-50.00", "Assets:Transfers") +
                  transaction("1995-01-04 INTEREST", save, "1.25", "Income:Uncategorized") +
                  transaction("1995-01-05 DEPOSIT", save, "300.00", "Income:SALARY") +
                  transaction("1995-01-06 (7)", save, "-10.00", "Expenses:Uncategorized"));
    put_reconciled_account(drive, "CARD", ACCOUNT_CREDIT_CARD, 0, 0, 0, 0,
                           {make_entry(date_of(1995, 2, 1), FLAG_DEBIT_ITEM, 0, "STORE", 4000, FOOD),
                            make_entry(date_of(1995, 2, 10), FLAG_CREDIT, 0, "PAYMENT", -4000),
                            make_entry(date_of(1995, 2, 11), FLAG_CREDIT, 0, "CREDIT", -500),
                            make_entry(date_of(1995, 2, 12), FLAG_CREDIT, 0, "PAYMENT", -100, FOOD)});
    const std::string card = "Liabilities:Credit Card:CARD";
    EXPECT_EQ(exported({"--export=ledger", "CARD"}),
              "; CARD, a credit card account, exported by ledrep\n\n"
              "commodity 1000.00\n"
              "account Liabilities:Credit Card:CARD\n"
              "account Assets:Transfers\n"
              "account Equity:Opening Balances\n"
              "account Expenses:FOOD\n"
              "account Income:Uncategorized\n"
              "account Income:FOOD\n\n" +
                  transaction("1995-01-01 * Opening balance", card, "0.00", "Equity:Opening Balances") +
                  transaction("1995-02-01 STORE", card, "-40.00", "Expenses:FOOD") +
                  transaction("1995-02-10 PAYMENT", card, "40.00", "Assets:Transfers") +
                  transaction("1995-02-11 CREDIT", card, "5.00", "Income:Uncategorized") +
                  transaction("1995-02-12 PAYMENT", card, "1.00", "Income:FOOD"));
}

// A description that would be taken for a code or a mark gets an empty code first.
TEST_F(ReportExportTest, JournalTransactionLines) {
    put_reconciled_account(drive, "ODD", ACCOUNT_SAVINGS, 0, 0, 0, 0,
                {make_entry(date_of(1990, 1, 1), FLAG_CREDIT, 0, "(AMEX) REFUND", 100),
                 make_entry(date_of(1990, 1, 2), FLAG_CREDIT, 0, "*STAR", 100),
                 make_entry(date_of(1990, 1, 3), FLAG_CREDIT, 0, "!BANG", 100),
                 make_entry(date_of(1990, 1, 4), FLAG_DEBIT_ITEM, 7, "(SEVEN)", -100),
                 make_entry(date_of(1990, 1, 5), FLAG_CREDIT, 0, "", 100)});
    std::string journal = exported({"--export=ledger", "ODD"});
    for (const char* line : {"\n1990-01-01 () (AMEX) REFUND\n    Assets:Savings:ODD  1.00\n", "\n1990-01-02 () *STAR\n",
                             "\n1990-01-03 () !BANG\n", "\n1990-01-04 (7) (SEVEN)\n", "\n1990-01-05\n"})
        EXPECT_NE(journal.find(line), std::string::npos) << line << journal;
    // With neither a year file nor an entry, the opening stands on the default date's year.
    put_reconciled_account(drive, "EMPTY", ACCOUNT_CHECKING, 4200, 4200, 0, 0, {});
    EXPECT_EQ(exported({"--export=ledger", "EMPTY"}), "; EMPTY, a checking account, exported by ledrep\n\n"
                                                      "commodity 1000.00\n"
                                                      "account Assets:Checking:EMPTY\n"
                                                      "account Equity:Opening Balances\n\n"
                                                      "1990-01-01 * Opening balance\n"
                                                      "    Assets:Checking:EMPTY  42.00\n"
                                                      "    Equity:Opening Balances  -42.00\n\n");
    EXPECT_EQ(exported({"--export=csv", "EMPTY"}), CSV_HEAD);
}

// An entry not yet cleared stands in the current file after the year files, however
// old: the journal lists the entries by the day they are written as (a damaged month
// as December, dates past 2027 after those before), one day's in register order; the
// CSV keeps register order, whose running balance is the register's.
TEST_F(ReportExportTest, JournalInDateOrderCsvInRegisterOrder) {
    put_year_file(drive, "LATE", 2027, ACCOUNT_CHECKING, 100000,
                  {make_entry(day_of(2027, 3, 1), FLAG_CREDIT, 0, "A", 100),
                   make_entry(day_of(2027, 12, 31), FLAG_DEBIT_ITEM, 5, "B", -200),
                   make_entry(pack_date(2027 - DATE_BASE_YEAR, 13, 5), FLAG_DEBIT_PLAIN, 0, "E", -500)});
    put_reconciled_account(drive, "LATE", ACCOUNT_CHECKING, 100000, 99400, 2027, 2027,
                           {make_entry(day_of(2027, 3, 1), FLAG_CREDIT, 0, "C", 300),
                            make_entry(day_of(2028, 1, 2), FLAG_DEBIT_PLAIN, 0, "D", -400)});
    const std::string own = "Assets:Checking:LATE";
    EXPECT_EQ(exported({"--export=ledger", "LATE"}),
              "; LATE, a checking account, exported by ledrep\n\n"
              "commodity 1000.00\n"
              "account Assets:Checking:LATE\n"
              "account Equity:Opening Balances\n"
              "account Expenses:Uncategorized\n"
              "account Income:Uncategorized\n\n" +
                  transaction("2027-01-01 * Opening balance", own, "1000.00", "Equity:Opening Balances") +
                  transaction("2027-03-01 * A", own, "1.00", "Income:Uncategorized") +
                  transaction("2027-03-01 C", own, "3.00", "Income:Uncategorized") +
                  transaction("2027-12-05 * E", own, "-5.00", "Expenses:Uncategorized") +
                  transaction("2027-12-31 * (5) B", own, "-2.00", "Expenses:Uncategorized") +
                  transaction("2028-01-02 D", own, "-4.00", "Expenses:Uncategorized"));
    EXPECT_EQ(exported({"--export=csv", "LATE"}), CSV_HEAD +
                                                      "2027-03-01,,A,,X,,1.00,1001.00\r\n"
                                                      "2027-12-31,5,B,,X,2.00,,999.00\r\n"
                                                      "2027-12-05,,E,,X,5.00,,994.00\r\n"
                                                      "2027-03-01,,C,,,,3.00,997.00\r\n"
                                                      "2028-01-02,,D,,,4.00,,993.00\r\n");
}

// Damages one file at a time and checks which is named. The order matters, because some files are
// left damaged for the checks after them.
TEST_F(ReportExportTest, WhatAnExportCannotDoWithout) {
    expect_unreadable({"--export=csv", "NOPE"}, "ledrep: THERE IS NO FILE CALLED NOPE.CUR!!!\n");
    // A year file missing in the range would lose its entries from every later balance.
    std::vector<uint8_t> gap = *file_bytes(drive, "HOUSE.986");
    std::filesystem::remove(drive.file("HOUSE.986"));
    expect_unreadable({"--export=ledger", "HOUSE"}, "ledrep: THERE IS NO FILE CALLED HOUSE.986!!!\n");
    // With an empty file for 1986 this gives the heading alone; with the file gone it is an error,
    // since the header says that the year exists.
    expect_unreadable({"--export=csv", "--year=1986", "HOUSE"}, "ledrep: THERE IS NO FILE CALLED HOUSE.986!!!\n");
    EXPECT_EQ(exported({"--export=csv", "--year=1988", "HOUSE"}), HOUSE_1988_CSV);   // needs no year file
    // Two bytes are too few for the header of a year file.
    put_file(drive, "HOUSE.986", {1, 0});
    expect_unreadable({"--export=csv", "HOUSE"}, "ledrep: HOUSE.986: CANNOT READ RECONCILED DATA FILE!!\n");
    // The file has to go first, as a directory cannot be created under a name already taken.
    std::filesystem::remove(drive.file("HOUSE.986"));
    std::filesystem::create_directory(drive.file("HOUSE.986"));   // there, but not a file that opens
    expect_unreadable({"--export=csv", "HOUSE"}, "ledrep: HOUSE.986: CANNOT BE READ!!\n");
    // The directory must be removed before the saved bytes can be written under that name again.
    std::filesystem::remove(drive.file("HOUSE.986"));
    put_file(drive, "HOUSE.986", gap);

    std::vector<uint8_t> year = *file_bytes(drive, "HOUSE.987");
    // One byte less cuts the last entry, while the header and the entry before it stay whole.
    year.pop_back();
    put_file(drive, "HOUSE.987", year);
    expect_unreadable({"--export=csv", "HOUSE"}, "ledrep: HOUSE.987: ERROR READING INPUT FILE.\n");
    std::vector<uint8_t> current = *file_bytes(drive, "HOUSE.CUR");
    // HOUSE.987 is still short at this point, yet the message is to name HOUSE.CUR: trouble in the
    // current file is found before the year files are read.
    put_file(drive, "HOUSE.CUR", std::vector<uint8_t>(current.begin(), current.end() - 1));
    expect_unreadable({"--export=csv", "HOUSE"}, "ledrep: HOUSE.CUR: ERROR READING INPUT FILE.\n");
    // Ten bytes end inside the header, so the message is the one for the whole file and not for an
    // entry.
    put_file(drive, "HOUSE.CUR", std::vector<uint8_t>(current.begin(), current.begin() + 10));
    expect_unreadable({"--export=csv", "HOUSE"}, "ledrep: HOUSE.CUR: CANNOT READ CURRENT DATA FILE!!\n");

    // Writes a whole current file again in place of the cut one, now with a first year later than
    // the last. That must be refused and not taken as an empty range.
    put_reconciled_account(drive, "HOUSE", ACCOUNT_CHECKING, 0, 0, 1990, 1989, {});
    expect_unreadable({"--export=csv", "HOUSE"}, "ledrep: HOUSE.CUR NAMES YEAR FILES FROM 1990 TO 1989 - THE FILE IS DAMAGED!!\n");
    // These years are in order, so it is their values that are refused; the message gives both as
    // they stand in the header.
    put_reconciled_account(drive, "HOUSE", ACCOUNT_CHECKING, 0, 0, 1, 2, {});
    expect_unreadable({"--export=csv", "HOUSE"}, "ledrep: HOUSE.CUR NAMES YEAR FILES FROM 1 TO 2 - THE FILE IS DAMAGED!!\n");
}

// ---- The in-place CSV against the writer it replaced ------------------------------

// The CSV as the first writer made it, every field a string of its own: the reference
// the in-place writer must match byte for byte.
std::string reference_utf8(std::string_view bytes) {
    std::string out;
    for (char c : bytes) append_utf8(out, cp437_to_unicode(static_cast<uint8_t>(c)));
    return out;
}

std::string reference_field(const std::string& text) {
    bool quoted = text.find_first_of(",\"\r\n") != std::string::npos ||
                  (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quoted) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string reference_category(const CategoryTable& t, int number) {
    if (number == 0) return "";
    std::string_view name = category_name(t, number);
    if (number >= t.category_count || name.empty()) return "CATEGORY " + std::to_string(number);
    return reference_utf8(name);
}

std::string reference_csv(AccountType type, int64_t balance, const std::vector<EntryRecord>& entries,
                          const CategoryTable& t) {
    std::string out = CSV_HEAD;
    for (const EntryRecord& e : entries) {
        balance += e.amount;
        int64_t shown = type == ACCOUNT_CREDIT_CARD ? -int64_t{e.amount} : int64_t{e.amount};
        // (Field by field onto the line: GCC 12 warns falsely of "," + a string.)
        out += iso_date(entry_date(e));
        out += ',';
        if (e.check_number != 0) out += std::to_string(e.check_number);
        out += ',';
        out += reference_field(reference_utf8(entry_description(e)));
        out += ',';
        out += reference_field(reference_category(t, entry_category(e)));
        out += (e.flags & FLAG_CLEARED) ? ",X," : ",,";
        if (e.flags & FLAG_CREDIT) out += ',';
        out += decimal_amount(e.flags & FLAG_CREDIT ? shown : -shown);
        if (!(e.flags & FLAG_CREDIT)) out += ',';
        out += ',';
        out += decimal_amount(balance);
        out += "\r\n";
    }
    return out;
}

// Text of the bytes that matter most (blanks, commas, quotes, a no-break space, code
// page 437 letters and lines, control bytes) and any other, of any length the field
// holds, a NUL with bytes after it or none at all.
void fill_random_text(std::mt19937& random, char* field, std::size_t size) {
    const char likely[] = {' ', ',', '"', 'A', 'Z', ';', '\xff', '\x82', '\xb3', '\t', '\n', '1'};
    for (std::size_t i = 0; i < size; ++i) {
        field[i] = random() % 2 ? likely[random() % sizeof likely] : static_cast<char>(random() % 256);
        if (field[i] == 0) field[i] = 'X';
    }
    std::size_t end = random() % (size + 1);
    if (end < size) field[end] = 0;
}

EntryRecord random_entry(std::mt19937& random) {
    const uint16_t kinds[] = {FLAG_CREDIT, FLAG_DEBIT_PLAIN, FLAG_DEBIT_ITEM};
    const Amount amounts[] = {0, 5, -5, 100, -4550, AMOUNT_MAX, AMOUNT_MIN};
    EntryRecord e;
    e.date = static_cast<PackedDate>(random());   // any month and day fields, and so any epoch below
    e.flags = static_cast<uint16_t>(kinds[random() % 3] | (random() % 2 ? FLAG_CLEARED : 0) | random() % 32 |
                                    (random() % 4) << EPOCH_SHIFT);
    e.check_number = random() % 3 ? 0 : static_cast<int16_t>(random());
    e.amount = random() % 4 ? static_cast<Amount>(random()) : amounts[random() % std::size(amounts)];
    fill_random_text(random, e.description, DESCRIPTION_SIZE);
    return e;
}

TEST_F(ReportExportTest, TheInPlaceCsvIsTheFirstWritersByteForByte) {
    std::mt19937 random(21);
    const AccountType types[] = {ACCOUNT_CHECKING, ACCOUNT_SAVINGS, ACCOUNT_CREDIT_CARD};
    for (int round = 0; round < 100; ++round) {
        CategoryTable t;
        t.category_count = static_cast<int16_t>(1 + random() % CATEGORY_SLOTS);
        for (int n = 1; n < t.category_count; ++n) fill_random_text(random, t.names[n], CATEGORY_NAME_SIZE - 1);
        put_file(drive, "CATALOG.LST", encode_category_file(t));
        std::vector<EntryRecord> entries;
        // The first account's CSV is handed on in several buffers.
        const int count = round == 0 ? 3000 : static_cast<int>(random() % 60);
        for (int i = 0; i < count; ++i) entries.push_back(random_entry(random));
        const AccountType type = types[random() % 3];
        const Amount opening = static_cast<Amount>(random());
        put_reconciled_account(drive, "RANDOM", type, opening, opening, 0, 0, entries);
        ASSERT_EQ(exported({"--export=csv", "RANDOM"}), reference_csv(type, opening, entries, t)) << "round " << round;
    }
}

// ---- The journal's order against a stable sort ------------------------------------

// The first lines of a journal's transactions after its openings: date and description.
std::vector<std::string> transaction_heads(const std::string& journal) {
    std::vector<std::string> heads;
    std::istringstream lines(journal);
    bool at_start = true;   // a blank line went before
    for (std::string line; std::getline(lines, line); at_start = line.empty())
        if (at_start && !line.empty() && line.find("Opening balance") == std::string::npos &&
            !line.starts_with(";") && !line.starts_with("commodity"))
            heads.push_back(line);
    return heads;
}

// Entries named E<first>, E<first + 1>, ...: mostly of the date before (one day's
// entries), else of a date in that year or, now and then, of any year, on days that
// include those past a month's end.
std::vector<EntryRecord> random_dated_entries(std::mt19937& random, int count, bool cleared, std::size_t first) {
    const int days[] = {1, 2, 30, 31};
    std::vector<EntryRecord> out;
    EntryDate date = make_entry_date(1986, 0, 1);
    for (int i = 0; i < count; ++i) {
        if (random() % 2) {
            int year = random() % 4 ? date.full_year() : DATE_FIRST_YEAR + static_cast<int>(random() % 512);
            date = make_entry_date(year, static_cast<int>(random() % 12), days[random() % 4]);
        }
        std::string name = "E";   // (appended: GCC 12 warns falsely of "E" + a string)
        name += std::to_string(first + static_cast<std::size_t>(i));
        out.push_back(make_entry(date, FLAG_CREDIT | (cleared ? FLAG_CLEARED : 0), 0, name, 100));
    }
    return out;
}

// Entries of any date in three year files and the current file, in runs of dates in
// order and out of it: the journal lists them as a stable sort of the order taken by
// the day each is written as.
TEST_F(ReportExportTest, TheJournalsOrderIsAStableSortByTheWrittenDay) {
    std::mt19937 random(8);
    for (int round = 0; round < 20; ++round) {
        std::vector<EntryRecord> taken;
        auto take = [&](bool cleared) {
            std::vector<EntryRecord> entries = random_dated_entries(random, static_cast<int>(random() % 30), cleared, taken.size());
            taken.insert(taken.end(), entries.begin(), entries.end());
            return entries;
        };
        for (int year = 1990; year <= 1992; ++year) put_year_file(drive, "MIXED", year, ACCOUNT_CHECKING, 0, take(true));
        put_reconciled_account(drive, "MIXED", ACCOUNT_CHECKING, 0, 0, 1990, 1992, take(false));
        std::vector<std::pair<std::string, std::string>> expected;   // the written day, the first line
        for (const EntryRecord& e : taken) {
            const std::string day = iso_date(entry_date(e));
            expected.push_back({day, day + ((e.flags & FLAG_CLEARED) ? " * " : " ") + std::string(entry_description(e))});
        }
        std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string> heads;
        for (const auto& [day, head] : expected) heads.push_back(head);
        ASSERT_EQ(transaction_heads(exported({"--export=ledger", "MIXED"})), heads) << "round " << round;
    }
}

}  // namespace
