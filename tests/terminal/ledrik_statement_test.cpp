// The statement screen of the real ledrik in a terminal: a statement balanced by
// marking (an entry after its date not listed), what one Space costs to show, F2 on an
// entry not marked, ESC and F6 again, and a credit card's statement forced from
// ledrik --statement; every file byte for byte after each save.
#include "account_files.h"
#include "entries.h"
#include "files/records.h"
#include "pty_terminal.h"
#include "statement_rows.h"
#include "temp_drive.h"

#include <ctime>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Amounts are whole cents, and each saved total in the checking tests starts from this one: 100000
// - 1234 + 50000 - 2000 = 146766, shown as 1467.66.
constexpr Amount OPENING = 100000;   // 1000.00
// An upper bound, not an exact count: it lets the drawing change in detail but fails if one Space
// starts to redraw much of the screen.
constexpr size_t TOGGLE_BYTES_MOST = 200;
const VTermKey F2 = static_cast<VTermKey>(VTERM_KEY_FUNCTION(2));
const VTermKey F4 = static_cast<VTermKey>(VTERM_KEY_FUNCTION(4));
const VTermKey F6 = static_cast<VTermKey>(VTERM_KEY_FUNCTION(6));

// A line of the statement's box as the terminal shows it.
std::string line(const std::string& date, int check, const std::string& description, const std::string& debit,
                 const std::string& credit, char mark = ' ') {
    return statement_line(date, check, description, debit, credit, mark);
}

// The signs are arguments because an account's kind swaps them: checking shows 1000.00 + 500.00 -
// 32.34 = 1467.66, a card 200.00 - 100.00 + 45.00 = 145.00. The date is not padded, so it must
// have the 11 characters of "NOV 30 1986" for the columns after it to line up.
std::string figures(const std::string& date, const std::string& ending, const std::string& reconciled, char credits_op,
                    const std::string& credits, char debits_op, const std::string& debits, const std::string& cleared) {
    return "  " + date + std::string(9, ' ') + right(ending, 9) + std::string(5, ' ') + right(reconciled, 9) + " " +
           credits_op + right(credits, 9) + " " + debits_op + right(debits, 9) + " =" + right(cleared, 9);
}

// The difference is the statement's ending balance less the cleared one: 1467.66 - 987.66 gives
// 480.00. Zero is recognised by its text, so a caller must write it ".00"; "0.00" would lose the
// word BALANCED.
std::string difference_row(const std::string& amount) {
    return " DIFFERENCE " + right(amount, 9) + (amount == ".00" ? "  BALANCED" : "");
}

// Padding to 18 puts the year in columns 19 to 22 and the first key in column 25 for a short
// account name; the columns tested for reverse video rest on this.
std::string key_bar(const std::string& account, const std::string& keys) {
    return padded("STATEMENT " + account, 18) + "1986  " + keys;
}

// A key and its label stand without a space between them, as in F2FIND, because reverse video on
// the label parts them and the text of a row doesn't carry it.
const std::string LIST_KEYS = "SPACEMARK  F2FIND  F4SAVE  F6DATE  ESCREGISTER";

// The rows and the cursor as one state, so a wait ends only once all of it is shown.
std::function<bool(const PtyTerminal&)> shows(std::vector<std::pair<int, std::string>> rows, std::pair<int, int> cursor) {
    // The lambda owns copies of the rows and the cursor, so the temporaries built in a call to
    // this function may end before the wait does.
    auto rows_match = rows_are(std::move(rows));
    return [rows_match, cursor](const PtyTerminal& t) { return rows_match(t) && t.cursor() == cursor; };
}

// GoogleTest builds a new fixture for each test, so every test has its own drive and entries and
// may change both.
struct LedrikStatementTerminal : testing::Test {
    TempDrive drive;
    // In a checking account debits are negative and credits positive. The first three entries fall
    // on or before the statement date of 30 November and RENT after it; the save check relies on
    // that order when it takes the first three as moved.
    std::vector<EntryRecord> entries = {
        make_entry(date_of(1986, 11, 3), FLAG_DEBIT_ITEM, 101, "GROCER", -1234),
        make_entry(date_of(1986, 11, 5), FLAG_CREDIT, 0, "DEPOSIT", 50000),
        make_entry(date_of(1986, 11, 20), FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -2000),
        make_entry(date_of(1986, 12, 2), FLAG_DEBIT_ITEM, 102, "RENT", -30000),
    };

