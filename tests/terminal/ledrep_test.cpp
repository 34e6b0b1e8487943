// ledrep itself in a terminal: a screen report of 25 entries that scrolls to its end,
// the options keys on the key bar, and printer reports from the real binary, to a
// fake lp on the PATH and to a printer file.
#include "account_files.h"
#include "pty_terminal.h"
#include "temp_drive.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

VTermKey function_key(int n) { return static_cast<VTermKey>(VTERM_KEY_FUNCTION(n)); }

// Deposit i of the account: one unit each, so its balance is i units.
std::string deposit_row(int i) {
    // Both paddings subtract from an unsigned size, so the description may take at most 23
    // characters and the balance 9. For i = 25, "DEPOSIT 25" gets 13 spaces and "25.00" gets 4.
    std::string d = "DEPOSIT " + std::to_string(i);
    std::string balance = std::to_string(i) + ".00";
    return "│ FEB  1 │ " + d + std::string(23 - d.size(), ' ') + " │      │   │          │     1.00 │" +
           std::string(9 - balance.size(), ' ') + balance + " │";
}

// ledrep runs on a drive of its own whose account HOUSE holds 25 deposits; the program
// ends before the drive goes.
struct LedrepTerminal : testing::Test {
    // Members are destroyed in reverse order of declaration, so the drive must stay declared ahead
    // of the terminal that runs on it.
    TempDrive drive;
    std::optional<PtyTerminal> t;

    void SetUp() override { put_deposits(drive, "HOUSE", 25); }
    // Brings ledrep up to its options screen with HOUSE listed, where the tests begin. A failed
    // ASSERT here returns from this helper only, so each caller checks HasFatalFailure before it
    // goes on. The dir passed in is overwritten with the test's drive.
    void start(PtyOptions options = {}) {
        options.dir = drive.dir.string();
        t.emplace(led_binary("ledrep"), options);
        ASSERT_TRUE(t->wait_for_row(1, "Ledrep Ver 2.01"));
        ASSERT_TRUE(t->wait_for_row(5, "What is todays date?"));
        t->type_text("12/31/86\r");
        ASSERT_TRUE(t->wait_for_row(4, "        The following Ledrik files are on default disk C"));
        ASSERT_TRUE(t->wait_for_row(7, "        HOUSE"));
    }
    // One letter per cell, both ends included: R for reverse video, a dot for normal. Columns
    // count from 1, so the first letter belongs to column from.
    std::string reverse_cells(int row, int from, int to) const {
        std::string out;
        for (int c = from; c <= to; ++c) out += t->cell_reverse(row, c) ? 'R' : '.';
        return out;
    }
    // Expects the options screen, where F5 exits. Beyond the exit status, it checks that the
    // terminal was handed back as it was: off the alternate screen and in cooked mode.
    void quit() {
        t->press(function_key(5));
        std::optional<int> status = t->wait_for_exit();
        ASSERT_TRUE(status) << t->dump();
        EXPECT_EQ(describe_status(*status), "exited with 0");
        EXPECT_FALSE(t->altscreen());
        EXPECT_TRUE(t->cooked_mode());
    }
};

TEST_F(LedrepTerminal, AScreenReportOfTwentyFiveEntries) {
    start();
    if (HasFatalFailure()) return;
    t->type_text("house\r");
    std::vector<std::pair<int, std::string>> rows = {
        {1, "┌──────────────────────────────────────────────────────────────────────────────┐"},
        {2, "│                      HOUSE - CURRENT ENTRIES - 12/31/86                      │"},
        {3, "├────────┬─────────────────────────┬──────┬───┬──────────┬──────────┬──────────┤"},
        {4, "│ DATE   │  DESCRIPTION            │  C#  │ X │ DEBIT    │ CREDIT   │ BALANCE  │"},
        {5, "├────────┼─────────────────────────┼──────┼───┼──────────┼──────────┼──────────┤"},
        {23, "└────────┴─────────────────────────┴──────┴───┴──────────┴──────────┴──────────┘"},
        {24, ""},
        {25, "End of Report, Type Any Key to Return To Menu."},
    };
    // The 17 rows from 6 to 22 hold the last deposits: 9 lands on row 6 and 25 on row 22. Deposits
    // 1 to 8 have scrolled away under the fixed heading.
    for (int i = 9; i <= 25; ++i) rows.push_back({6 + i - 9, deposit_row(i)});
    ASSERT_TRUE(t->wait_for_screen(rows_are(rows)));
    t->type_text(" ");
    ASSERT_TRUE(t->wait_for_row(4, "        The following Ledrik files are on default disk C"));
    quit();
}

