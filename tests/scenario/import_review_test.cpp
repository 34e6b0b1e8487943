// The import review screen in-process with scripted keys: the rows each action draws,
// Space's round with the counts following it, the candidates' box, a new entry's
// description, check number and category, scrolling a long download, and the exits.
#include "account_fixture.h"
#include "headless.h"
#include "import_review_screen.h"
#include "statement_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Padding to the full 80 columns makes each comparison cover the whole row, so leftovers from an
// earlier drawing to the right of the text fail the test too.
std::string row_text(const std::string& s) { return padded(s, 80); }

// A line of the review's box: date, check number, description, amount, action.
std::string review_row(const std::string& date, const std::string& check, const std::string& description,
                       const std::string& amount, const std::string& action) {
    // The cells are 8, 6, 25, 10 and 25 columns wide, which with the six borders makes 80. The
    // date is not padded, so it must be passed as exactly six characters ("MAR  4"). The check
    // number is set against the right border, so callers pass "101 " with its trailing space to
    // get the gap the screen leaves there.
    return "│ " + date + " │" + right(check, 6) + "│ " + padded(description, 23) + " │" + right(amount, 9) + " │ " +
           padded(action, 24) + "│";
}

// The runs of 8, 6, 25, 10 and 25 dashes have to agree with the cell widths in review_row.
const std::string BOX_TOP = "┌────────┬──────┬─────────────────────────┬──────────┬─────────────────────────┐";
const std::string BOX_TITLES = "│ DATE   │  C#  │  DESCRIPTION            │ AMOUNT   │ ACTION                  │";
const std::string BOX_RULE = "├────────┼──────┼─────────────────────────┼──────────┼─────────────────────────┤";
const std::string BOX_BOTTOM = "└────────┴──────┴─────────────────────────┴──────────┴─────────────────────────┘";
const std::string EMPTY_ROW = "│        │      │                         │          │                         │";
// Row 25: the title in 18 columns, then the keys.
std::string key_bar(const std::string& keys) { return row_text(padded("IMPORT HOME", 18) + keys); }
// Key names and their words run together because the screen tells them apart by reverse video, not
// by a space.
const std::string KEY_BAR = key_bar("  SPACEACTION  ENTERCHOOSE  F1CATEGORY  F4APPLY  ESCDROP");

// The cells of a row from a column on, as UTF-8.
std::string cells(int row, int col, int count) {
    // Columns count from 1. The cut is made on the code page 437 bytes, one per cell, and
    // converted afterwards; cutting the UTF-8 text would split the box characters, which take
    // three bytes each.
    return cp437_text(screen_row_bytes(row).substr(static_cast<size_t>(col - 1), static_cast<size_t>(count)));
}

// The window is rows 5 to 19, fifteen lines; the scrolling cases and their "first + 14" rest on
// that.
constexpr int FIRST_LINE_ROW = 5;   // the list window's first row
// The borders before the action cell end at column 54 (1 + 8 + 1 + 6 + 1 + 25 + 1 + 10 + 1), then
// comes one space, so the action's text starts at 56.
constexpr int ACTION_COL = 56;

// The year is fixed at 1986, the year of the fixture's entries. A check of 0 stands for a line
// without a check number.
BankLine bank_line(int month, int day, Amount amount, const std::string& id, const std::string& name, int check = 0) {
    BankLine l;
    l.date = day_of(1986, month, day);
    l.amount = amount;
    l.id = id;
    l.name = name;
    l.check_number = check;
    return l;
}

