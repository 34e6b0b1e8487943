// Screen reports in-process: the ruled frame, the list that scrolls from its 18th
// entry on, the pause and Ctrl-C, the message for a missing file and the category
// prompt, each checked as the exact screen rows.
#include "headless.h"
#include "report_fixture.h"
#include "report_run.h"

#include <gtest/gtest.h>

namespace {

// An untouched or erased row reads as 80 blanks, so comparing with this also proves that nothing
// is left in any column.
const std::string BLANK(80, ' ');

// The string is built by appending because the line character takes several bytes in UTF-8, so the
// count constructor of std::string cannot repeat it. 78 of them and the two corners make the 80
// columns.
std::string rule() {
    std::string s;
    for (int i = 0; i < 78; ++i) s += "─";
    return s;
}
const std::string TOP = "┌" + rule() + "┐";
const std::string BELOW_TITLE = "├────────┬─────────────────────────┬──────┬───┬──────────┬──────────┬──────────┤";
const std::string HEADING = "│ DATE   │  DESCRIPTION            │  C#  │ X │ DEBIT    │ CREDIT   │ BALANCE  │";
const std::string SEPARATOR = "├────────┼─────────────────────────┼──────┼───┼──────────┼──────────┼──────────┤";
const std::string BOTTOM = "└────────┴─────────────────────────┴──────┴───┴──────────┴──────────┴──────────┘";

// Blanks are counted from the size in bytes, so the text must be plain ASCII of at most 80
// characters. A longer one would wrap the unsigned subtraction and make the string constructor
// throw.
std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }
// A row of the category list: the left item from column 9, the right one from column 40.
std::string list_row(const std::string& left, const std::string& right = "") {
    // The left item may take at most 31 characters: 8 blanks and the item must fit in the 39
    // columns before the right one, or the subtraction below wraps.
    std::string row = std::string(8, ' ') + left;
    return padded(right.empty() ? row : row + std::string(39 - row.size(), ' ') + right);
}
// The fields follow the order of HEADING: date, description, check number, X, debit, credit,
// balance. 0xB3 is code page 437's vertical bar, turned into the same text form as the rows read
// from the screen.
std::string row_line(const LineFields& f) { return cp437_text(entry_columns('\xB3', f)); }
// Every deposit is 1.00 and the balance starts from nothing, so deposit i shows the balance i.00,
// and a skipped or repeated entry shows up in both columns.
std::string deposit_row(int i) {
    return row_line({"FEB  1", "DEPOSIT " + std::to_string(i), "", "", "", "1.00", std::to_string(i) + ".00"});
}

// Each test gets its own drive and settings, but all calls of list() within a test share them, so
// a changed setting or file stays in force for the later runs of that test.
class ReportScreenTest : public ::testing::Test {
protected:
    TempDrive drive;
    Ledrep rep;

    void SetUp() override {
        put_house_account(drive);
        start_report_settings(rep, "12/31/86");
        rep.settings.account_file = "HOUSE";
    }
    // A run that waits for a key after the script has run out ends as script_end, with the screen
    // left as it stood at that wait. That is how the tests look at a prompt; a run that returns by
    // itself ends as normal.
    ProgramEnd list(const KeyScript& keys = {}) { return run_headless([&] { run_report(rep); }, keys); }

    // Rows 6 on hold deposits first..last.
    void expect_deposit_rows(int first, int last) {
        // The list area is rows 6 to 22, 17 entries in all: for 9 to 25, deposit 9 is looked for
        // on row 6 and deposit 25 on row 22.
        for (int i = first; i <= last; ++i) EXPECT_EQ(screen_row(6 + i - first), deposit_row(i)) << "deposit " << i;
    }
    // These five rows stand above the scrolling part, so the check holds after a long listing too.
    void expect_header() {
        EXPECT_EQ(screen_row(1), TOP);
        EXPECT_EQ(screen_row(2), "│" + std::string(21, ' ') + " HOUSE - CURRENT ENTRIES - 12/31/86" +
                                     std::string(22, ' ') + "│");
        EXPECT_EQ(screen_row(3), BELOW_TITLE);
        EXPECT_EQ(screen_row(4), HEADING);
        EXPECT_EQ(screen_row(5), SEPARATOR);
    }
};