    void SetUp() override {
        // The header's count must agree with the four entries. The two zeros are the first and
        // last year with a year file: none yet, and both become 1986 after the save.
        put_current_file(drive, "HOME", AccountHeader{1, 4, ACCOUNT_CHECKING, OPENING, OPENING, 0, 0, date_of(1986, 12, 2)},
                         entries);
    }
    // This only starts the program and waits for nothing, so the drive's files must be in place
    // before the call and the caller must wait for a screen before it presses keys.
    std::unique_ptr<PtyTerminal> start(std::vector<std::string> args) {
        PtyOptions options;
        options.dir = drive.dir.string();
        options.args = std::move(args);
        return std::make_unique<PtyTerminal>(led_binary("ledrik"), options);
    }
    // The statement's date and balance typed into their questions, each seen first.
    static void give_statement(PtyTerminal& t, const std::string& account, const std::string& date, const std::string& ending) {
        // The two questions differ on row 25 only by -NEGATIVE, which is how each wait knows that
        // its own question is up and the keys typed next go to it. The year isn't typed: "n 30"
        // becomes NOV 30 1986.
        ASSERT_TRUE(t.wait_for_row(25, key_bar(account, "ENTERTAKE  ESCBACK")));
        t.type_text(date);
        t.press(VTERM_KEY_ENTER);
        ASSERT_TRUE(t.wait_for_row(25, key_bar(account, "ENTERTAKE  -NEGATIVE  ESCBACK")));
        t.type_text(ending);
        t.press(VTERM_KEY_ENTER);
        ASSERT_TRUE(t.wait_for_row(25, key_bar(account, LIST_KEYS)));
    }
    // F4 took the account back to the chooser; End leaves.
    static void leave_from_chooser(PtyTerminal& t) {
        ASSERT_TRUE(t.wait_for_text("The following LEDRIK files are on default disk C"));
        t.press(VTERM_KEY_END);
        // The tests read the drive only after this exit, so the program can't still be writing the
        // files they compare.
        std::optional<int> status = t.wait_for_exit();
        ASSERT_TRUE(status) << t.dump();
        EXPECT_EQ(describe_status(*status), "exited with 0");
    }
    std::string text_of(const std::string& name) {
        std::optional<std::vector<uint8_t>> bytes = file_bytes(drive, name);
        return bytes ? std::string(bytes->begin(), bytes->end()) : "(missing)";
    }
    // HOME after the save that moved its three entries of November.
    void expect_november_saved(const std::string& history) {
        std::vector<EntryRecord> moved(entries.begin(), entries.begin() + 3);
        // The mark is added to the flags each entry has, since the year file must keep its debit
        // or credit kind too.
        for (EntryRecord& e : moved) e.flags |= FLAG_CLEARED;
        EXPECT_EQ(file_bytes(drive, "HOME.986"), encode_year_file(ReconciledHeader{1, 3, ACCOUNT_CHECKING, OPENING}, moved));
        // RENT alone stays, with the reconciled balance at 146766. The summary below counts RENT
        // as well: 1467.66 - 300.00 = 1167.66.
        EXPECT_EQ(file_bytes(drive, "HOME.CUR"),
                  encode_current_file(AccountHeader{1, 1, ACCOUNT_CHECKING, OPENING, 146766, 1986, 1986, date_of(1986, 12, 2)},
                                      std::vector<EntryRecord>{entries[3]}));
        EXPECT_EQ(text_of("HOME.STM"), history);
        EXPECT_EQ(text_of("BALANCE.DAT"), "HOME    \r\n 1167.66\r\n");
        EXPECT_EQ(file_bytes(drive, "CATALOG.LST"), (std::vector<uint8_t>{1, 0}));
        // The whole list is compared, so a working file left behind by the save would fail here.
        EXPECT_EQ(file_names(drive), (std::vector<std::string>{"BALANCE.DAT", "CATALOG.LST", "HOME.986", "HOME.CUR", "HOME.STM"}));
    }
};