// HOME, checking: two withdrawals of 25.00 two days apart (slots 1 and 2) and check
// 101 of 80.00 (slot 3); category 1 is FOOD. The download: a 25.00 either withdrawal
// could be, check 101, a line imported before, an id imported before with another
// amount, a deposit and a check nothing matches.
struct ReviewScreen : ::testing::Test {
    TempDrive drive;
    LedrikState s;
    // The lines stay in this order on the screen, not in date order: index 0 is on row 5 and index
    // 5 on row 10. Tests address them by these positions, so a new line belongs at the end.
    std::vector<BankLine> bank = {
        bank_line(3, 4, -2500, "A", "Shop"),        bank_line(3, 20, -8000, "B", "Check 101", 101),
        bank_line(3, 6, -700, "C", "Seen"),         bank_line(3, 7, -900, "D", "Again"),
        bank_line(3, 8, 12000, "E", "Payroll"),     bank_line(3, 9, -4500, "F", "Check 102", 102),
    };
    FitFile fit;
    std::vector<ReviewLine> lines;
    // The heading shows only the last part of the path, MARCH.OFX.
    ReviewHeading heading{"/home/user/Downloads/MARCH.OFX", BankFormat::ofx, "****6789"};
    ReviewExit exit = ReviewExit::drop;
    // Tells a screen that returned from one whose script ran out. The exit member is not reset
    // between runs, so it means something only when this is true.
    bool returned = false;

    void SetUp() override {
        ASSERT_TRUE(open_test_account(s, "HOME", ACCOUNT_CHECKING, 100000));
        // Entries take slots in the order typed, starting at 1; the tests name GROCER as slot 1
        // and MARKET as slot 2.
        type_entry(s, make_entry(date_of(1986, 3, 1), FLAG_DEBIT_PLAIN, 0, "GROCER", -2500));
        type_entry(s, make_entry(date_of(1986, 3, 2), FLAG_DEBIT_PLAIN, 0, "MARKET", -2500));
        type_entry(s, make_entry(date_of(1986, 3, 5), FLAG_DEBIT_ITEM, 101, "RENT", -8000));
        set_category_name(s.category_table, 1, "FOOD");
        // The count is one past the last category in use: with 2, category 1 can be chosen and 2
        // is refused.
        s.category_table.category_count = 2;
        // Id C has the same date and amount as its bank line, which is what makes that line a
        // SKIP.
        fit.lines.push_back({FitRecord{day_of(1986, 3, 6), -700, "C"}, {}});
        // Id D has the bank line's amount of -9.00 but is dated February 7 instead of March 7.
        // That difference is enough to make the line REUSED, and the detail row quotes this
        // earlier date and amount.
        fit.lines.push_back({FitRecord{day_of(1986, 2, 7), -900, "D"}, {}});
    }
    std::vector<MatchEntry> register_entries() {
        std::vector<MatchEntry> entries;
        // Slots run from 1 to next_slot - 1; slot 0 holds no entry and is left out.
        for (int slot = 1; slot < s.reg.next_slot; ++slot) entries.push_back({slot, entry_at(s, slot), false});
        return entries;
    }
    // The screen over the download with the keys; the script running out leaves it
    // where it is.
    ProgramEnd run(const KeyScript& keys) {
        // The review is built anew from the bank lines, the register and the earlier ids, so
        // actions and edits of one run do not reach the next and a test can loop over many
        // scripts. Changes a test makes to bank, heading or the register do carry over.
        lines = review_lines(bank, register_entries(), fit, ACCOUNT_CHECKING);
        returned = false;
        return run_headless(
            [&] {
                // Control gets past this call only when the screen itself ends by F4 or ESC; a
                // script that runs out leaves it here, with the last picture still there to be
                // read.
                exit = run_import_review(s, s.reg.next_slot, lines, heading);
                returned = true;
            },
            keys);
    }
    // The script is taken by value and added to, so a script passed in by name stays as it was for
    // the next case. The same goes for downs and ups.
    static KeyScript spaces(int count, KeyScript k = {}) {
        for (int i = 0; i < count; ++i) k.text(" ");
        return k;
    }
    static KeyScript downs(int count, KeyScript k = {}) {
        for (int i = 0; i < count; ++i) k.key(TermKey::down);
        return k;
    }
    static KeyScript ups(int count, KeyScript k = {}) {
        for (int i = 0; i < count; ++i) k.key(TermKey::up);
        return k;
    }
};

