// ledrep --import-preview run as a script runs it: the matcher's decision for every
// line of a download as CSV, exact to the byte, from the account's current entries,
// its imported ids and its import answers; and every download it cannot preview
// (questions only ledrik's import asks, files that do not read) told in one line
// with status 1, nothing on standard output and the drive as it was.
#include "account_files.h"
#include "bank/transaction_id.h"
#include "detached.h"
#include "entries.h"
#include "temp_drive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr char HEADER[] = "line,date,amount,check,description,id,action,entry_date,entry_check,entry_description\r\n";

std::string two_accounts_fixture() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures" / "bank" / "two_accounts.qfx").string();
}

Ran ledrep(const TempDrive& drive, const std::vector<std::string>& args) {
    return run_detached(std::string(LED_BIN_DIR) + "/ledrep", args, drive.dir, {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"});
}

// One OFX transaction, CR LF lines, its first line <STMTTRN>.
std::string transaction(const std::string& type, const std::string& date, const std::string& amount,
                        const std::string& id, const std::string& name, const std::string& check = "") {
    return "<STMTTRN>\r\n<TRNTYPE>" + type + "\r\n<DTPOSTED>" + date + "\r\n<TRNAMT>" + amount + "\r\n<FITID>" + id +
           "\r\n" + (check.empty() ? "" : "<CHECKNUM>" + check + "\r\n") + "<NAME>" + name + "\r\n</STMTTRN>\r\n";
}

// A bank statement of account 000123456789, its transactions from line 16.
std::string bank_ofx(const std::string& transactions) {
    return "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\n\r\n<OFX>\r\n<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<STMTRS>\r\n"
           "<CURDEF>USD\r\n<BANKACCTFROM>\r\n<BANKID>121000248\r\n<ACCTID>000123456789\r\n<ACCTTYPE>CHECKING\r\n"
           "</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n" +
           transactions +
           "</BANKTRANLIST>\r\n<LEDGERBAL>\r\n<BALAMT>500.00\r\n<DTASOF>20240310\r\n</LEDGERBAL>\r\n</STMTRS>\r\n"
           "</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";
}

// HOUSE, checking: a check, a debit the bank matches by amount, two debits of one
// amount, and a cleared entry that a statement has taken already.
class ImportPreview : public ::testing::Test {
protected:
    TempDrive drive;
    void SetUp() override {
        put_current_file(drive, "HOUSE", ACCOUNT_CHECKING, 100000,
                         {make_entry(day_of(2024, 3, 1), FLAG_DEBIT_ITEM, 101, "GROCER", -4550),
                          make_entry(day_of(2024, 3, 2), FLAG_DEBIT_PLAIN, 0, "GAS", -3000),
                          make_entry(day_of(2024, 3, 5), FLAG_DEBIT_PLAIN, 0, "BOOKS", -1250),
                          make_entry(day_of(2024, 3, 6), FLAG_DEBIT_PLAIN, 0, "CAFE", -1250),
                          make_entry(day_of(2024, 3, 1), FLAG_DEBIT_PLAIN | FLAG_CLEARED, 0, "RENT", -9900)});
    }

    // Runs the preview of `file` on a drive that must come out of it as it went in.
    Ran preview(const std::string& file, const std::string& account = "HOUSE") {
        const Snapshot before = snapshot(drive);
        Ran ran = ledrep(drive, {"--import-preview=" + file, account});
        EXPECT_EQ(snapshot(drive), before) << "the preview changed the drive";
        return ran;
    }
    // A preview that must fail with this one line, and nothing else.
    void expect_refused(const std::string& file, const std::string& err) {
        Ran ran = preview(file);
        EXPECT_EQ(ran.status, 1) << file;
        EXPECT_EQ(ran.err, err) << file;
        EXPECT_EQ(ran.out, "") << file;
    }
};

TEST_F(ImportPreview, EveryVerdictOfTheMatcherOneRowEach) {
    put_text(drive, "HOUSE.FIT", "2024-02-20,100.00,S1\r\n2024-02-21,-5.00,S2\r\n");
    put_text(drive, "BANK.OFX",
             bank_ofx(transaction("CHECK", "20240303", "-45.50", "A1", "CHECK 101", "101") +      // line 16
                      transaction("DEBIT", "20240304", "-30.00", "A2", "Shell, Oil & Co") +       // line 24
                      transaction("DEBIT", "20240307", "-12.50", "A3", "POS 4410") +              // line 31
                      transaction("DEBIT", "20240308", "-99.00", "A4", "Caf\xc3\xa9 Lune") +      // line 38
                      transaction("CREDIT", "20240220", "100.00", "S1", "PAYROLL") +              // line 45
                      transaction("DEBIT", "20240309", "-5.00", "S2", "FEE")));                   // line 52
    Ran ran = preview("BANK.OFX");
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    // The check by its number; the debit by its amount three days after the entry; two
    // entries could be the third line; the cleared RENT is never matched, so the
    // fourth line is new; S1 was imported with this date and amount, S2 with others.
    EXPECT_EQ(ran.out, std::string(HEADER) +
                           "16,2024-03-03,-45.50,101,CHECK 101,A1,MATCH,2024-03-01,101,GROCER\r\n"
                           "24,2024-03-04,-30.00,,\"SHELL, OIL & CO\",A2,MATCH,2024-03-02,,GAS\r\n"
                           "31,2024-03-07,-12.50,,POS 4410,A3,AMBIGUOUS,,,\r\n"
                           "38,2024-03-08,-99.00,,CAF\xc3\x89 LUNE,A4,NEW,,,\r\n"
                           "45,2024-02-20,100.00,,PAYROLL,S1,SKIP,,,\r\n"
                           "52,2024-03-09,-5.00,,FEE,S2,REUSED,,,\r\n");
}

TEST_F(ImportPreview, ACardAccountSeesChargesPositive) {
    put_current_file(drive, "VISA", ACCOUNT_CREDIT_CARD, 0,
                     {make_entry(day_of(2024, 3, 2), FLAG_DEBIT_ITEM, 0, "STORE", 2500)});
    put_text(drive, "CARD.OFX",
             "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\n\r\n<OFX>\r\n<CREDITCARDMSGSRSV1>\r\n<CCSTMTTRNRS>\r\n"
             "<CCSTMTRS>\r\n<CURDEF>USD\r\n<CCACCTFROM>\r\n<ACCTID>5500000000005678\r\n</CCACCTFROM>\r\n"
             "<BANKTRANLIST>\r\n" +
                 transaction("DEBIT", "20240303", "-25.00", "C1", "STORE") +
                 transaction("CREDIT", "20240305", "40.00", "C2", "PAYMENT THANK YOU") +
                 "</BANKTRANLIST>\r\n</CCSTMTRS>\r\n</CCSTMTTRNRS>\r\n</CREDITCARDMSGSRSV1>\r\n</OFX>\r\n");
    Ran ran = preview("CARD.OFX", "VISA");
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out, std::string(HEADER) +
                           "14,2024-03-03,25.00,,STORE,C1,MATCH,2024-03-02,,STORE\r\n"
                           "21,2024-03-05,-40.00,,PAYMENT THANK YOU,C2,NEW,,,\r\n");
    // A card whose downloads were found inverted keeps that answer: every sign turns.
    put_text(drive, "VISA.IMR", "OFX-SIGN=FLIPPED\r\n");
    ran = preview("CARD.OFX", "VISA");
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out, std::string(HEADER) +
                           "14,2024-03-03,-25.00,,STORE,C1,NEW,,,\r\n"
                           "21,2024-03-05,40.00,,PAYMENT THANK YOU,C2,NEW,,,\r\n");
}