TEST_F(ReportScreenTest, AShortListingEndsWithTheBottomLineUnderItsLastEntry) {
    ProgramEnd end = list();
    EXPECT_EQ(end.kind, ProgramEnd::Kind::script_end);   // waiting at the end of the report
    expect_header();
    // The balance carries on from 1475.00: 1475.00 + 200.00 = 1675.00, then less 45.50, 10.00 and
    // 50.00 down to 1569.50.
    EXPECT_EQ(screen_row(6), row_line({"DEC 20", "DEPOSIT", "", "", "", "200.00", "1675.00"}));
    EXPECT_EQ(screen_row(7), row_line({"DEC 22", "GROCER", "101", "", "45.50", "", "1629.50"}));
    EXPECT_EQ(screen_row(8), row_line({"JAN  3", "GROCER", "102", "", "10.00", "", "1619.50"}));
    EXPECT_EQ(screen_row(9), row_line({"JAN  5", "WITHDRAWAL", "", "", "50.00", "", "1569.50"}));
    EXPECT_EQ(screen_row(10), BOTTOM);
    for (int r = 11; r <= 24; ++r) EXPECT_EQ(screen_row(r), BLANK) << r;
    EXPECT_EQ(screen_row(25), padded("End of Report, Type Any Key to Return To Menu."));
    EXPECT_EQ(screen_row_attrs(2), std::string(80, '.'));

    // The listing looks for a key once before each entry. The four idles use up those looks, so
    // that "k" answers the wait at the end instead of pausing the list.
    EXPECT_EQ(list(KeyScript().idle().idle().idle().idle().text("k")).kind, ProgramEnd::Kind::normal);
}

TEST_F(ReportScreenTest, FromTheEighteenthEntryEachEntryScrollsTheList) {
    struct Case {
        int entries;
        int first_shown;
        std::string row24;   // what the scrolling leaves on row 24
    };
    // With n entries the first one shown is n - 16 once n passes 17: 18 gives 2 and 25 gives 9.
    // The bottom line stays on row 23 in each case.
    const Case cases[] = {
        {17, 1, BLANK},
        {18, 2, padded("Type any key to Start/Stop.")},   // scrolled up once from row 25
        {25, 9, BLANK},
    };
    for (const Case& c : cases) {
        put_deposits(drive, "HOUSE", c.entries);
        EXPECT_EQ(list().kind, ProgramEnd::Kind::script_end) << c.entries;
        expect_header();
        expect_deposit_rows(c.first_shown, c.entries);
        EXPECT_EQ(screen_row(23), BOTTOM) << c.entries;
        EXPECT_EQ(screen_row(24), c.row24) << c.entries;
        EXPECT_EQ(screen_row(25), padded("End of Report, Type Any Key to Return To Menu.")) << c.entries;
    }
}

TEST_F(ReportScreenTest, AKeyPausesTheListingAndAnotherResumesIt) {
    put_deposits(drive, "HOUSE", 25);
    KeyScript nineteen;
    // One idle for each of the first 19 entries makes the next key arrive just before the 20th.
    for (int i = 0; i < 19; ++i) nineteen.idle();
    // Paused before the 20th entry: the 19th has scrolled up, the next goes on row 23.
    EXPECT_EQ(list(KeyScript(nineteen).text("x")).kind, ProgramEnd::Kind::script_end);
    expect_deposit_rows(3, 19);
    // The prompt began on row 25, and the 18th and 19th entries each moved it up by one. The 20th
    // entry will overwrite it here.
    EXPECT_EQ(screen_row(23), padded("Type any key to Start/Stop."));
    // The message starts in column 40, so its padding is cut to the 41 columns that remain. The
    // columns before it are blank because the prompt has scrolled away.
    EXPECT_EQ(screen_row(25), std::string(39, ' ') + padded("CONTROL C TO ABORT").substr(0, 41));
    EXPECT_EQ(screen_row_attrs(25), std::string(39, '.') + std::string(18, 'R') + std::string(23, '.'));
    // The place of the next entry is kept while the pause message is written on row 25, so the
    // listing can resume there.
    EXPECT_EQ(screen_state.saved_row, 23);
    EXPECT_EQ(screen_state.saved_col, 1);

    // The second key erases the message and the listing goes on to its end.
    EXPECT_EQ(list(KeyScript(nineteen).text("x").text("y")).kind, ProgramEnd::Kind::script_end);
    expect_deposit_rows(9, 25);
    EXPECT_EQ(screen_row(25), padded("End of Report, Type Any Key to Return To Menu."));
    EXPECT_EQ(screen_row_attrs(25), std::string(80, '.'));
}