TEST_F(ReviewScreen, EachActionDrawsItsRow) {
    // An empty script stops at the first wait for a key, which leaves the opening picture.
    run({});
    ASSERT_FALSE(returned);
    struct Case {
        const char* name;
        int row;
        std::string text;
    };
    // The counts on row 21 add up to the six lines of the download: B matches, E and F are new, C
    // is skipped, A is ambiguous and D is reused.
    const std::vector<Case> cases = {
        {"heading", 1, row_text("IMPORT REVIEW  MARCH.OFX  OFX  ACCOUNT ****6789")},
        {"top rule", 2, BOX_TOP},
        {"titles", 3, BOX_TITLES},
        {"rule", 4, BOX_RULE},
        {"ambiguous", 5, review_row("MAR  4", "", "SHOP", "-25.00", "AMBIGUOUS")},
        {"match with the entry", 6, review_row("MAR 20", "101 ", "CHECK 101", "-80.00", "MATCH MAR  5 RENT")},
        {"skip", 7, review_row("MAR  6", "", "SEEN", "-7.00", "SKIP")},
        {"reused", 8, review_row("MAR  7", "", "AGAIN", "-9.00", "REUSED")},
        {"new deposit", 9, review_row("MAR  8", "", "PAYROLL", "120.00", "NEW")},
        {"new check", 10, review_row("MAR  9", "102 ", "CHECK 102", "-45.00", "NEW")},
        {"no line", 11, EMPTY_ROW},
        {"window's last row", 19, EMPTY_ROW},
        {"bottom rule", 20, BOX_BOTTOM},
        {"counts", 21, row_text(" 1 MATCH  2 NEW  1 SKIP  1 AMBIGUOUS  1 REUSED")},
        {"detail of the first line", 22, row_text(" MAR  4 1986  2 ENTRIES COULD BE IT - ENTER CHOOSES ONE")},
        {"key bar", 25, KEY_BAR},
    };
    // The case's name is printed on failure, since the row's text alone does not say which part of
    // the screen broke.
    for (const Case& c : cases) EXPECT_EQ(screen_row(c.row), c.text) << c.name;
    // The key bar's words in reverse video, as the register's.
    EXPECT_EQ(screen_row_attrs(25).substr(18, 26), ".......RRRRRR.......RRRRRR");
    EXPECT_EQ(screen_state.row, FIRST_LINE_ROW);
    EXPECT_EQ(screen_state.col, ACTION_COL);
}

TEST_F(ReviewScreen, TheDetailFollowsTheCursor) {
    struct Case {
        int downs;
        std::string detail;
    };
    const std::vector<Case> cases = {
        {1, " MAR 20 1986  MATCHES MAR  5 1986  RENT  #101"},
        {2, " MAR  6 1986  IMPORTED BEFORE"},
        {3, " MAR  7 1986  ITS ID WAS IMPORTED BEFORE WITH FEB  7 1986 -9.00"},
        {4, " MAR  8 1986  ADDED AS DEPOSIT"},
        {5, " MAR  9 1986  ADDED AS CHECK"},
    };
    // Each case starts again from the first line, so the number of Downs is also the index of the
    // line whose detail is expected.
    for (const Case& c : cases) {
        run(downs(c.downs));
        EXPECT_EQ(screen_row(22), row_text(c.detail)) << c.downs;
        EXPECT_EQ(screen_state.row, FIRST_LINE_ROW + c.downs);
    }
}