TEST_F(ImportPreview, AHundredThousandLinesArePreviewedWhole) {
    std::string lines;
    for (int i = 0; i < 100000; ++i) lines += transaction("DEBIT", "20240304", "-1.00", "B" + std::to_string(i), "FEE");
    put_text(drive, "BIG.OFX", bank_ofx(lines));
    Ran ran = preview("BIG.OFX");
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(std::count(ran.out.begin(), ran.out.end(), '\n'), 100001);
    EXPECT_TRUE(ran.out.ends_with(",B99999,NEW,,,\r\n")) << ran.out.substr(ran.out.size() - 80);
}

TEST_F(ImportPreview, ACsvDownloadReadByTheColumnsTheAccountKeeps) {
    // Date, description, amount, check; both date orders read 03/04 and 04/03, so the
    // order is an answer too.
    const std::string csv = "Posted,Payee,Amount,Check\r\n03/04/2024,GAS STATION,-30.00,\r\n"
                            "04/03/2024,\"Smith, J\",-45.50,101\r\n";
    put_text(drive, "BANK.CSV", csv);
    expect_refused("BANK.CSV", "ledrep: import BANK.CSV once with ledrik --import to set its columns\n");

    put_text(drive, "HOUSE.IMR", "CSV-DATE-COLUMN=1\r\nCSV-AMOUNT-COLUMN=3\r\nCSV-DESCRIPTION-COLUMN=2\r\nCSV-CHECK-COLUMN=4\r\n");
    expect_refused("BANK.CSV", "ledrep: import BANK.CSV once with ledrik --import to set its date order\n");

    put_text(drive, "HOUSE.IMR",
             "CSV-DATE-COLUMN=1\r\nCSV-AMOUNT-COLUMN=3\r\nCSV-DESCRIPTION-COLUMN=2\r\nCSV-CHECK-COLUMN=4\r\n"
             "CSV-DATE-ORDER=MDY\r\n");
    Ran ran = preview("BANK.CSV");
    ASSERT_EQ(ran.status, 0) << ran.err;
    const std::string gas = line_digest_id(day_of(2024, 3, 4), -3000, "GAS STATION", "", 1);
    const std::string smith = line_digest_id(day_of(2024, 4, 3), -4550, "Smith, J", "", 1);
    // GAS is two days before the line; the check 101 matches by its number, a month on.
    EXPECT_EQ(ran.out, std::string(HEADER) + "2,2024-03-04,-30.00,,GAS STATION," + gas + ",MATCH,2024-03-02,,GAS\r\n" +
                           "3,2024-04-03,-45.50,101,\"SMITH, J\"," + smith + ",MATCH,2024-03-01,101,GROCER\r\n");
}