TEST_F(LedrikStatementTerminal, MarkingBalancesTheStatementAndF4SavesIt) {
    std::unique_ptr<PtyTerminal> t = start({"HOME"});
    // LEFT drops by one for each entry held, four here; marking doesn't change it, as the next
    // test sees after ESC.
    ASSERT_TRUE(t->wait_for_row(25, "LEFT = 9995       1986  F4MENU   F5EXIT      RECONCILED BALANCE =   1000.00"));
    t->press(F6);
    give_statement(*t, "HOME", "n 30", "1467.66");
    // The blank box on row 7 shows that RENT of 2 December is left out, and row 20 counts it.
    // Column 67 is the middle of the mark field, where the cursor rests.
    ASSERT_TRUE(t->wait_for_screen(shows({{4, line("NOV  3", 101, "GROCER", "12.34", "")},
                                          {5, line("NOV  5", 0, "DEPOSIT", "", "500.00")},
                                          {6, line("NOV 20", 0, "WITHDRAWAL", "20.00", "")},
                                          {7, "│        │      │                         │          │          │   │"},
                                          {20, " 1 ENTRY AFTER THE STATEMENT DATE IS NOT LISTED"},
                                          {22, figures("NOV 30 1986", "1467.66", "1000.00", '+', ".00", '-', ".00", "1000.00")},
                                          {23, difference_row("467.66")}},
                                         {4, 67})));
    // Columns 19 to 22 are the year, 30 and 33 the ends of MARK, 38 the start of FIND, and 63 and
    // 70 the ends of REGISTER.
    for (int col : {19, 20, 21, 22, 30, 33, 38, 63, 70}) EXPECT_TRUE(t->cell_reverse(25, col)) << "column " << col;

    // One Space: the mark, the figures and the cursor on the next entry, in few bytes.
    const size_t before = t->bytes_received();
    t->type(' ');
    ASSERT_TRUE(t->wait_for_screen(shows({{4, line("NOV  3", 101, "GROCER", "12.34", "", 'X')},
                                          {22, figures("NOV 30 1986", "1467.66", "1000.00", '+', ".00", '-', "12.34", "987.66")},
                                          {23, difference_row("480.00")}},
                                         {5, 67})));
    // Counted only after the wait has seen the mark, the figures, the difference and the cursor,
    // so the bytes of all four are included.
    const size_t toggle_bytes = t->bytes_received() - before;
    EXPECT_LE(toggle_bytes, TOGGLE_BYTES_MOST);
    std::cout << "[ bytes    ] one Space sent " << toggle_bytes << " bytes to the terminal\n";

    // Each Space also moves down a line, so two in a row mark DEPOSIT and WITHDRAWAL; on the last
    // listed entry the cursor stays at row 6.
    t->type(' ');
    t->type(' ');
    ASSERT_TRUE(t->wait_for_screen(shows({{5, line("NOV  5", 0, "DEPOSIT", "", "500.00", 'X')},
                                          {6, line("NOV 20", 0, "WITHDRAWAL", "20.00", "", 'X')},
                                          {22, figures("NOV 30 1986", "1467.66", "1000.00", '+', "500.00", '-', "32.34", "1467.66")},
                                          {23, difference_row(".00")}},
                                         {6, 67})));
    EXPECT_EQ(t->bells(), 0);
    t->press(F4);
    leave_from_chooser(*t);
    expect_november_saved("1986-11-30,1467.66," + today_iso() + ",F,3,0.00\r\n");
}

// F2 names the entry not marked and puts the cursor on it; ESC is the register with
// the marks as they are, and F6 there shows the statement again as it was left.
TEST_F(LedrikStatementTerminal, F2FindsTheEntryNotMarkedAndF6AgainShowsTheStatement) {
    std::unique_ptr<PtyTerminal> t = start({"HOME"});
    ASSERT_TRUE(t->wait_for_row(25, "LEFT = 9995       1986  F4MENU   F5EXIT      RECONCILED BALANCE =   1000.00"));
    t->press(F6);
    give_statement(*t, "HOME", "n 30", "1467.66");
    t->type(' ');
    // The first Space has already moved to DEPOSIT, so Down skips it and leaves it as the one
    // entry not marked.
    t->press(VTERM_KEY_DOWN);
    t->type(' ');   // GROCER and WITHDRAWAL
    ASSERT_TRUE(t->wait_for_screen(shows({{6, line("NOV 20", 0, "WITHDRAWAL", "20.00", "", 'X')}}, {6, 67})));
    t->press(F2);
    // The cleared balance is 1000.00 - 32.34 = 967.66, so the difference of 500.00 is exactly the
    // missing deposit.
    ASSERT_TRUE(t->wait_for_screen(shows({{24, " NOT MARKED: NOV  5 DEPOSIT"}, {23, difference_row("500.00")}}, {5, 67})));

    t->press(VTERM_KEY_ESCAPE);
    // The register's running balance counts every entry, marked or not, so row 21 has 1467.66 with
    // the deposit in it, while RECONCILED BALANCE counts the marked ones only.
    ASSERT_TRUE(t->wait_for_screen(
        shows({{19, "│ NOV  3 │ GROCER                  │  101 │ X │    12.34 │          │   987.66 │"},
               {21, "│ NOV 20 │ WITHDRAWAL              │      │ X │    20.00 │          │  1467.66 │"},
               {25, "LEFT = 9995       1986  F4MENU   F5EXIT      RECONCILED BALANCE =    967.66"}},
              {23, 3})));
    // No question comes this time: the date and ending balance are kept, and the cursor starts
    // again on the first entry.
    t->press(F6);
    ASSERT_TRUE(t->wait_for_screen(
        shows({{4, line("NOV  3", 101, "GROCER", "12.34", "", 'X')},
               {22, figures("NOV 30 1986", "1467.66", "1000.00", '+', ".00", '-', "32.34", "967.66")},
               {25, key_bar("HOME", LIST_KEYS)}},
              {4, 67})));
    t->press(VTERM_KEY_DOWN);
    t->type(' ');
    ASSERT_TRUE(t->wait_for_row(23, difference_row(".00")));
    t->press(F4);
    leave_from_chooser(*t);
    // The marks were made in another order and across a visit to the register, yet the files must
    // equal those of the first test.
    expect_november_saved("1986-11-30,1467.66," + today_iso() + ",F,3,0.00\r\n");
}

