// ledrep from its start in-process: the banner and today's date, a report at once for
// an account on the command line, and the options screen with its key bar, file list
// and keys F1, F2, F5, F7 and F8.
#include "headless.h"
#include "report_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Runs report_main in-process on scripted keys, then checks the 80-column screen, the settings
// left in rep and the way the run ended. The fixture lays out a drive with the accounts HOUSE and
// OTHER, and run() types the date ahead of a test's own keys. When the script runs out while the
// program waits for a key, the run ends as script_end, so the checks see the screen as it stood at
// that wait. The screen state is global and the next run replaces it, so checks belong directly
// after their run.
std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

const std::string HEADING_ROW = padded("        The following Ledrik files are on default disk C");
// The text fills columns 9 to 43 and the rest is blank, so a row 9 equal to this also proves that
// no typed name is left on it.
const std::string PROMPT_ROW = padded("        Please enter the filename you want?");

// GoogleTest builds a new fixture for each test, but several runs within one test share drive and
// rep. The tests count on report_main starting again from CURRENT and the screen device each time.
class ReportOptionsTest : public ::testing::Test {
protected:
    TempDrive drive;
    Ledrep rep;

    // OTHER has no entries and its year file is of 2000, while HOUSE has one of 1986. The file
    // list therefore tells the selections apart: both names under CURRENT, HOUSE alone for 1986,
    // OTHER alone for 2000.
    void SetUp() override {
        put_house_account(drive);
        put_current_file(drive, "OTHER", ACCOUNT_SAVINGS, 0, {});
        put_year_file(drive, "OTHER", 2000, ACCOUNT_SAVINGS, 0, {});
    }
    // ledrep from its start: today's date typed, then the given keys.
    ProgramEnd run(const KeyScript& keys, const std::vector<std::string>& words = {}) {
        KeyScript all = KeyScript().text("12/31/86").enter();
        all.bytes.insert(all.bytes.end(), keys.bytes.begin(), keys.bytes.end());
        return run_headless([&] { report_main(rep, words, {drive.dir.string(), ""}); }, all);
    }
    // The names listed on row 7, the first line of the file list, in name order (the
    // list itself is in directory order).
    static std::vector<std::string> listed() {
        std::string row = screen_row(7);
        std::vector<std::string> names;
        // Names stand in fields of eight cells from column 9 on, nine to a row of 80.
        for (size_t at = 8; at + 8 <= row.size(); at += 8) {
            std::string field = row.substr(at, 8);
            // In a blank field find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
            // field is erased and then skipped.
            field.erase(field.find_last_not_of(' ') + 1);
            if (!field.empty()) names.push_back(field);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ReportOptionsTest, TheBannerAsksForTodaysDate) {
    // No Enter follows the text, so the run stops with the date still being typed, and row 5 shows
    // it in capitals.
    ProgramEnd end = run_headless([&] { report_main(rep, {}, {drive.dir.string(), ""}); }, KeyScript().text("dec 31"));
    EXPECT_EQ(end.kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(1), padded("Ledrep Ver 2.01"));
    EXPECT_EQ(screen_row(2), padded(""));
    EXPECT_EQ(screen_row(5), padded("What is todays date? DEC 31"));
}

TEST_F(ReportOptionsTest, TheKeyBarShowsDeviceSelectionAndYear) {
    EXPECT_EQ(run({}).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(25), padded("      F1RESET F2 CRT            F5EXIT               F7CURRENT"));
    // The runs add up to 80 cells. R covers the labels but not the key names: F1 is at offsets 6
    // and 7, RESET at 8 to 12. The device label is five cells wide, " CRT " with its blanks, so
    // that PRINT fits the same place.
    EXPECT_EQ(screen_row_attrs(25), std::string(8, '.') + std::string(5, 'R') + std::string(3, '.') +
                                        std::string(5, 'R') + std::string(13, '.') + std::string(4, 'R') +
                                        std::string(17, '.') + std::string(7, 'R') + std::string(18, '.'));
    EXPECT_EQ(screen_row(4), HEADING_ROW);
    EXPECT_EQ(listed(), (std::vector<std::string>{"HOUSE", "OTHER"}));
    EXPECT_EQ(screen_row(9), PROMPT_ROW);
    EXPECT_EQ(screen_state.row, 9);
    // Columns count from 1: the prompt ends in column 43, one blank follows, and typing starts in
    // 45.
    EXPECT_EQ(screen_state.col, 45);
}

TEST_F(ReportOptionsTest, F2TogglesTheDeviceAndForgetsTheTypedName) {
    EXPECT_EQ(run(KeyScript().text("AB").f(2)).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(25).substr(16, 5), "PRINT");
    EXPECT_EQ(screen_row_attrs(25).substr(16, 5), "RRRRR");
    EXPECT_EQ(screen_row(9), PROMPT_ROW);
    EXPECT_EQ(screen_state.col, 45);

    // Twice is the screen again, and the report is of the name typed after F2.
    EXPECT_EQ(run(KeyScript().text("AB").f(2).f(2).text("house").enter()).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(2).find("HOUSE - CURRENT ENTRIES - 12/31/86") != std::string::npos, true) << screen_dump();
    EXPECT_EQ(rep.settings.device, OutputDevice::screen);
}

// F3 shows the summary of the drive's accounts; a key brings the options screen back.
TEST_F(ReportOptionsTest, F3ShowsTheDrivesAccounts) {
    EXPECT_EQ(run(KeyScript().text("AB").f(3)).kind, ProgramEnd::Kind::script_end);
    // The message screen ends the table (and its last line end) on row 23.
    EXPECT_EQ(screen_row(20), "ACCOUNT   TYPE              BALANCE   RECONCILED  UNRECONCILED  LAST STATEMENT  ")
        << screen_dump();
    // The accounts come in directory order, which is not fixed, so the two rows are sorted before
    // they are compared.
    std::vector<std::string> rows = {screen_row(21), screen_row(22)};
    std::sort(rows.begin(), rows.end());
    // The four unreconciled entries make up the difference: 1475.00 + 200.00 - 45.50 - 10.00 -
    // 50.00 = 1569.50.
    EXPECT_EQ(rows[0], "HOUSE     CHECKING          1569.50      1475.00             4  NONE            ");
    EXPECT_EQ(rows[1], "OTHER     SAVINGS              0.00         0.00             0  NONE            ");
    EXPECT_EQ(screen_row(25).substr(0, 25), "TYPE ANY KEY TO CONTINUE.") << screen_dump();
    EXPECT_EQ(run(KeyScript().f(3).text(" ")).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(9), PROMPT_ROW) << screen_dump();
}

TEST_F(ReportOptionsTest, F7StepsThroughTheSelections) {
    struct Step {
        // Offset 0 is column 54: F7 at 0, its label from 2, F8 at 14 and the year at 16. Under
        // CURRENT both F8 and the year are blank.
        const char* label_and_year;   // columns 54 to 73
        const char* attrs;
        std::vector<std::string> files;
    };
    const Step steps[] = {
        {"F7  ALL       F81986", "....RRR.........RRRR", {"HOUSE"}},
        {"F7CATEGORY    F81986", "..RRRRRRRR......RRRR", {"HOUSE"}},
        {"F7CURRENT           ", "..RRRRRRR...........", {"HOUSE", "OTHER"}},
    };
    KeyScript keys;
    for (const Step& step : steps) {
        // The script grows by one F7 a round and is played from the start each time, so round two
        // presses F7 twice and must land on CATEGORY.
        keys.f(7);
        EXPECT_EQ(run(keys).kind, ProgramEnd::Kind::script_end);
        EXPECT_EQ(screen_row(25).substr(53, 20), step.label_and_year);
        EXPECT_EQ(screen_row_attrs(25).substr(53, 20), step.attrs);
        EXPECT_EQ(listed(), step.files) << step.label_and_year;
        EXPECT_EQ(screen_row(9), PROMPT_ROW);
    }
}

TEST_F(ReportOptionsTest, F8TakesOnlyYearsFrom1900To2411) {
    // F8 under CURRENT rings and leaves the typed name as it is.
    EXPECT_EQ(run(KeyScript().text("HO").f(8).text("USE").enter()).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_state.bell_count, 1);
    EXPECT_NE(screen_row(2).find("HOUSE - CURRENT ENTRIES"), std::string::npos) << screen_dump();

    // 1899 and 2412 are asked for again; 2000 lists the files of that year.
    KeyScript refused = KeyScript().f(7).f(8).text("1899").enter();
    EXPECT_EQ(run(refused).kind, ProgramEnd::Kind::script_end);
    // The refused year is wiped and the cursor is back on the first cell of the field, offset 69
    // or column 70.
    EXPECT_EQ(screen_row(25).substr(69, 4), "    ");
    EXPECT_EQ(screen_state.row, 25);
    EXPECT_EQ(screen_state.col, 70);
    // Calls such as text() extend the script they are made on, so a copy keeps refused fit for the
    // next run.
    EXPECT_EQ(run(KeyScript(refused).text("2412").enter()).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_state.col, 70);
    EXPECT_EQ(run(KeyScript(refused).text("2412").enter().text("2000").enter()).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(rep.settings.report_year, 2000);
    EXPECT_EQ(screen_row(25).substr(69, 4), "2000");
    EXPECT_EQ(listed(), std::vector<std::string>{"OTHER"});
    // 1900 and 2411 are the two ends of the accepted range, the neighbours of the refused 1899 and
    // 2412; 2027 and 2028 lie inside it.
    EXPECT_EQ(run(KeyScript().f(7).f(8).text("1900").enter()).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(rep.settings.report_year, 1900);
    EXPECT_EQ(run(KeyScript().f(7).f(8).text("2027").enter()).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(rep.settings.report_year, 2027);
    EXPECT_EQ(run(KeyScript().f(7).f(8).text("2028").enter()).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(rep.settings.report_year, 2028);
    EXPECT_EQ(run(KeyScript().f(7).f(8).text("2411").enter()).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(rep.settings.report_year, 2411);
}

TEST_F(ReportOptionsTest, AnAccountOnTheCommandLineIsListedAtOnce) {
    ProgramEnd end = run({}, {"house", "ignored"});
    EXPECT_EQ(end.kind, ProgramEnd::Kind::script_end);
    // padded() counts bytes and the frame character takes several in UTF-8, so the blanks are
    // written out: 21 + 35 + 22 = 78 cells between the two bars.
    EXPECT_EQ(screen_row(2), "│" + std::string(21, ' ') + " HOUSE - CURRENT ENTRIES - 12/31/86" + std::string(22, ' ') + "│");
    EXPECT_EQ(screen_row(25), padded("End of Report, Type Any Key to Return To Menu."));
    KeyScript after;
    // The listing checks for a key at each entry, and HOUSE has four current entries. The four
    // idles use up those checks; with fewer, "k" would pause the listing instead of answering the
    // End of Report line.
    for (int i = 0; i < 4; ++i) after.idle();
    EXPECT_EQ(run(after.text("k"), {"house"}).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(4), HEADING_ROW);
}

TEST_F(ReportOptionsTest, ADriveTypedWithTheNameStaysTheDefault) {
    // Drive B is the directory B inside the test drive's directory.
    fs::create_directories(drive.dir / "B");
    put_current_file(drive, "B/SAVINGS", AccountHeader{}, {});
    // SAVINGS has no entries, so "k" needs no idles before it and goes straight to the End of
    // Report line.
    KeyScript keys = KeyScript().text("b:savings").enter().text("k");
    EXPECT_EQ(run(keys).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(4), padded("        The following Ledrik files are on default disk B"));
    EXPECT_EQ(screen_row(7), padded("        SAVINGS"));
    EXPECT_EQ(rep.settings.default_drive, 'B');

    // F1 changes the default drive back.
    EXPECT_EQ(run(KeyScript(keys).f(1).text("c")).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(4), HEADING_ROW);
}

TEST_F(ReportOptionsTest, F1AsksForTheDriveOnThePromptRow) {
    fs::create_directories(drive.dir / "B");
    EXPECT_EQ(run(KeyScript().text("XY").f(1)).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(9), padded("        Please enter the new default drive?"));
    // The drive letter takes effect without Enter.
    EXPECT_EQ(run(KeyScript().f(1).text("b")).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(4), padded("        The following Ledrik files are on default disk B"));
    // B exists but holds no files, so the list is blank.
    EXPECT_EQ(screen_row(7), padded(""));
}

TEST_F(ReportOptionsTest, AnEmptyNameLooksForDotCur) {
    // The extension is added to the name even when nothing was typed, hence .CUR in the message.
    EXPECT_EQ(run(KeyScript().enter()).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(23), padded("THERE IS NO FILE CALLED .CUR!!!"));
}

TEST_F(ReportOptionsTest, F5EndAndCtrlBEndTheProgram) {
    for (const KeyScript& keys : {KeyScript().f(5), KeyScript().text("AB").key(TermKey::end), KeyScript().ctrl('b')}) {
        ProgramEnd end = run(keys);
        // The kind quit shows that the key itself ended the program; a key that was ignored would
        // leave script_end.
        EXPECT_EQ(end.kind, ProgramEnd::Kind::quit);
        EXPECT_EQ(end.status, 0);
        EXPECT_EQ(screen_row(25), padded(""));
        EXPECT_EQ(screen_row(4), padded(""));
    }
}

}  // namespace