TEST_F(ImportPreview, DownloadsThatCannotBePreviewedChangeNothing) {
    std::string ofx = bank_ofx(transaction("DEBIT", "20240304", "-30.00", "A2", "GAS"));
    put_text(drive, "EMPTY.OFX", "");
    put_text(drive, "JUNK.BIN", std::string("\x00\x01\xff\xfe\x80junk\x00\x1b[2J", 14));
    put_text(drive, "CUT.OFX", ofx.substr(0, ofx.find("<TRNAMT>")));
    std::filesystem::create_directory(drive.file("FOLDER.OFX"));
    struct Case {
        std::string file, err;
    };
    for (const Case& c : {
             Case{"EMPTY.OFX", "ledrep: EMPTY.OFX: THE FILE IS EMPTY\n"},
             Case{"JUNK.BIN", "ledrep: JUNK.BIN: THIS IS NOT A FILE OF THAT KIND\n"},
             Case{"CUT.OFX", "ledrep: CUT.OFX: LINE 19: THE FILE ENDS EARLY\n"},
             Case{"FOLDER.OFX", "ledrep: FOLDER.OFX: Not a regular file\n"},
             Case{"NONE.OFX", "ledrep: NONE.OFX: No such file or directory\n"},
             Case{two_accounts_fixture(), "ledrep: " + two_accounts_fixture() +
                                              " holds statements of several accounts (****1234, ****5678): import it "
                                              "once with ledrik --import to pick one\n"},
         })
        expect_refused(c.file, c.err);
}

TEST_F(ImportPreview, AStatementOfAnotherAccountThanTheOneImportedBefore) {
    put_text(drive, "HOUSE.IMR", "OFX-ACCOUNT=****4321\r\n");
    put_text(drive, "BANK.OFX", bank_ofx(transaction("DEBIT", "20240304", "-30.00", "A2", "GAS")));
    expect_refused("BANK.OFX", "ledrep: BANK.OFX holds a statement of account ****6789, not of ****4321 imported "
                               "before: import it once with ledrik --import to pick one\n");
    // The account it was imported from before is taken without a question.
    put_text(drive, "HOUSE.IMR", "OFX-ACCOUNT=****6789\r\n");
    Ran ran = preview("BANK.OFX");
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out, std::string(HEADER) + "16,2024-03-04,-30.00,,GAS,A2,MATCH,2024-03-02,,GAS\r\n");
}

TEST_F(ImportPreview, TheAccountMustBeThereAndTheOutputWritten) {
    put_text(drive, "BANK.OFX", bank_ofx(transaction("DEBIT", "20240304", "-30.00", "A2", "GAS")));
    Ran missing = preview("BANK.OFX", "NOPE");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "ledrep: THERE IS NO FILE CALLED NOPE.CUR!!!\n");
    EXPECT_EQ(missing.out, "");
    // Standard output that takes nothing is a failure, never a success.
    Ran full = run_detached("/bin/sh", {"-c", std::string(LED_BIN_DIR) + "/ledrep --import-preview=BANK.OFX HOUSE >/dev/full"},
                            drive.dir, {"PATH=/usr/bin:/bin"});
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "ledrep: cannot write to standard output\n");
}

TEST_F(ImportPreview, UsageErrors) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    for (const Case& c : {Case{{"--import-preview=BANK.OFX"}, "ledrep: --import-preview needs an ACCOUNT\n"},
                          Case{{"--import-preview=BANK.OFX", "A", "B"},
                               "ledrep: --import-preview takes one ACCOUNT, and 'B' is one more\n"},
                          Case{{"--import-preview=", "HOUSE"}, "ledrep: option '--import-preview' needs a value\n"},
                          Case{{"--import-preview=X", "--export=csv", "HOUSE"}, "ledrep: --import-preview stands alone\n"},
                          Case{{"--check", "--import-preview=X", "HOUSE"}, "ledrep: --import-preview stands alone\n"},
                          Case{{"--import-preview=X", "--year=2024", "HOUSE"},
                               "ledrep: --year goes with --report=all, --report=category or --export\n"}}) {
        Ran ran = ledrep(drive, c.args);
        EXPECT_EQ(ran.status, 2) << c.err;
        EXPECT_EQ(ran.err, c.err);
        EXPECT_EQ(ran.out, "");
    }
}

}  // namespace