TEST_F(ReviewScreen, SpaceTurnsTheActionAndTheCounts) {
    // The first line matched to MARKET by its candidates' box, then Space after Space.
    KeyScript chosen;
    // Enter opens the box on GROCER, Down moves to MARKET and Enter takes it. The line then has an
    // entry of its own, which brings MATCH into its round.
    chosen.enter().key(TermKey::down).enter();
    struct Case {
        int spaces;
        std::string action;
        std::string counts;
    };
    // Each Space moves one line from one count to another and the sum stays 6. From the opening 1,
    // 2, 1, 1, 1 the choice gives 2 MATCH and 0 AMBIGUOUS, the first Space 1 MATCH and 3 NEW, the
    // second 2 NEW and 2 SKIP.
    const std::vector<Case> cases = {
        {0, "MATCH MAR  2 MARKET", " 2 MATCH  2 NEW  1 SKIP  0 AMBIGUOUS  1 REUSED"},
        {1, "NEW", " 1 MATCH  3 NEW  1 SKIP  0 AMBIGUOUS  1 REUSED"},
        {2, "SKIP", " 1 MATCH  2 NEW  2 SKIP  0 AMBIGUOUS  1 REUSED"},
        {3, "AMBIGUOUS", " 1 MATCH  2 NEW  1 SKIP  1 AMBIGUOUS  1 REUSED"},
    };
    for (const Case& c : cases) {
        run(spaces(c.spaces, chosen));
        EXPECT_EQ(screen_row(FIRST_LINE_ROW), review_row("MAR  4", "", "SHOP", "-25.00", c.action)) << c.spaces;
        EXPECT_EQ(screen_row(21), row_text(c.counts)) << c.spaces;
    }
    // A REUSED line goes round NEW and SKIP back to REUSED, never to MATCH.
    KeyScript reused = downs(3);
    // Three Spaces end where they began, which would also hold if Space did nothing; the run with
    // a single Space below shows that the line does move.
    run(spaces(3, reused));
    EXPECT_EQ(screen_row(8), review_row("MAR  7", "", "AGAIN", "-9.00", "REUSED"));
    run(spaces(1, downs(3)));
    EXPECT_EQ(screen_row(8), review_row("MAR  7", "", "AGAIN", "-9.00", "NEW"));
}

TEST_F(ReviewScreen, EnterOffersTheCandidatesAndTakesOne) {
    KeyScript keys;
    keys.enter().key(TermKey::down);
    run(keys);
    // The box over the window, from the row under the first line.
    EXPECT_EQ(screen_row(FIRST_LINE_ROW), review_row("MAR  4", "", "SHOP", "-25.00", "AMBIGUOUS"));
    // The box covers columns 10 to 71: cells of 8, 6, 25, 10 and 7 columns and six borders make
    // 62. The last cell is the place for TAKEN.
    EXPECT_EQ(cells(6, 10, 62), "┌────────┬──────┬─────────────────────────┬──────────┬───────┐");
    EXPECT_EQ(cells(7, 10, 62), "│ MAR  1 │      │ GROCER                  │   -25.00 │       │");
    EXPECT_EQ(cells(8, 10, 62), "│ MAR  2 │      │ MARKET                  │   -25.00 │       │");
    EXPECT_EQ(cells(9, 10, 62), "└────────┴──────┴─────────────────────────┴──────────┴───────┘");
    EXPECT_EQ(screen_row(25), key_bar("  ENTERTAKE  ESCBACK"));
    // The box's top rule is on row 6, so the second candidate is on row 8; its date starts at
    // column 12, after the border and a space.
    EXPECT_EQ(screen_state.row, 8);
    EXPECT_EQ(screen_state.col, 12);

    // ESC leaves the line undecided; Enter takes the entry under the cursor.
    run(KeyScript(keys).esc());
    EXPECT_EQ(screen_row(FIRST_LINE_ROW), review_row("MAR  4", "", "SHOP", "-25.00", "AMBIGUOUS"));
    // Row 7 lay under the box, so this shows that closing it draws the list again.
    EXPECT_EQ(screen_row(7), review_row("MAR  6", "", "SEEN", "-7.00", "SKIP"));
    EXPECT_EQ(screen_row(25), KEY_BAR);
    run(KeyScript(keys).enter());
    EXPECT_EQ(screen_row(FIRST_LINE_ROW), review_row("MAR  4", "", "SHOP", "-25.00", "MATCH MAR  2 MARKET"));
    EXPECT_EQ(lines[0].slot, 2);
}

