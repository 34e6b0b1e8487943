// ledrep's account tools run as a script runs them: the statement history's table, the
// audit (status 0 on a sound account, 1 and a line naming each fault), the summary of
// every account of the drive from their own files, and their usage errors.
#include "account_files.h"
#include "detached.h"
#include "report_fixture.h"

#include <gtest/gtest.h>

namespace {

Ran ledrep(const TempDrive& drive, const std::vector<std::string>& args) {
    return run_detached(std::string(LED_BIN_DIR) + "/ledrep", args, drive.dir, {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"});
}

class AccountTools : public ::testing::Test {
protected:
    TempDrive drive;
    void SetUp() override {
        put_house_account(drive);   // HOUSE: sound, one year file
        put_text(drive, "HOUSE.STM", "1986-11-30,1289.35,1986-12-04,F,17,0.00\r\n1986-12-31,-45.07,1987-01-02,X,3,-0.09\r\n");
        put_current_file(drive, "VISA", ACCOUNT_CREDIT_CARD, 2500,
                         {make_entry(date_of(1987, 1, 5), FLAG_DEBIT_ITEM, 0, "STORE", 1200)});
        put_text(drive, "BALANCE.DAT", "HOUSE   \r\n 1475.00\r\nOLD     \r\n   12.00\r\nVISA    \r\n   37.00\r\n");
    }
};

TEST_F(AccountTools, TheStatementHistoryAsATable) {
    Ran ran = ledrep(drive, {"--statements", "house"});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out,
              "DATE        ENDING BALANCE  RECONCILED ON  STATUS    ENTRIES    DIFFERENCE\n"
              "1986-11-30         1289.35  1986-12-04     BALANCED       17          0.00\n"
              "1986-12-31          -45.07  1987-01-02     FORCED          3         -0.09\n");
    // No history is an empty table; a line that cannot be read is told, not skipped.
    EXPECT_EQ(ledrep(drive, {"--statements", "VISA"}).out,
              "DATE        ENDING BALANCE  RECONCILED ON  STATUS    ENTRIES    DIFFERENCE\n");
    put_text(drive, "VISA.STM", "1987-01-31,10.00,1987-02-01,F,1,0.00\r\nGARBLED\r\n");
    Ran damaged = ledrep(drive, {"--statements", "VISA"});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_EQ(damaged.err, "ledrep: VISA.STM LINE 2 CANNOT BE READ\n");
    EXPECT_EQ(damaged.out, "");
}

TEST_F(AccountTools, TheCheckOfASoundAccountAndOfAFault) {
    Ran sound = ledrep(drive, {"--check", "HOUSE"});
    EXPECT_EQ(sound.status, 0) << sound.err;
    EXPECT_EQ(sound.out, "HOUSE: EVERY FILE OF THE ACCOUNT HOLDS\n");
    // A year file the header does not name, and a statement out of order.
    put_year_file(drive, "HOUSE", 1985, ACCOUNT_CHECKING, 100000, {});
    put_text(drive, "HOUSE.STM", "1986-11-30,1289.35,1986-12-04,F,17,0.00\r\n1986-10-31,1.00,1986-12-04,F,1,0.00\r\n");
    Ran faults = ledrep(drive, {"--check", "HOUSE"});
    EXPECT_EQ(faults.status, 1);
    EXPECT_EQ(faults.err,
              "ledrep: HOUSE.985: OUTSIDE THE YEARS 1986 TO 1986 OF THE CURRENT FILE\n"
              "ledrep: HOUSE.STM LINE 2: DATED BEFORE THE STATEMENT ABOVE IT\n");
    EXPECT_EQ(faults.out, "");
    Ran missing = ledrep(drive, {"--check", "NOPE"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "ledrep: THERE IS NO FILE CALLED NOPE.CUR!!!\n");
}

TEST_F(AccountTools, TheSummaryOfTheDriveFromTheAccountsOwnFiles) {
    Ran ran = ledrep(drive, {"--summary"});
    EXPECT_EQ(ran.status, 0) << ran.err;
    // HOUSE: 1475.00 reconciled, +200.00 -45.50 -10.00 -50.00 current; VISA owes 25.00
    // and 12.00 more; OLD is in BALANCE.DAT alone. The accounts come in directory
    // order, so only the rows are compared.
    std::vector<std::string> rows;
    for (std::size_t at = 0; at < ran.out.size();) {
        std::size_t end = ran.out.find('\n', at);
        rows.push_back(ran.out.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(rows.size(), 4u) << ran.out;
    EXPECT_EQ(rows[0], "ACCOUNT   TYPE              BALANCE   RECONCILED  UNRECONCILED  LAST STATEMENT");
    std::vector<std::string> accounts(rows.begin() + 1, rows.begin() + 3);
    std::sort(accounts.begin(), accounts.end());
    EXPECT_EQ(accounts[0], "HOUSE     CHECKING          1569.50      1475.00             4  1986-12-31");
    EXPECT_EQ(accounts[1], "VISA      CREDIT CARD         37.00        25.00             1  NONE");
    EXPECT_EQ(rows[3], "OLD       (IN BALANCE.DAT, BUT NO OLD.CUR)");
}

TEST_F(AccountTools, UsageErrors) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    for (const Case& c : {Case{{"--statements"}, "ledrep: --statements needs an ACCOUNT\n"},
                          Case{{"--check", "A", "B"}, "ledrep: --check takes one ACCOUNT, and 'B' is one more\n"},
                          Case{{"--summary", "HOUSE"}, "ledrep: --summary takes at most a drive, such as B:\n"},
                          Case{{"--check", "--report=current", "HOUSE"}, "ledrep: --statements, --check and --summary stand alone\n"},
                          Case{{"--summary", "--check"}, "ledrep: --check stands alone\n"}}) {
        Ran ran = ledrep(drive, c.args);
        EXPECT_EQ(ran.status, 2);
        EXPECT_EQ(ran.err, c.err);
    }
}

}  // namespace