TEST_F(ReportScreenTest, CtrlCLeavesTheListingWithoutAnEndMessage) {
    // Ctrl-C is tried both as the key that interrupts the listing and as the key pressed during a
    // pause; the screen must end the same.
    for (const KeyScript& keys : {KeyScript().idle().idle().ctrl('c'), KeyScript().idle().idle().text(" ").ctrl('c')}) {
        ProgramEnd end = list(keys);
        EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);   // no key is waited for
        EXPECT_EQ(screen_row(7), row_line({"DEC 22", "GROCER", "101", "", "45.50", "", "1629.50"}));
        EXPECT_EQ(screen_row(8), BOTTOM);
        EXPECT_EQ(screen_row(9), BLANK);
        // Only two entries are listed, so nothing has scrolled and the prompt is still on row 25:
        // its 27 characters and 12 blanks lead up to column 40.
        EXPECT_EQ(screen_row(25), padded("Type any key to Start/Stop." + std::string(12, ' ') + "CONTROL C TO ABORT"));
    }
}

TEST_F(ReportScreenTest, AMissingCurrentFileIsNamedWithoutItsBlanks) {
    rep.settings.account_file = "NO PE";
    EXPECT_EQ(list().kind, ProgramEnd::Kind::script_end);
    for (int r = 1; r <= 22; ++r) EXPECT_EQ(screen_row(r), BLANK) << r;
    EXPECT_EQ(screen_row(23), padded("THERE IS NO FILE CALLED NOPE.CUR!!!"));
    EXPECT_EQ(screen_row(24), BLANK);
    EXPECT_EQ(screen_row(25), padded("TYPE ANY KEY TO CONTINUE."));
    // After the key the run is over: no bottom line, no end of report.
    EXPECT_EQ(list(KeyScript().text("k")).kind, ProgramEnd::Kind::normal);
}

TEST_F(ReportScreenTest, AShortHeaderIsReported) {
    // A current file too short for its header ends the run after the message.
    put_file(drive, "HOUSE.CUR", std::vector<uint8_t>(18, 0));
    EXPECT_EQ(list().kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(23), padded("CANNOT READ CURRENT DATA FILE!!"));
    EXPECT_EQ(list(KeyScript().text("k")).kind, ProgramEnd::Kind::normal);

    // A year file too short for its header is skipped after the message; the current
    // file's entries of the year follow from 0 on a screen as it was before.
    put_house_account(drive);
    put_file(drive, "HOUSE.986", std::vector<uint8_t>(8, 1));
    rep.settings.selection = Selection::all;
    EXPECT_EQ(list().kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(23), padded("CANNOT READ RECONCILED DATA FILE!!"));
    // "k" answers the message, and the two idles cover the two entries of 1986 in the current
    // file.
    EXPECT_EQ(list(KeyScript().text("k").idle().idle()).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(1), TOP);
    EXPECT_EQ(screen_row(2), "│" + std::string(23, ' ') + "HOUSE - 1986 ENTRIES - 12/31/86 " + std::string(23, ' ') + "│");
    // The same deposit shows 1675.00 in the current listing; here the balance starts from 0.
    EXPECT_EQ(screen_row(6), row_line({"DEC 20", "DEPOSIT", "", "", "", "200.00", "200.00"}));
    EXPECT_EQ(screen_row(7), row_line({"DEC 22", "GROCER", "101", "", "45.50", "", "154.50"}));
    EXPECT_EQ(screen_row(8), BOTTOM);
    EXPECT_EQ(screen_row(25), padded("End of Report, Type Any Key to Return To Menu."));
}