TEST_F(ReviewScreen, TheCandidatesBoxScrolls) {
    // Twelve more withdrawals of 25.00 on March 1: the first line has fourteen
    // candidates, by date then slot, GROCER first and MARKET of March 2 last. The box
    // shows ten; on the last the window shows the fifth to the fourteenth.
    for (int k = 1; k <= 12; ++k)
        type_entry(s, make_entry(date_of(1986, 3, 1), FLAG_DEBIT_PLAIN, 0, "SHOP " + std::to_string(k), -2500));
    // Enter opens the box on the first candidate and thirteen Downs reach the fourteenth.
    KeyScript keys = downs(13, KeyScript().enter());
    run(keys);
    // SHOP 1 is the second candidate, after GROCER, so the fifth is SHOP 4. Ten rows from row 7
    // put the fourteenth, MARKET, on row 16.
    EXPECT_EQ(cells(7, 10, 62), "│ MAR  1 │      │ SHOP 4                  │   -25.00 │       │");
    EXPECT_EQ(cells(16, 10, 62), "│ MAR  2 │      │ MARKET                  │   -25.00 │       │");
    EXPECT_EQ(cells(17, 10, 62), "└────────┴──────┴─────────────────────────┴──────────┴───────┘");
    EXPECT_EQ(screen_state.row, 16);
    run(keys.enter());
    EXPECT_EQ(screen_row(FIRST_LINE_ROW), review_row("MAR  4", "", "SHOP", "-25.00", "MATCH MAR  2 MARKET"));
}

TEST_F(ReviewScreen, AnEntryAnotherLineTookRingsTheBell) {
    // A second 25.00 line: each line could be either withdrawal.
    bank.push_back(bank_line(3, 5, -2500, "G", "Shop"));
    KeyScript keys;
    // The first Enter opens the box and the second takes the entry under the cursor, which starts
    // on the first candidate.
    keys.enter().enter();        // the first line takes GROCER
    // The added line has index 6, so six Downs from the first line reach it.
    keys = downs(6, keys);
    keys.enter();                // the last line's box: GROCER is taken
    run(keys);
    // The box stands at the same rows although its line is on row 11, so GROCER is again on row 7.
    EXPECT_EQ(cells(7, 10, 62), "│ MAR  1 │      │ GROCER                  │   -25.00 │ TAKEN │");
    // Each run replays its script from the start, so the bells up to the open box are counted
    // first and the refused Enter must add exactly one.
    const int bells = screen_state.bell_count;
    run(KeyScript(keys).enter());
    EXPECT_EQ(screen_state.bell_count, bells + 1);
    EXPECT_EQ(lines[6].action, ReviewAction::ambiguous);
    // The refusal leaves the box open: the same script goes on with Down and Enter and takes
    // MARKET, while the first line keeps GROCER.
    run(KeyScript(keys).key(TermKey::down).enter());
    EXPECT_EQ(lines[6].action, ReviewAction::match);
    EXPECT_EQ(lines[6].slot, 2);
    EXPECT_EQ(lines[0].slot, 1);
}