// ledrik --statement opens a card's statement at once. What is owed is the balance:
// charges add to it and payments take from it. F4 on a difference rings and warns; F4
// again saves with the difference recorded.
TEST_F(LedrikStatementTerminal, ACardsStatementForcedFromTheCommandLine) {
    // With HOME gone the drive holds CARD alone, as the summary checked at the end expects.
    fs::remove(drive.file("HOME.CUR"));
    // The signs are the reverse of checking: a charge is positive and a payment negative, since
    // the balance is what is owed.
    const std::vector<EntryRecord> card = {
        make_entry(date_of(1986, 11, 4), FLAG_DEBIT_ITEM, 0, "SHOP", 4500),
        make_entry(date_of(1986, 11, 10), FLAG_CREDIT, 0, "PAYMENT", -10000),
        make_entry(date_of(1986, 12, 3), FLAG_DEBIT_ITEM, 0, "BOOKS", 1000),
    };
    put_current_file(drive, "CARD", AccountHeader{1, 3, ACCOUNT_CREDIT_CARD, 20000, 20000, 0, 0, date_of(1986, 12, 3)}, card);
    std::unique_ptr<PtyTerminal> t = start({"--statement", "CARD"});
    give_statement(*t, "CARD", "n 30", "150");
    t->type(' ');
    t->type(' ');
    ASSERT_TRUE(t->wait_for_screen(
        shows({{4, line("NOV  4", 0, "SHOP", "45.00", "", 'X')},
               {5, line("NOV 10", 0, "PAYMENT", "", "100.00", 'X')},
               {22, figures("NOV 30 1986", "150.00", "200.00", '-', "100.00", '+', "45.00", "145.00")},
               {23, difference_row("5.00")}},
              {5, 67})));
    t->press(F4);
    ASSERT_TRUE(t->wait_for_row(25, "NOT BALANCED - DIFFERENCE 5.00 - F4 AGAIN SAVES ANYWAY"));
    EXPECT_EQ(t->bells(), 1);
    // The first F4 must write no history; the save happens only on the second.
    EXPECT_FALSE(fs::exists(drive.file("CARD.STM")));
    t->press(F4);
    leave_from_chooser(*t);

    std::vector<EntryRecord> moved(card.begin(), card.begin() + 2);
    for (EntryRecord& e : moved) e.flags |= FLAG_CLEARED;
    EXPECT_EQ(file_bytes(drive, "CARD.986"), encode_year_file(ReconciledHeader{1, 2, ACCOUNT_CREDIT_CARD, 20000}, moved));
    // The reconciled balance is what the marks add up to, 20000 + 4500 - 10000 = 14500, and not
    // the statement's 150.00: the difference isn't booked to the account.
    EXPECT_EQ(file_bytes(drive, "CARD.CUR"),
              encode_current_file(AccountHeader{1, 1, ACCOUNT_CREDIT_CARD, 20000, 14500, 1986, 1986, date_of(1986, 12, 3)},
                                  std::vector<EntryRecord>{card[2]}));
    // X stands where a balanced statement has F, followed by the two entries marked and the
    // difference. The summary's 155.00 is 145.00 plus the 10.00 of BOOKS, still in the current
    // file.
    EXPECT_EQ(text_of("CARD.STM"), "1986-11-30,150.00," + today_iso() + ",X,2,5.00\r\n");
    EXPECT_EQ(text_of("BALANCE.DAT"), "CARD    \r\n  155.00\r\n");
    EXPECT_EQ(file_bytes(drive, "CATALOG.LST"), (std::vector<uint8_t>{1, 0}));
}

}  // namespace