TEST_F(ReportScreenTest, ANegativeCountListsNothingWithoutAMessage) {
    std::vector<uint8_t> bytes = *file_bytes(drive, "HOUSE.CUR");
    // Bytes 1 and 2 hold the entry count, and 0xFFFF read as a signed 16-bit number is -1.
    bytes[1] = 0xFF;
    bytes[2] = 0xFF;
    put_file(drive, "HOUSE.CUR", bytes);
    EXPECT_EQ(list().kind, ProgramEnd::Kind::script_end);
    expect_header();
    EXPECT_EQ(screen_row(6), BOTTOM);
    EXPECT_EQ(screen_row(23), BLANK);
    EXPECT_EQ(screen_row(25), padded("End of Report, Type Any Key to Return To Menu."));
}

TEST_F(ReportScreenTest, AnIllegalDriveIsRefused) {
    // Q is the first letter past the last drive allowed, P. The refused letter must not become the
    // default drive either.
    rep.settings.account_file = "Q:HOUSE";
    EXPECT_EQ(list().kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(23), padded("THERE IS NO DRIVE Q: - DRIVES ARE A: TO P:!!!"));
    EXPECT_EQ(rep.settings.default_drive, 'C');
}

TEST_F(ReportScreenTest, TheCategoryPromptListsEveryNumber) {
    rep.settings.selection = Selection::category;
    EXPECT_EQ(list().kind, ProgramEnd::Kind::script_end);
    // Number k stands on row k + 3 in the left column and k - 13 in the right, so 1 and 17 share
    // row 4, and 15 and 31 share row 18.
    EXPECT_EQ(screen_row(4), list_row(" 1 -                 FOOD", "17 - NOT USED"));
    EXPECT_EQ(screen_row(5), list_row(" 2 -                 RENT", "18 - NOT USED"));
    EXPECT_EQ(screen_row(6), list_row(" 3 - NOT USED", "19 - NOT USED"));
    EXPECT_EQ(screen_row(18), list_row("15 - NOT USED", "31 - NOT USED"));
    EXPECT_EQ(screen_row(19), list_row("16 - NOT USED"));
    EXPECT_EQ(screen_row(22), list_row("Which category would you like? (^C to Abort)"));
    EXPECT_EQ(screen_state.row, 22);
    // The prompt fills columns 9 to 52, and the cursor waits after one blank.
    EXPECT_EQ(screen_state.col, 54);

    // With every slot used, the right column names 17 to 31 and 32 never shows.
    CategoryTable& t = rep.settings.categories;
    // Slots count from 0, so a count of 32 ends at number 31.
    for (int k = 1; k < 32; ++k) set_category_name(t, k, "NAME" + std::to_string(k));
    t.category_count = 32;
    EXPECT_EQ(list().kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(4), list_row(" 1 -                NAME1", "17 - NAME17"));
    EXPECT_EQ(screen_row(18), list_row("15 -               NAME15", "31 - NAME31"));
    // The row is compared to its full width, so a 32 in the right column would fail here.
    EXPECT_EQ(screen_row(19), list_row("16 -               NAME16"));
}

TEST_F(ReportScreenTest, CtrlCAtTheCategoryPromptListsNothing) {
    rep.settings.selection = Selection::category;
    // A digit is typed first, so that Ctrl-C has to drop a half-entered answer, and the prompt
    // must be erased as well.
    EXPECT_EQ(list(KeyScript().text("1").ctrl('c')).kind, ProgramEnd::Kind::normal);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(screen_row(r), BLANK) << r;
}

}  // namespace