TEST_F(ReviewScreen, EnterChangesANewEntrysFields) {
    struct Case {
        const char* name;
        KeyScript keys;
        std::string description;
        int check;
        std::string row;
    };
    // Index 4 is the deposit, where one Enter ends the editing; index 5 is the check, where Enter
    // in the description goes on to the number.
    KeyScript to_deposit = downs(4);
    KeyScript to_check = downs(5);
    // Byte 8 is backspace. Seven of them clear PAYROLL, as typing starts behind the old text.
    auto erase = [](int count, KeyScript k) {
        for (int i = 0; i < count; ++i) k.byte(8);
        return k;
    };
    // Typed letters are stored in capitals. ESC undoes the whole edit and not just the current
    // field: in the last case the A already entered in the description goes as well as the 7.
    const std::vector<Case> cases = {
        {"a description typed over the bank's", erase(7, KeyScript(to_deposit).enter()).text("salary").enter(),
         "SALARY", 0, review_row("MAR  8", "", "SALARY", "120.00", "NEW")},
        {"typed behind it", KeyScript(to_deposit).enter().text(" MAR").enter(), "PAYROLL MAR", 0,
         review_row("MAR  8", "", "PAYROLL MAR", "120.00", "NEW")},
        {"ESC gives the old one back", KeyScript(to_deposit).enter().text("X").esc(), "PAYROLL", 0,
         review_row("MAR  8", "", "PAYROLL", "120.00", "NEW")},
        {"a check's number after its description", KeyScript(to_check).enter().enter().text("103").enter(),
         "CHECK 102", 103, review_row("MAR  9", "103 ", "CHECK 102", "-45.00", "NEW")},
        {"no number typed keeps it", KeyScript(to_check).enter().enter().enter(), "CHECK 102", 102,
         review_row("MAR  9", "102 ", "CHECK 102", "-45.00", "NEW")},
        {"ESC in the number gives both back", KeyScript(to_check).enter().text("A").enter().text("7").esc(),
         "CHECK 102", 102, review_row("MAR  9", "102 ", "CHECK 102", "-45.00", "NEW")},
    };
    for (const Case& c : cases) {
        run(c.keys);
        // Only the check cases expect a number other than 0, so the expected number also picks the
        // line, index 5 or 4. A check case expecting 0 would look at the deposit by mistake.
        const int index = c.check != 0 ? 5 : 4;
        EXPECT_EQ(entry_description(lines[index].entry.record), c.description) << c.name;
        EXPECT_EQ(lines[index].entry.record.check_number, c.check) << c.name;
        EXPECT_EQ(screen_row(FIRST_LINE_ROW + index), c.row) << c.name;
        EXPECT_EQ(screen_row(25), KEY_BAR) << c.name;
    }
}

TEST_F(ReviewScreen, WhileTypingTheDescriptionTheCursorFollowsIt) {
    run(KeyScript(downs(4)).enter().text("AB"));
    EXPECT_EQ(screen_row(9), review_row("MAR  8", "", "PAYROLLAB", "120.00", "NEW"));
    EXPECT_EQ(screen_state.row, 9);
    // The description's text starts at column 19 and PAYROLLAB has nine characters, so the cursor
    // waits at column 28.
    EXPECT_EQ(screen_state.col, 19 + 9);
    EXPECT_EQ(screen_row(25), key_bar("  ENTERTAKE  F1CATEGORY  ESCBACK"));
}

TEST_F(ReviewScreen, F1GivesANewEntryACategory) {
    KeyScript to_deposit = downs(4);
    run(KeyScript(to_deposit).f(1));
    EXPECT_EQ(cells(6, 4, 9), " 1 - FOOD");
    EXPECT_EQ(cells(7, 4, 13), " 2 - NOT USED");
    // Category 12 stands beside category 1 on row 6, so a column of the list holds eleven.
    EXPECT_EQ(cells(6, 30, 13), "12 - NOT USED");
    EXPECT_EQ(screen_row(25), row_text("CATEGORY NUMBER (0 FOR NONE):"));

    struct Case {
        const char* name;
        KeyScript keys;
        int category;
        std::string action;
        int bells;
    };
    // The number 2 equals category_count and is refused with one bell, after which the prompt
    // takes the 1. When F1 is pressed inside the description, typing goes on afterwards, so that
    // case needs one more Enter to finish.
    const std::vector<Case> cases = {
        {"a number in use", KeyScript(to_deposit).f(1).text("1").enter(), 1, "NEW  1 FOOD", 0},
        {"one past them is asked again", KeyScript(to_deposit).f(1).text("2").enter().text("1").enter(), 1,
         "NEW  1 FOOD", 1},
        {"ESC keeps none", KeyScript(to_deposit).f(1).text("1").esc(), 0, "NEW", 0},
        {"0 takes it away", KeyScript(to_deposit).f(1).text("1").enter().f(1).text("0").enter(), 0, "NEW", 0},
        {"from inside the description", KeyScript(to_deposit).enter().f(1).text("1").enter().text("S").enter(), 1,
         "NEW  1 FOOD", 0},
        {"not on a SKIP line", KeyScript(downs(2)).f(1), 0, "NEW", 1},
    };
    for (const Case& c : cases) {
        run(c.keys);
        // The deposit is looked at in each case, also in the one on the SKIP line, where it shows
        // that the refused F1 gave no category to another line.
        EXPECT_EQ(entry_category(lines[4].entry.record), c.category) << c.name;
        EXPECT_EQ(cells(9, 56, 24), padded(c.action, 24)) << c.name;
        EXPECT_EQ(screen_state.bell_count, c.bells) << c.name;
        EXPECT_EQ(screen_row(25), KEY_BAR) << c.name;
    }
}

