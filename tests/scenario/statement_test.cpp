// The statement screen through the whole of ledrik in-process: F6 in the new entry's
// empty date, the questions, marking, the figures and the difference, F2, F4 balanced
// or forced, ESC and F6 again; the screen rows and the exact bytes of every file the
// save writes, the statement history among them.
#include "account_files.h"
#include "account_fixture.h"
#include "files/text.h"
#include "headless.h"
#include "statement_rows.h"
#include "startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr Amount OPENING = 100000;   // 1000.00

std::string row_text(const std::string& s) { return padded(s, 80); }
std::string text_of(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A line of the statement's box, padded to the screen's width.
std::string line(const std::string& date, int check, const std::string& description, const std::string& debit,
                 const std::string& credit, char mark = ' ') {
    return row_text(statement_line(date, check, description, debit, credit, mark));
}

const std::string BOX_TOP = row_text("┌────────┬──────┬─────────────────────────┬──────────┬──────────┬───┐");
const std::string BOX_TITLES = row_text("│ DATE   │  C#  │  DESCRIPTION            │ DEBIT    │ CREDIT   │ X │");
const std::string BOX_RULE = row_text("├────────┼──────┼─────────────────────────┼──────────┼──────────┼───┤");
const std::string BOX_BOTTOM = row_text("└────────┴──────┴─────────────────────────┴──────────┴──────────┴───┘");
const std::string EMPTY_LINE = row_text("│        │      │                         │          │          │   │");
const std::string LABELS = row_text(" STATEMENT DATE  ENDING BALANCE    RECONCILED    CREDITS     DEBITS    CLEARED");
const std::string LIST_KEYS = "SPACEMARK  F2FIND  F4SAVE  F6DATE  ESCREGISTER";

// The figures row: the date and its year, the ending balance, and the sum that gives
// the cleared balance with the operators of the account's type.
std::string figures(const std::string& date, const std::string& ending, const std::string& reconciled, char credits_op,
                    const std::string& credits, char debits_op, const std::string& debits, const std::string& cleared) {
    return row_text("  " + date + std::string(9, ' ') + right(ending, 9) + std::string(5, ' ') + right(reconciled, 9) + " " +
                    credits_op + right(credits, 9) + " " + debits_op + right(debits, 9) + " =" + right(cleared, 9));
}

std::string difference_row(const std::string& amount) {
    return row_text(" DIFFERENCE " + right(amount, 9) + (amount == ".00" ? "  BALANCED" : ""));
}

std::string key_bar(const std::string& account, const std::string& year, const std::string& keys) {
    return row_text(padded("STATEMENT " + account, 18) + year + "  " + keys);
}

// HOME, checking, 1000.00 reconciled: three entries of November and a check of
// December. A statement of November 30 ends at 1467.66 once the three are cleared.
std::vector<EntryRecord> home_entries() {
    return {
        make_entry(date_of(1986, 11, 3), FLAG_DEBIT_ITEM, 101, "GROCER", -1234),
        make_entry(date_of(1986, 11, 5), FLAG_CREDIT, 0, "DEPOSIT", 50000),
        make_entry(date_of(1986, 11, 20), FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -2000),
        make_entry(date_of(1986, 12, 2), FLAG_DEBIT_ITEM, 102, "RENT", -30000),
    };
}

struct StatementScenario : ::testing::Test {
    TempDrive drive;
    LedrikState ledrik;
    std::vector<EntryRecord> entries = home_entries();
    bool statement_first = false;

    void SetUp() override {
        put_current_file(drive, "HOME", AccountHeader{1, 4, ACCOUNT_CHECKING, OPENING, OPENING, 0, 0, date_of(1986, 12, 2)},
                         entries);
    }
    // ledrik HOME with the keys; the script running out ends the run where it is.
    ProgramEnd run(const KeyScript& keys) {
        LedrikConfig config;
        config.start_dir = drive.dir.string();
        config.statement_first = statement_first;
        return run_headless([&] { ledrik_main(ledrik, {"HOME"}, config); }, keys);
    }
    // F6, then the statement's date and ending balance typed as given.
    static KeyScript statement(const std::string& date, const std::string& ending) {
        KeyScript k;
        k.f(6).text(date).enter().text(ending).enter();
        return k;
    }
    static KeyScript spaces(KeyScript k, int count) {
        for (int i = 0; i < count; ++i) k.text(" ");
        return k;
    }
    // The drive as SetUp leaves it, for the next case of a table.
    void fresh_drive() {
        for (const std::string& name : file_names(drive)) fs::remove_all(drive.file(name));
        SetUp();
    }
    std::string file_text(const std::string& name) {
        std::optional<std::vector<uint8_t>> bytes = file_bytes(drive, name);
        return bytes ? text_of(*bytes) : "(missing)";
    }
    // The files of HOME after a save that moved the three November entries.
    void expect_november_reconciled() {
        std::vector<EntryRecord> moved(entries.begin(), entries.begin() + 3);
        for (EntryRecord& e : moved) e.flags |= FLAG_CLEARED;
        EXPECT_EQ(file_bytes(drive, "HOME.986"), encode_year_file(ReconciledHeader{1, 3, ACCOUNT_CHECKING, OPENING}, moved));
        EXPECT_EQ(file_bytes(drive, "HOME.CUR"),
                  encode_current_file(AccountHeader{1, 1, ACCOUNT_CHECKING, OPENING, 146766, 1986, 1986, date_of(1986, 12, 2)},
                                      std::vector<EntryRecord>{entries[3]}));
        EXPECT_EQ(file_text("BALANCE.DAT"), "HOME    \r\n 1167.66\r\n");
        EXPECT_EQ(file_bytes(drive, "CATALOG.LST"), (std::vector<uint8_t>{1, 0}));
    }
};

TEST_F(StatementScenario, MarkingTheStatementsEntriesBalancesIt) {
    // Before any mark: the date question's screen, the list of the date offered (the
    // register's last date, so RENT is listed) and the cursor in the date field.
    ASSERT_EQ(run(KeyScript().f(6)).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(7), line("DEC  2", 102, "RENT", "300.00", ""));
    EXPECT_EQ(screen_row(22), figures("DEC  2 1986", "", "1000.00", '+', ".00", '-', ".00", "1000.00"));
    EXPECT_EQ(screen_row(23), row_text(""));
    EXPECT_EQ(screen_row(25), key_bar("HOME", "1986", "ENTERTAKE  ESCBACK"));
    EXPECT_EQ(screen_state.row, 22);
    EXPECT_EQ(screen_state.col, 3);

    ASSERT_EQ(run(spaces(statement("n 30", "1467.66"), 3)).kind, ProgramEnd::Kind::script_end);
    const std::vector<std::string> expected = {
        BOX_TOP,
        BOX_TITLES,
        BOX_RULE,
        line("NOV  3", 101, "GROCER", "12.34", "", 'X'),
        line("NOV  5", 0, "DEPOSIT", "", "500.00", 'X'),
        line("NOV 20", 0, "WITHDRAWAL", "20.00", "", 'X'),
    };
    for (size_t r = 0; r < expected.size(); ++r) EXPECT_EQ(screen_row(static_cast<int>(r) + 1), expected[r]) << "row " << r + 1;
    for (int r = 7; r <= 18; ++r) EXPECT_EQ(screen_row(r), EMPTY_LINE) << "row " << r;
    EXPECT_EQ(screen_row(19), BOX_BOTTOM);
    EXPECT_EQ(screen_row(20), row_text(" 1 ENTRY AFTER THE STATEMENT DATE IS NOT LISTED"));
    EXPECT_EQ(screen_row(21), LABELS);
    EXPECT_EQ(screen_row(22), figures("NOV 30 1986", "1467.66", "1000.00", '+', "500.00", '-', "32.34", "1467.66"));
    EXPECT_EQ(screen_row(23), difference_row(".00"));
    EXPECT_EQ(screen_row(24), row_text(""));
    EXPECT_EQ(screen_row(25), key_bar("HOME", "1986", LIST_KEYS));
    EXPECT_EQ(screen_row_attrs(25), "..................RRRR.......RRRR....RRRR....RRRR....RRRR.....RRRRRRRR.........." );
    // The last Space marked the last entry listed, which keeps the cursor.
    EXPECT_EQ(screen_state.row, 6);
    EXPECT_EQ(screen_state.col, 67);
    EXPECT_EQ(screen_state.bell_count, 0);
    // The register's own marks, counted as browse mode counts them.
    EXPECT_EQ(ledrik.account.cleared_count, 3);
    EXPECT_EQ(ledrik.account.reconciled_balance_shown, 146766);
}

// F4 saves a balanced statement at once; one that does not balance after the warning
// and a second F4, with its difference; a key between the two starts over. Either way
// the marked entries move into the year file and the history gets the statement's line.
TEST_F(StatementScenario, F4SavesWithTheStatementRecorded) {
    struct Case {
        const char* what;
        const char* ending;
        KeyScript save;
        int bells;
        std::string line;
    };
    const Case cases[] = {
        {"balanced", "1467.66", KeyScript().f(4), 0, "1986-11-30,1467.66," + today_iso() + ",F,3,0.00\r\n"},
        {"forced", "1470", KeyScript().f(4).f(4), 1, "1986-11-30,1470.00," + today_iso() + ",X,3,2.34\r\n"},
        {"a key between", "1470", KeyScript().f(4).key(TermKey::up).f(4).f(4), 2,
         "1986-11-30,1470.00," + today_iso() + ",X,3,2.34\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_drive();
        KeyScript keys = spaces(statement("n 30", c.ending), 3);
        keys.bytes.insert(keys.bytes.end(), c.save.bytes.begin(), c.save.bytes.end());
        ASSERT_EQ(run(keys).kind, ProgramEnd::Kind::script_end);
        EXPECT_NE(screen_dump().find("The following LEDRIK files are on default"), std::string::npos) << "back at the chooser";
        EXPECT_EQ(screen_state.bell_count, c.bells);
        EXPECT_EQ(file_text("HOME.STM"), c.line);
        expect_november_reconciled();
    }
}

TEST_F(StatementScenario, F4WithADifferenceWarnsOnRowTwentyFive) {
    KeyScript keys = spaces(statement("n 30", "1470"), 3);
    ASSERT_EQ(run(keys.f(4)).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(25), row_text("NOT BALANCED - DIFFERENCE 2.34 - F4 AGAIN SAVES ANYWAY"));
    EXPECT_EQ(screen_state.bell_count, 1);
    EXPECT_FALSE(file_bytes(drive, "HOME.STM")) << "nothing is saved yet";
    // Any other key gives the key bar back.
    ASSERT_EQ(run(keys.key(TermKey::up)).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(25), key_bar("HOME", "1986", LIST_KEYS));
}

// A card's statement is what is owed: charges add to it, payments take from it, and
// the figures say so.
TEST_F(StatementScenario, ACreditCardsStatementIsWhatIsOwed) {
    fs::remove(drive.file("HOME.CUR"));
    const std::vector<EntryRecord> card = {
        make_entry(date_of(1986, 11, 4), FLAG_DEBIT_ITEM, 0, "SHOP", 4500),
        make_entry(date_of(1986, 11, 10), FLAG_CREDIT, 0, "PAYMENT", -10000),
        make_entry(date_of(1986, 11, 28), FLAG_DEBIT_ITEM, 0, "BOOKS", 2550),
        make_entry(date_of(1986, 12, 3), FLAG_DEBIT_ITEM, 0, "SHOP", 1000),
    };
    put_current_file(drive, "CARD", AccountHeader{1, 4, ACCOUNT_CREDIT_CARD, 20000, 20000, 0, 0, date_of(1986, 12, 3)}, card);
    LedrikConfig config;
    config.start_dir = drive.dir.string();
    KeyScript keys = spaces(statement("n 30", "170.50"), 3);
    ASSERT_EQ(run_headless([&] { ledrik_main(ledrik, {"CARD"}, config); }, keys).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(4), line("NOV  4", 0, "SHOP", "45.00", "", 'X'));
    EXPECT_EQ(screen_row(5), line("NOV 10", 0, "PAYMENT", "", "100.00", 'X'));
    EXPECT_EQ(screen_row(6), line("NOV 28", 0, "BOOKS", "25.50", "", 'X'));
    EXPECT_EQ(screen_row(22), figures("NOV 30 1986", "170.50", "200.00", '-', "100.00", '+', "70.50", "170.50"));
    EXPECT_EQ(screen_row(23), difference_row(".00"));

    ASSERT_EQ(run_headless([&] { ledrik_main(ledrik, {"CARD"}, config); }, keys.f(4)).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(file_text("CARD.STM"), "1986-11-30,170.50," + today_iso() + ",F,3,0.00\r\n");
    std::vector<EntryRecord> moved(card.begin(), card.begin() + 3);
    for (EntryRecord& e : moved) e.flags |= FLAG_CLEARED;
    EXPECT_EQ(file_bytes(drive, "CARD.986"), encode_year_file(ReconciledHeader{1, 3, ACCOUNT_CREDIT_CARD, 20000}, moved));
    EXPECT_EQ(file_bytes(drive, "CARD.CUR"),
              encode_current_file(AccountHeader{1, 1, ACCOUNT_CREDIT_CARD, 20000, 17050, 1986, 1986, date_of(1986, 12, 3)},
                                  std::vector<EntryRecord>{card[3]}));
    EXPECT_EQ(file_text("BALANCE.DAT"), "CARD    \r\n  180.50\r\n");
}

// An entry dated after the statement is not listed, but one marked counts in CLEARED
// (the save moves it too), and F2 names it; the cursor stays where it was.
TEST_F(StatementScenario, AMarkAfterTheStatementDateCountsAndF2NamesIt) {
    KeyScript keys;
    keys.key(TermKey::up).byte(9).byte(9).byte(9).text("x").esc();   // RENT marked in browse mode
    KeyScript listed = statement("n 30", "1467.66");
    keys.bytes.insert(keys.bytes.end(), listed.bytes.begin(), listed.bytes.end());
    ASSERT_EQ(run(keys).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(20), row_text(" 1 ENTRY AFTER THE STATEMENT DATE IS NOT LISTED (1 MARKED)"));
    EXPECT_EQ(screen_row(22), figures("NOV 30 1986", "1467.66", "1000.00", '+', ".00", '-', "300.00", "700.00"));
    EXPECT_EQ(screen_row(23), difference_row("767.66"));

    ASSERT_EQ(run(spaces(keys, 3).key(TermKey::up).f(2)).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(23), difference_row("300.00"));
    EXPECT_EQ(screen_row(24), row_text(" MARKED BUT AFTER THE STATEMENT DATE: DEC  2 RENT"));
    EXPECT_EQ(screen_state.row, 5) << "the cursor stays";
    EXPECT_TRUE(entry_at(ledrik, 4).flags & FLAG_CLEARED) << "F2 unmarks nothing";
}

// F2 names the entry that is not marked and puts the cursor on it; it marks nothing.
// A mark made then takes the finding off the screen.
TEST_F(StatementScenario, F2PutsTheCursorOnTheEntryItNames) {
    KeyScript keys = statement("n 30", "1467.66");
    keys.text(" ").key(TermKey::down).text(" ").key(TermKey::home).f(2);   // GROCER and WITHDRAWAL
    ASSERT_EQ(run(keys).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(24), row_text(" NOT MARKED: NOV  5 DEPOSIT"));
    EXPECT_EQ(screen_state.row, 5);
    EXPECT_EQ(screen_state.col, 67);
    EXPECT_FALSE(entry_at(ledrik, 2).flags & FLAG_CLEARED);
    EXPECT_EQ(screen_row(23), difference_row("500.00"));

    ASSERT_EQ(run(keys.text(" ")).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(23), difference_row(".00"));
    EXPECT_EQ(screen_row(24), row_text(""));
}

// F2's other findings through the screen: a sign turned, two digits swapped, and a set
// of unmarked entries that adds up to the difference; each names its entries.
TEST_F(StatementScenario, F2NamesASignTurnedDigitsSwappedAndASet) {
    struct Case {
        const char* what;
        std::string ending;
        KeyScript marks;
        std::string finding;
    };
    const Case cases[] = {
        {"the withdrawal typed as a deposit would be", "1507.66", spaces({}, 3), " TYPED IN THE WRONG COLUMN? NOV 20 WITHDRAWAL"},
        {"13.24 typed as 12.34", "1466.76", spaces({}, 3), " TWO DIGITS SWAPPED? NOV  3 GROCER"},
        {"two entries not marked", "1467.66", KeyScript().key(TermKey::down).text(" "),
         " THESE ADD UP TO THE DIFFERENCE: NOV  3 GROCER, NOV 20 WITHDRAWAL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_drive();
        KeyScript keys = statement("n 30", c.ending);
        keys.bytes.insert(keys.bytes.end(), c.marks.bytes.begin(), c.marks.bytes.end());
        ASSERT_EQ(run(keys.f(2)).kind, ProgramEnd::Kind::script_end);
        EXPECT_EQ(screen_row(24), row_text(c.finding)) << screen_dump();
    }
}

// ESC goes back to the register with the marks as they are, and browse mode's marks are
// the statement's: F6 again shows the statement as it was left, without asking.
TEST_F(StatementScenario, EscAndF6AgainKeepTheStatementAndTheMarks) {
    KeyScript keys = statement("n 30", "1467.66");
    keys.text(" ").esc();   // GROCER marked
    ASSERT_EQ(run(keys).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(19), row_text("│ NOV  3 │ GROCER                  │  101 │ X │    12.34 │          │   987.66 │"));
    EXPECT_EQ(screen_row(23), row_text("│"));
    EXPECT_EQ(screen_row(25), row_text("LEFT = 9995       1986  F4MENU   F5EXIT      RECONCILED BALANCE =    987.66"));
    EXPECT_EQ(screen_state.row, 23);
    EXPECT_EQ(screen_state.col, 3);

    keys.key(TermKey::up).key(TermKey::up).key(TermKey::up).byte(9).text("x").esc();   // DEPOSIT, a credit
    ASSERT_EQ(run(keys.f(6)).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(4), line("NOV  3", 101, "GROCER", "12.34", "", 'X'));
    EXPECT_EQ(screen_row(5), line("NOV  5", 0, "DEPOSIT", "", "500.00", 'X'));
    EXPECT_EQ(screen_row(22), figures("NOV 30 1986", "1467.66", "1000.00", '+', "500.00", '-', "12.34", "1487.66"));
    EXPECT_EQ(screen_row(23), difference_row("-20.00"));
    EXPECT_EQ(screen_row(25), key_bar("HOME", "1986", LIST_KEYS));
    EXPECT_EQ(screen_state.row, 4) << "straight to the list";
}

// F6 on the list asks again, offering what the statement has: Enter keeps the balance,
// a new date lists the entries to it and the cursor stays on its entry; ESC at the
// question keeps the statement as it was.
TEST_F(StatementScenario, F6OnTheListChangesTheStatement) {
    KeyScript keys = statement("n 30", "1467.66");
    keys.text(" ").f(6);   // GROCER marked, the cursor on DEPOSIT
    ASSERT_EQ(run(keys).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(22).substr(0, 13), "  NOV 30 1986");
    EXPECT_EQ(screen_row(25), key_bar("HOME", "1986", "ENTERTAKE  ESCBACK"));

    ASSERT_EQ(run(KeyScript(keys).esc()).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(22), figures("NOV 30 1986", "1467.66", "1000.00", '+', ".00", '-', "12.34", "987.66"));
    EXPECT_EQ(screen_state.row, 5);

    ASSERT_EQ(run(keys.text("n 15").enter().enter()).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(5), line("NOV  5", 0, "DEPOSIT", "", "500.00"));
    EXPECT_EQ(screen_row(6), EMPTY_LINE);
    EXPECT_EQ(screen_row(20), row_text(" 2 ENTRIES AFTER THE STATEMENT DATE ARE NOT LISTED"));
    EXPECT_EQ(screen_row(22), figures("NOV 15 1986", "1467.66", "1000.00", '+', ".00", '-', "12.34", "987.66"));
    EXPECT_EQ(screen_row(25), key_bar("HOME", "1986", LIST_KEYS));
    EXPECT_EQ(screen_state.row, 5) << "still on DEPOSIT";
}

// The date offered is a month after the last statement recorded (the last day of a
// month goes to the next one's last day), or the register's last date without one;
// Enter takes it. A damaged line of the history stays as it stood when the new line
// is added.
TEST_F(StatementScenario, OffersTheMonthAfterTheLastStatement) {
    struct Case {
        const char* history;
        const char* offered;
        const char* ending;   // what the entries listed add up to, every one marked
        int listed;
        const char* line;     // the line the save adds, without the day it was made
    };
    const Case cases[] = {
        {"", "DEC  2 1986", "1167.66", 4, "1986-12-02,1167.66,%s,F,4,0.00\r\n"},
        {"1986-10-31,1000.00,1986-11-02,F,0,0.00\r\n", "NOV 30 1986", "1467.66", 3, "1986-11-30,1467.66,%s,F,3,0.00\r\n"},
        {"1986-10-15,1000.00,1986-11-02,F,0,0.00\r\nNOT A STATEMENT\r\n", "NOV 15 1986", "1487.66", 2,
         "1986-11-15,1487.66,%s,F,2,0.00\r\n"},
        {"1985-12-31,900.00,1986-01-03,X,4,-1.00\r\n1986-10-31,1000.00,1986-11-02,F,0,0.00\r\n", "NOV 30 1986",
         "1467.66", 3, "1986-11-30,1467.66,%s,F,3,0.00\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.history);
        fresh_drive();
        if (*c.history) put_text(drive, "HOME.STM", c.history);
        ASSERT_EQ(run(KeyScript().f(6)).kind, ProgramEnd::Kind::script_end);
        EXPECT_EQ(screen_row(22).substr(0, 13), std::string("  ") + c.offered);
        // Enter takes the date; the save keeps every line there was.
        KeyScript keys;
        keys.f(6).enter().text(c.ending).enter();
        ASSERT_EQ(run(spaces(keys, c.listed).f(4)).kind, ProgramEnd::Kind::script_end);
        std::string line = c.line;
        line.replace(line.find("%s"), 2, today_iso());
        EXPECT_EQ(file_text("HOME.STM"), c.history + line);
    }
}

// A statement dated before the last one recorded would make the history run
// backwards: the bell, and the date is asked again.
TEST_F(StatementScenario, ADateBeforeTheLastStatementIsAskedAgain) {
    put_text(drive, "HOME.STM", "1986-10-31,1000.00,1986-11-02,F,0,0.00\r\n");
    KeyScript keys;
    keys.f(6).text("o 15").enter();
    ASSERT_EQ(run(keys).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_state.bell_count, 1);
    EXPECT_EQ(screen_row(22).substr(0, 13), "  NOV 30 1986") << "the date offered again";
    EXPECT_EQ(screen_row(25), key_bar("HOME", "1986", "ENTERTAKE  ESCBACK"));
    ASSERT_EQ(run(keys.text("o 31").enter()).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(25), key_bar("HOME", "1986", "ENTERTAKE  -NEGATIVE  ESCBACK")) << "the same date is taken";
}

// The ending balance takes a leading minus; ESC leaves the questions for the register,
// with no statement kept.
TEST_F(StatementScenario, TheEndingBalanceTakesAMinusAndEscLeaves) {
    ASSERT_EQ(run(statement("n 30", "-25.5")).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(22), figures("NOV 30 1986", "-25.50", "1000.00", '+', ".00", '-', ".00", "1000.00"));
    EXPECT_EQ(screen_row(23), difference_row("-1025.50"));

    for (KeyScript keys : {KeyScript().f(6).esc(), KeyScript().f(6).text("n 30").enter().esc(),
                           KeyScript().f(6).text("n 30").enter().text("12").esc()}) {
        ASSERT_EQ(run(keys).kind, ProgramEnd::Kind::script_end);
        EXPECT_EQ(screen_row(25), row_text("LEFT = 9995       1986  F4MENU   F5EXIT      RECONCILED BALANCE =   1000.00"));
        EXPECT_FALSE(ledrik.account.statement.open);
    }
}

// A save from the register records the statement only when it balances; otherwise the
// save is the register's own and the history is not written.
TEST_F(StatementScenario, ARegisterSaveRecordsOnlyABalancedStatement) {
    struct Case {
        const char* ending;
        std::string history;
    };
    const Case cases[] = {
        {"1467.66", "1986-11-30,1467.66," + today_iso() + ",F,3,0.00\r\n"},
        {"1470", "(missing)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        fresh_drive();
        ASSERT_EQ(run(spaces(statement("n 30", c.ending), 3).esc().f(4)).kind, ProgramEnd::Kind::script_end);
        EXPECT_EQ(file_text("HOME.STM"), c.history);
        expect_november_reconciled();
    }
}

// A history the save cannot read is never written over: the save stops with nothing
// changed and the statement screen comes back.
TEST_F(StatementScenario, AHistoryThatIsNoFileStopsTheSave) {
    fs::create_directory(drive.file("HOME.STM"));
    const std::optional<std::vector<uint8_t>> current = file_bytes(drive, "HOME.CUR");
    KeyScript keys = spaces(statement("n 30", "1467.66"), 3).f(4);
    ASSERT_EQ(run(keys).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(25), row_text("HOME.STM IS NOT A FILE - THE ACCOUNT WAS NOT SAVED"));
    EXPECT_EQ(file_names(drive), (std::vector<std::string>{"HOME.CUR", "HOME.STM"}));
    EXPECT_EQ(file_bytes(drive, "HOME.CUR"), current);
    ASSERT_EQ(run(keys.text("k")).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(23), difference_row(".00"));
    EXPECT_EQ(screen_row(25), key_bar("HOME", "1986", LIST_KEYS));
    EXPECT_EQ(ledrik.account.cleared_count, 3) << "the session as it was";
}

// Forty entries: Down scrolls the window a line at its bottom row, PgDn and PgUp move
// a page, Home goes to the first entry; Up there rings the bell.
TEST_F(StatementScenario, TheListScrollsALineAtItsEdgesAndAPageAtATime) {
    fs::remove(drive.file("HOME.CUR"));
    std::vector<EntryRecord> many;
    for (int k = 1; k <= 40; ++k)
        many.push_back(make_entry(date_of(1986, 10, 1 + k % 28), FLAG_CREDIT, 0, "ENTRY " + std::to_string(k), 100));
    put_current_file(drive, "HOME", AccountHeader{1, 40, ACCOUNT_CHECKING, 0, 0, 0, 0, date_of(1986, 10, 28)}, many);
    auto entry_line = [&](int k) { return line(date_text(many[k - 1].date), 0, "ENTRY " + std::to_string(k), "", "1.00"); };
    KeyScript keys = statement("o 31", "40");
    for (int k = 0; k < 15; ++k) keys.key(TermKey::down);
    ASSERT_EQ(run(keys).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(4), entry_line(2));
    EXPECT_EQ(screen_row(18), entry_line(16));
    EXPECT_EQ(screen_state.row, 18);

    ASSERT_EQ(run(keys.key(TermKey::page_down)).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(4), entry_line(17));
    EXPECT_EQ(screen_row(18), entry_line(31));
    EXPECT_EQ(screen_state.row, 18) << "entry 31, on the same row of the window";

    ASSERT_EQ(run(keys.key(TermKey::page_down)).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(4), entry_line(26)) << "the last page ends with the last entry";
    EXPECT_EQ(screen_row(18), entry_line(40));
    EXPECT_EQ(screen_state.row, 18);

    ASSERT_EQ(run(keys.key(TermKey::page_up)).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(4), entry_line(11));
    EXPECT_EQ(screen_state.row, 18) << "entry 25";

    ASSERT_EQ(run(keys.key(TermKey::home).key(TermKey::up)).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(4), entry_line(1));
    EXPECT_EQ(screen_state.row, 4);
    EXPECT_EQ(screen_state.bell_count, 1);
}

// A mark that would take the reconciled balance out of the range of amounts is refused
// with the bell, as browse mode refuses it.
TEST_F(StatementScenario, AMarkOutOfRangeIsRefused) {
    fs::remove(drive.file("HOME.CUR"));
    const std::vector<EntryRecord> near_top = {
        make_entry(date_of(1986, 11, 1), FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -1000),
        make_entry(date_of(1986, 11, 2), FLAG_CREDIT, 0, "DEPOSIT", 500),
    };
    put_current_file(drive, "HOME", AccountHeader{1, 2, ACCOUNT_CHECKING, AMOUNT_MAX - 100, AMOUNT_MAX - 100, 0, 0,
                                                  date_of(1986, 11, 2)},
                     near_top);
    KeyScript keys = statement("n 30", "0");
    ASSERT_EQ(run(keys.key(TermKey::down).text(" ")).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_state.bell_count, 1);
    EXPECT_FALSE(entry_at(ledrik, 2).flags & FLAG_CLEARED);
    EXPECT_EQ(ledrik.account.cleared_count, 0);
}

// F6 opens the statement only from an empty date field of a new entry: typed after a
// month letter, or in browse mode's date field, it is a key the editor refuses.
TEST_F(StatementScenario, F6ElsewhereInADateIsRefused) {
    const std::pair<const char*, KeyScript> cases[] = {
        {"after a month letter", KeyScript().text("n").f(6)},
        {"in browse mode's date field", KeyScript().key(TermKey::up).f(6)},
    };
    for (const auto& [what, keys] : cases) {
        SCOPED_TRACE(what);
        ASSERT_EQ(run(keys).kind, ProgramEnd::Kind::script_end);
        EXPECT_EQ(screen_state.bell_count, 1);
        EXPECT_NE(screen_row(2), BOX_TITLES) << "no statement screen";
    }
}

// ledrik --statement: the account opens straight at the date question; ESC is the
// register, where F6 asks again.
TEST_F(StatementScenario, TheCommandLineOpensTheStatement) {
    statement_first = true;
    ASSERT_EQ(run(KeyScript()).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(1), BOX_TOP);
    EXPECT_EQ(screen_row(25), key_bar("HOME", "1986", "ENTERTAKE  ESCBACK"));
    ASSERT_EQ(run(KeyScript().esc()).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(25), row_text("LEFT = 9995       1986  F4MENU   F5EXIT      RECONCILED BALANCE =   1000.00"));
    ASSERT_EQ(run(KeyScript().esc().f(6)).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(25), key_bar("HOME", "1986", "ENTERTAKE  ESCBACK"));
}

}  // namespace