TEST_F(LedrepTerminal, TheOptionsKeys) {
    start();
    if (HasFatalFailure()) return;
    const std::string bar = "      F1RESET F2 CRT            F5EXIT               F7CURRENT";
    ASSERT_TRUE(t->wait_for_row(25, bar));
    // The key names stay normal and their labels are reversed: RESET in columns 9 to 13, CRT with
    // a blank on either side in 17 to 21, EXIT in 35 to 38, CURRENT in 56 to 62.
    EXPECT_EQ(reverse_cells(25, 1, 63), "........RRRRR...RRRRR.............RRRR.................RRRRRRR.");

    t->press(function_key(2));
    ASSERT_TRUE(t->wait_for_row(25, "      F1RESET F2PRINT           F5EXIT               F7CURRENT"));
    EXPECT_EQ(reverse_cells(25, 17, 21), "RRRRR");
    t->press(function_key(2));
    ASSERT_TRUE(t->wait_for_row(25, bar));

    t->press(function_key(7));
    ASSERT_TRUE(t->wait_for_row(25, "      F1RESET F2 CRT            F5EXIT               F7  ALL       F81986"));
    // ALL is reversed in columns 58 to 60 without the blanks before it, and the year in 70 to 73.
    EXPECT_EQ(reverse_cells(25, 54, 73), "....RRR.........RRRR");
    ASSERT_TRUE(t->wait_for_row(7, ""));   // no year file of 1986

    t->press(function_key(8));
    t->type_text("1899");
    ASSERT_TRUE(t->wait_for_row(25, "      F1RESET F2 CRT            F5EXIT               F7  ALL       F81899"));
    t->type_text("\r");   // refused: the field is blanked and the year asked again
    ASSERT_TRUE(t->wait_for_screen([](const PtyTerminal& p) {
        return p.row_text(25) == "      F1RESET F2 CRT            F5EXIT               F7  ALL       F8" &&
               p.row_text(8) == "        Please enter the filename you want?";
    }));
    // 2412 must be refused as 1899 was, so that 2027, sent in the same burst, is taken as the next
    // answer to the year question.
    t->type_text("2412\r2027\r");
    ASSERT_TRUE(t->wait_for_row(25, "      F1RESET F2 CRT            F5EXIT               F7  ALL       F82027"));

    // F7 goes round CURRENT, ALL, CATEGORY and back to CURRENT. The year stays on the bar for
    // CATEGORY and leaves it with CURRENT, when HOUSE is listed again.
    t->press(function_key(7));
    ASSERT_TRUE(t->wait_for_row(25, "      F1RESET F2 CRT            F5EXIT               F7CATEGORY    F82027"));
    t->press(function_key(7));
    ASSERT_TRUE(t->wait_for_row(25, bar));
    ASSERT_TRUE(t->wait_for_row(7, "        HOUSE"));
    quit();
}

TEST_F(LedrepTerminal, APrinterReportGoesToLpOnThePath) {
    fs::path bin = drive.file("bin");
    fs::create_directories(bin);
    // The script appends its standard input to the file jobs on the drive, so output from a second
    // call would be added, not replace the first.
    put_text(drive, "bin/lp", "#!/bin/sh\ncat >> '" + drive.file("jobs").string() + "'\n");
    fs::permissions(bin / "lp", fs::perms::owner_all);
    PtyOptions options;
    // The fake's directory comes first so that it is found ahead of a system lp; the others remain
    // for the cat it runs.
    options.env = {{"PATH", bin.string() + ":/usr/bin:/bin"}};
    start(options);
    if (HasFatalFailure()) return;
    t->press(function_key(2));
    ASSERT_TRUE(t->wait_for_text("PRINT"));
    t->type_text("house\r");
    // The predicate ignores the screen and uses the wait to poll the file. A missing file reads as
    // empty and a partly written one lacks the closing form feed, so both keep it waiting.
    ASSERT_TRUE(t->wait_for_screen([&](const PtyTerminal&) { return read_text_file(drive.file("jobs")).ends_with("\r\n\f"); }));
    std::string job = read_text_file(drive.file("jobs"));
    // The title's 34 characters between two runs of 23 spaces fill an 80-column line.
    EXPECT_TRUE(job.starts_with("\r\n" + std::string(23, ' ') + "HOUSE - CURRENT ENTRIES - 12/31/86" +
                                std::string(23, ' ') + "\r\n\r\n\r\n  DATE "))
        << job.substr(0, 200);
    EXPECT_NE(job.find("  FEB  1   DEPOSIT 25                                          1.00      25.00  \r\n\r\n\f"),
              std::string::npos);
    ASSERT_TRUE(t->wait_for_row(4, "        The following Ledrik files are on default disk C"));
    quit();
}

TEST_F(LedrepTerminal, APrinterFileOnTheCommandLine) {
    PtyOptions options;
    // The relative name is resolved in the program's directory, so the report is looked for on the
    // drive.
    options.args = {"--printer", "report.txt"};
    start(options);
    if (HasFatalFailure()) return;
    t->press(function_key(2));
    ASSERT_TRUE(t->wait_for_text("PRINT"));
    t->type_text("house\r");
    // This heading already stood there before the report was asked for, so only the form feed
    // awaited next shows that the report is complete.
    ASSERT_TRUE(t->wait_for_row(4, "        The following Ledrik files are on default disk C"));
    ASSERT_TRUE(t->wait_for_screen([&](const PtyTerminal&) { return read_text_file(drive.file("report.txt")).ends_with("\f"); }));
    std::string printed = read_text_file(drive.file("report.txt"));
    // The sum is 2303 bytes: a line break, the title line of 80 columns and its break, two blank
    // lines, 162 bytes ahead of the entries, 25 entry lines of 82, then a blank line and the form
    // feed.
    EXPECT_EQ(printed.size(), 2 + 82 + 4 + 82 + 80 + 25 * 82 + 3u);
    quit();
}

}  // namespace