TEST_F(ReviewScreen, KeysWithNothingToDoRingTheBell) {
    struct Case {
        const char* name;
        KeyScript keys;
    };
    // Each script must ring exactly once. Six Downs are five moves, from the first line to the
    // sixth, and one that finds no line below.
    const std::vector<Case> cases = {
        {"Enter on SKIP", KeyScript(downs(2)).enter()},
        {"Enter on REUSED", KeyScript(downs(3)).enter()},
        {"Up on the first line", KeyScript().key(TermKey::up)},
        {"Down past the last", downs(6)},
        {"F5", KeyScript().f(5)},
        {"Ctrl-C", KeyScript().ctrl('C')},
        {"a letter", KeyScript().text("x")},
    };
    for (const Case& c : cases) {
        run(c.keys);
        // None of these keys may leave the screen, Ctrl-C included.
        EXPECT_FALSE(returned) << c.name;
        EXPECT_EQ(screen_state.bell_count, 1) << c.name;
        EXPECT_EQ(screen_row(25), KEY_BAR) << c.name;
    }
}

TEST_F(ReviewScreen, F4AppliesAndEscDrops) {
    // The first line is ambiguous with no entry chosen, so a single Space turns it straight to
    // NEW, with no stop at MATCH.
    run(KeyScript().text(" ").f(4));
    ASSERT_TRUE(returned);
    EXPECT_EQ(exit, ReviewExit::apply);
    EXPECT_EQ(lines[0].action, ReviewAction::new_entry);
    EXPECT_EQ(s.commands_off, 0);
    run(KeyScript().esc());
    ASSERT_TRUE(returned);
    EXPECT_EQ(exit, ReviewExit::drop);
    // The register is as it was either way.
    EXPECT_EQ(s.reg.next_slot, 4);
    EXPECT_EQ(entry_at(s, 1).flags & FLAG_CLEARED, 0);
}

TEST_F(ReviewScreen, ALongDownloadScrolls) {
    bank.clear();
    // The register has no entries in April, so the twenty lines are all NEW; line k is dated April
    // k with an amount of k.00, which lets a row be told from its number.
    for (int k = 1; k <= 20; ++k) bank.push_back(bank_line(4, k, 100 * k, "L" + std::to_string(k), "LINE " + std::to_string(k)));
    auto line_row = [](int k) {
        return review_row("APR " + right(std::to_string(k), 2), "", "LINE " + std::to_string(k), std::to_string(k) + ".00",
                          "NEW");
    };
    struct Case {
        const char* name;
        KeyScript keys;
        int first;    // the line on the window's first row
        int cursor;   // the cursor's line
    };
    const std::vector<Case> cases = {
        {"down to the window's last row", downs(14), 1, 15},
        {"one more scrolls a line", downs(15), 2, 16},
        {"up past the window's first row scrolls back", ups(15, downs(15)), 1, 1},
        {"a page down", KeyScript().key(TermKey::page_down), 6, 16},
        {"a page down from the last page's row", KeyScript().key(TermKey::page_down).key(TermKey::page_down), 6, 20},
        {"a page up", KeyScript().key(TermKey::page_down).key(TermKey::page_up), 1, 1},
        {"home", KeyScript().key(TermKey::page_down).key(TermKey::home), 1, 1},
    };
    for (const Case& c : cases) {
        run(c.keys);
        const int cursor = c.cursor;
        EXPECT_EQ(screen_row(FIRST_LINE_ROW), line_row(c.first)) << c.name;
        EXPECT_EQ(screen_row(19), line_row(c.first + 14)) << c.name;
        EXPECT_EQ(screen_state.row, FIRST_LINE_ROW + cursor - c.first) << c.name;
        // The first fourteen columns of the detail row are the date, enough to tell which line the
        // cursor is on.
        EXPECT_EQ(cells(22, 1, 14), " APR " + right(std::to_string(cursor), 2) + " 1986  ") << c.name;
    }
}

TEST_F(ReviewScreen, NothingToImport) {
    bank.clear();
    // Space has no line to turn and rings the bell once.
    run(KeyScript().text(" "));
    EXPECT_EQ(screen_row(4), BOX_RULE);
    for (int row = 5; row <= 19; ++row) EXPECT_EQ(screen_row(row), EMPTY_ROW) << row;
    EXPECT_EQ(screen_row(20), BOX_BOTTOM);
    EXPECT_EQ(screen_row(21), row_text(" NOTHING TO IMPORT"));
    EXPECT_EQ(screen_row(22), row_text(""));
    EXPECT_EQ(screen_state.bell_count, 1);
    // Enter and F1 ring once each, giving the two bells expected below; F4 is still accepted with
    // nothing to apply and adds none.
    run(KeyScript().enter().f(1).f(4));
    ASSERT_TRUE(returned);
    EXPECT_EQ(exit, ReviewExit::apply);
    EXPECT_EQ(screen_state.bell_count, 2);
}

TEST_F(ReviewScreen, ABanksLongCheckNumberFitsItsColumn) {
    // A new entry holds four digits at most, so a longer number shows once the line is
    // the bank's again (skipped).
    bank = {bank_line(3, 10, -100, "H", "Big", 12345), bank_line(3, 11, -200, "I", "Bigger", 1234567),
            bank_line(3, 12, -300, "J", "Short", 42)};
    // The lines start as NEW, so one Space on each makes it SKIP.
    run(KeyScript().text(" ").key(TermKey::down).text(" ").key(TermKey::down).text(" "));
    EXPECT_EQ(screen_row(5), review_row("MAR 10", "12345", "BIG", "-1.00", "SKIP"));
    // The column has six places. A number of seven digits keeps its last five behind a "<", five
    // digits leave one place free on the left, and shorter ones keep the gap on the right.
    EXPECT_EQ(screen_row(6), review_row("MAR 11", "<34567", "BIGGER", "-2.00", "SKIP"));
    EXPECT_EQ(screen_row(7), review_row("MAR 12", "42 ", "SHORT", "-3.00", "SKIP"));
    run({});
    // As a new entry the five-digit number cannot be held, so the cell is blank, while 42 is shown
    // either way.
    EXPECT_EQ(screen_row(5), review_row("MAR 10", "", "BIG", "-1.00", "NEW"));
    EXPECT_EQ(screen_row(7), review_row("MAR 12", "42 ", "SHORT", "-3.00", "NEW"));
}

TEST_F(ReviewScreen, TheHeadingKeepsToTheRow) {
    struct Case {
        const char* name;
        ReviewHeading heading;
        std::string text;
    };
    // The six bytes after Kont are three characters, and each gives one question mark. In the long
    // name 15 columns stand before it and 23 after it, which leaves 42 of the 80, so the name is
    // cut and the format and account stay whole. Without an account id the word ACCOUNT is left
    // out too.
    const std::vector<Case> cases = {
        {"no account id", {"bank.csv", BankFormat::csv, ""}, "IMPORT REVIEW  bank.csv  CSV"},
        {"a name beyond code page 437", {"dir/Kont\xC3\xB6\xE2\x82\xAC\x01.qif", BankFormat::qif, ""},
         "IMPORT REVIEW  Kont???.qif  QIF"},
        {"a long name is cut", {std::string(100, 'N') + ".ofx", BankFormat::ofx, "****1234"},
         "IMPORT REVIEW  " + std::string(42, 'N') + "  OFX  ACCOUNT ****1234"},
    };
    for (const Case& c : cases) {
        heading = c.heading;
        run({});
        EXPECT_EQ(screen_row(1), row_text(c.text)) << c.name;
    }
}

}  // namespace
