// Browse and edit mode through the whole of ledrik in-process: an account file is
// written, opened from the command line, and browsed with scripted keys; the screen
// rows while browsing and the exact bytes of every file the save writes afterwards.
#include "account_files.h"
#include "account_fixture.h"
#include "headless.h"
#include "startup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs the complete program on a small account kept on a temporary drive and compares what it
// shows with rows worked out here. A test builds entries and a header, writes them as HOME and
// hands run a key script; each run opens the account again, so a longer script repeats the earlier
// keys first. A script that runs out leaves the screen and cursor to be inspected, while one
// ending in F4 and End quits, after which the saved files are read. The helpers for expected rows
// must stay in step with the one that builds the deposits.
std::string padded(const std::string& s, size_t width) { return s + std::string(width - s.size(), ' '); }
// The text may not be longer than the width: the difference is unsigned and would wrap to a huge
// count, on which the string constructor throws.
std::string right_aligned(const std::string& s, size_t width) { return std::string(width - s.size(), ' ') + s; }

// The register line of a deposit: date text, description, a 1.00 credit and the balance.
std::string deposit_row(const std::string& date, const std::string& description, const std::string& balance) {
    // The date has to come in six characters, as "JAN  5", since only the description and the
    // balance are filled out here. With a blank on each side, 23 makes the 25 columns between the
    // rules.
    return "│ " + date + " │ " + padded(description, 23) + " │      │   │          │     1.00 │" +
           right_aligned(balance, 9) + " │";
}

// Every row of the screen with its attributes, for comparing whole screens.
std::string whole_screen() {
    // Attributes are compared along with the text, so a highlight left behind counts as a
    // difference even where the characters agree.
    std::string out;
    for (int r = 1; r <= SCREEN_ROWS; ++r) out += screen_row(r) + "|" + screen_row_attrs(r) + "\n";
    return out;
}

// The test framework builds a new fixture for each test, so no account file carries over between
// tests. Runs within one test share the drive and the program state.
struct BrowseScenario : ::testing::Test {
    TempDrive drive;
    LedrikState ledrik;

    // The header goes in as given, so its entry count, balances and last date must already fit the
    // entries.
    void write_account(const AccountHeader& h, const std::vector<EntryRecord>& entries) {
        put_current_file(drive, "HOME", h, entries);
    }
    // ledrik HOME with the keys; the script running out ends the run where it is.
    ProgramEnd run(const KeyScript& keys) {
        LedrikConfig config;
        config.start_dir = drive.dir.string();
        return run_headless([&] { ledrik_main(ledrik, {"HOME"}, config); }, keys);
    }
    // The first Up only enters browsing, on the last entry. So ups(n) ends n - 1 entries above the
    // last: with 25 entries, ups(6) is on entry 20.
    static KeyScript ups(int count, KeyScript keys = KeyScript()) {
        for (int k = 0; k < count; ++k) keys.key(TermKey::up);
        return keys;
    }
    // A missing file is reported without ending the test, and the empty result then fails the
    // caller's comparison instead of an empty optional being read.
    std::vector<uint8_t> bytes_of(const std::string& name) {
        std::optional<std::vector<uint8_t>> bytes = file_bytes(drive, name);
        EXPECT_TRUE(bytes) << name << " is missing";
        return bytes.value_or(std::vector<uint8_t>{});
    }
};

// Deposits of 1.00 named "ENTRY k"; the first `in_1985` of them in December 1985, the
// rest in January 1986, so the balance of entry k is k.00.
std::vector<EntryRecord> deposits(int count, int in_1985 = 0) {
    std::vector<EntryRecord> entries;
    for (int k = 1; k <= count; ++k) {
        // The day comes from k, so neither month may get more than 31 entries. With in_1985 = 6,
        // entry 6 is December 6 and entry 7 is January 1.
        PackedDate d = k <= in_1985 ? date_of(1985, 12, k) : date_of(1986, 1, k - in_1985);
        entries.push_back(make_entry(d, FLAG_CREDIT, 0, "ENTRY " + std::to_string(k), 100));
    }
    return entries;
}

// The list must not be empty and must be in date order, because the last element supplies the last
// date. The balances keep their defaults, and the expected rows count on an opening balance of
// zero.
AccountHeader header_for(const std::vector<EntryRecord>& entries) {
    AccountHeader h;
    h.entry_count = static_cast<int16_t>(entries.size());
    h.last_date = entries.back().date;
    return h;
}

// Must mirror the dates and amounts of deposits, with the same in_1985. Entry 7 with in_1985 = 6
// gives "JAN  1", "ENTRY 7" and 7.00.
std::string deposit_row_of(int k, int in_1985) {
    std::string day = right_aligned(std::to_string(k <= in_1985 ? k : k - in_1985), 2);
    return deposit_row((k <= in_1985 ? "DEC " : "JAN ") + day, "ENTRY " + std::to_string(k), std::to_string(k) + ".00");
}

// The position counts from zero, so this is columns 19 to 22 of the status line.
std::string status_year() { return screen_row(25).substr(18, 4); }

// The last entry stands on row 22 above the blank new-entry line, so rows 4 to 22 hold 19 entries,
// 7 to 25. That puts the year change just above the window, and the first scroll has to change the
// year too.
TEST_F(BrowseScenario, UpReachesRowFourAfterEighteenPressesThenScrollsWithTheYearFollowing) {
    std::vector<EntryRecord> entries = deposits(25, 6);   // entries 1-6 in 1985
    write_account(header_for(entries), entries);
    for (int presses = 1; presses <= 18; ++presses) {
        SCOPED_TRACE(presses);
        ASSERT_EQ(run(ups(presses + 1)).kind, ProgramEnd::Kind::script_end);   // one Up starts browsing
        EXPECT_EQ(screen_state.row, 22 - presses);
        EXPECT_EQ(screen_state.col, 3);
        EXPECT_EQ(screen_row(4), deposit_row_of(7, 6)) << "the window has not moved";
        EXPECT_EQ(status_year(), "1986");
    }
    // The 19th press scrolls the window down a line; entry 6 is of 1985.
    ASSERT_EQ(run(ups(20)).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_state.row, 4);
    EXPECT_EQ(screen_row(4), deposit_row_of(6, 6));
    EXPECT_EQ(screen_row(5), deposit_row_of(7, 6));
    EXPECT_EQ(screen_row(23), deposit_row_of(25, 6)) << "the last entry is on row 23 now";
    // The rule above the entries lies outside the scrolled part and must survive the scroll.
    EXPECT_EQ(screen_row(3), "├────────┼─────────────────────────┼──────┼───┼──────────┼──────────┼──────────┤");
    EXPECT_EQ(status_year(), "1985");
    EXPECT_EQ(screen_row_attrs(25).substr(18, 4), "RRRR");
    // Two more: the window scrolls again; the year stays.
    ASSERT_EQ(run(ups(22)).kind, ProgramEnd::Kind::script_end);
    // 22 presses are 21 above the last, entry 25 - 21 = 4, and rows 4 to 23 then show entries 4 to
    // 23.
    EXPECT_EQ(screen_row(4), deposit_row_of(4, 6));
    EXPECT_EQ(screen_row(23), deposit_row_of(23, 6));
    EXPECT_EQ(status_year(), "1985");
    // Back down onto entry 7: 1986 again, the window stays.
    ASSERT_EQ(run(ups(20).key(TermKey::down)).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_state.row, 5);
    EXPECT_EQ(status_year(), "1986");
    EXPECT_EQ(screen_row(4), deposit_row_of(6, 6));
}

// With 30 entries the window first shows 12 to 30, and entry 12 is the first of 1986. A year taken
// from the entry above row 4 would therefore show up as 1985.
TEST_F(BrowseScenario, HomeGoesToTheTopRowThenToTheFirstEntry) {
    std::vector<EntryRecord> entries = deposits(30, 11);   // entries 1-11 in 1985
    write_account(header_for(entries), entries);
    KeyScript to_row_15 = ups(8);   // browse, then 7 up: entry 23 on row 15
    ASSERT_EQ(run(to_row_15).kind, ProgramEnd::Kind::script_end);
    ASSERT_EQ(screen_state.row, 15);

    KeyScript once = to_row_15;
    once.key(TermKey::right).key(TermKey::home);   // from the mark column: back to the date
    ASSERT_EQ(run(once).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_state.row, 4);
    EXPECT_EQ(screen_state.col, 3);
    EXPECT_EQ(screen_row(4), deposit_row_of(12, 11)) << "the entry shown on row 4";
    EXPECT_EQ(screen_row(22), deposit_row_of(30, 11)) << "the window has not moved";
    EXPECT_EQ(status_year(), "1986") << "the year of entry 12";

    KeyScript twice = once;
    twice.key(TermKey::home);
    ASSERT_EQ(run(twice).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_state.row, 4);
    EXPECT_EQ(screen_state.col, 3);
    // The window now fills row 23 as well, so it shows 20 entries rather than 19.
    for (int k = 1; k <= 20; ++k) EXPECT_EQ(screen_row(k + 3), deposit_row_of(k, 11)) << "row " << k + 3;
    EXPECT_EQ(status_year(), "1985");

    // From there the cursor walks down entry by entry and the window follows below row 23.
    KeyScript down = twice;
    // Nineteen presses bring the cursor from row 4 to row 23 on entry 20; the twentieth scrolls by
    // one line, leaving entries 2 to 21 on the screen.
    for (int k = 0; k < 20; ++k) down.key(TermKey::down);
    ASSERT_EQ(run(down).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_state.row, 23);
    EXPECT_EQ(screen_row(22), deposit_row_of(20, 11));
    EXPECT_EQ(screen_row(23), deposit_row_of(21, 11));
    EXPECT_EQ(screen_row(4), deposit_row_of(2, 11));
}

// The reference is the screen of a run without keys, and row 25 is part of the comparison. The
// case of 30 goes up to entry 10, which is of 1985, so the year shown there is put to the test as
// well.
TEST_F(BrowseScenario, EscapeGivesBackTheScreenOfTheNewEntry) {
    std::vector<EntryRecord> entries = deposits(40, 12);
    write_account(header_for(entries), entries);
    ASSERT_EQ(run(KeyScript()).kind, ProgramEnd::Kind::script_end);   // at the new entry's date
    const std::string before = whole_screen();
    // The bar is one column but several bytes, hence 79 blanks for a row of 80 columns.
    ASSERT_EQ(screen_row(23), "│" + std::string(79, ' '));

    const struct {
        const char* what;
        int above;
    } cases[] = {
        {"30 entries above the last: redrawn at once", 30},
        {"25 entries above the last, the fewest that redraw", 25},
        {"24 entries above the last, the most that move down", 24},
        {"10 entries above the last: moved down line by line", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KeyScript keys = ups(c.above + 1);
        // Right leaves the date column first, so that column 3 below is the work of Esc and not
        // just where the cursor already was.
        keys.key(TermKey::right).esc();
        ASSERT_EQ(run(keys).kind, ProgramEnd::Kind::script_end);
        EXPECT_EQ(whole_screen(), before);
        EXPECT_EQ(screen_state.row, 23);
        EXPECT_EQ(screen_state.col, 3);
        EXPECT_EQ(ledrik.commands_off, 0);
        EXPECT_EQ(screen_state.bell_count, 0);
    }
}

TEST_F(BrowseScenario, ANewDebitAmountRebalancesTheLinesBelowOnTheScreen) {
    std::vector<EntryRecord> entries;
    for (int k = 1; k <= 25; ++k)
        entries.push_back(make_entry(date_of(1986, 2, k), FLAG_DEBIT_ITEM, static_cast<int16_t>(100 + k),
                                     "CHECK " + std::to_string(k), -1000));
    AccountHeader h = header_for(entries);
    // Nothing is reconciled yet, so both balances start at 1000.00 and each check takes off 10.00.
    h.opening_balance = h.reconciled_balance = 100000;
    write_account(h, entries);
    // Up to entry 20 on row 17, Tab to its DEBIT amount, 25.00 instead of 10.00.
    KeyScript keys = ups(6);
    // Byte 9 is Tab; four of them lead from the date to the DEBIT column.
    for (int k = 0; k < 4; ++k) keys.byte(9);
    keys.text("25\r");
    ASSERT_EQ(run(keys).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_state.row, 17);
    EXPECT_EQ(screen_state.col, 56);
    // Nineteen checks leave 1000.00 - 190.00 = 810.00, which the edit must not touch. From row 17
    // down each balance is 15.00 lower than before, so the last is 735.00 instead of 750.00.
    EXPECT_EQ(screen_row(16), "│ FEB 19 │ CHECK 19                │  119 │   │    10.00 │          │   810.00 │");
    EXPECT_EQ(screen_row(17), "│ FEB 20 │ CHECK 20                │  120 │   │    25.00 │          │   785.00 │");
    EXPECT_EQ(screen_row(18), "│ FEB 21 │ CHECK 21                │  121 │   │    10.00 │          │   775.00 │");
    EXPECT_EQ(screen_row(22), "│ FEB 25 │ CHECK 25                │  125 │   │    10.00 │          │   735.00 │");
    EXPECT_EQ(screen_row(23), "│" + std::string(79, ' '));
}

TEST_F(BrowseScenario, ANewDateMovesTheEntryInTheSavedFileButNotOnTheScreen) {
    std::vector<EntryRecord> entries;
    for (int k = 1; k <= 5; ++k)
        entries.push_back(make_entry(date_of(1986, 1, k), FLAG_CREDIT, 0, "DEPOSIT " + std::to_string(k), 100));
    AccountHeader h = header_for(entries);
    write_account(h, entries);
    // Up to the first entry, then F, space, 10, CR: February 10.
    KeyScript keys = ups(5);
    keys.text("f 10\r");
    ASSERT_EQ(run(keys).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_state.row, 18);
    EXPECT_EQ(screen_state.col, 3);
    EXPECT_EQ(screen_row(18), deposit_row("FEB 10", "DEPOSIT 1", "1.00"));
    EXPECT_EQ(screen_row(19), deposit_row("JAN  2", "DEPOSIT 2", "2.00"));
    EXPECT_EQ(screen_row(22), deposit_row("JAN  5", "DEPOSIT 5", "5.00"));

    // The longer script makes the same edit again, then leaves browsing, closes the account and
    // quits. This relies on the first run having ended without a save.
    keys.esc().f(4).key(TermKey::end);
    ASSERT_EQ(run(keys).kind, ProgramEnd::Kind::quit);
    EntryRecord moved = entries[0];
    moved.date = date_of(1986, 2, 10);
    // Moving an entry changes neither the count nor the balances, so only the last date differs
    // from the header first written.
    AccountHeader saved = h;
    saved.last_date = moved.date;   // the date of the last entry in date order
    EXPECT_EQ(bytes_of("HOME.CUR"),
              encode_current_file(saved, std::vector<EntryRecord>{entries[1], entries[2], entries[3], entries[4], moved}));
}

// No entry is dated 1987, so the save has to bridge a year with nothing in it between the two
// cleared entries.
TEST_F(BrowseScenario, MarksInTwoYearsAndADeletionThenF4) {
    const EntryRecord deposit = make_entry(date_of(1986, 3, 1), FLAG_CREDIT, 0, "DEPOSIT", 50000);
    const EntryRecord grocer = make_entry(date_of(1986, 3, 5), FLAG_DEBIT_ITEM, 101, "GROCER", -2000);
    const EntryRecord rent = make_entry(date_of(1988, 1, 10), FLAG_DEBIT_ITEM, 102, "RENT", -30000);
    const EntryRecord cash = make_entry(date_of(1988, 1, 12), FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -5000);
    const EntryRecord phone = make_entry(date_of(1988, 2, 1), FLAG_DEBIT_ITEM, 103, "PHONE", -4550);
    AccountHeader h{1, 5, ACCOUNT_CHECKING, 100000, 100000, 0, 0, phone.date};
    write_account(h, {deposit, grocer, rent, cash, phone});

    KeyScript keys = ups(1);
    keys.f(1).text("bills\ry");               // the phone bill gets a new category
    keys.key(TermKey::up).byte(9).text("d");  // the withdrawal: Tab to the mark column, deleted
    // A mark sends the cursor on to the next entry. After the deletion it is on the phone bill, so
    // two Ups reach the rent; after that mark it is on the withdrawal, three above which is the
    // deposit.
    keys.key(TermKey::up).key(TermKey::up).text("x");                         // the rent cleared
    keys.key(TermKey::up).key(TermKey::up).key(TermKey::up).text("X");        // the deposit cleared
    ASSERT_EQ(run(keys).kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_row(18), "│ MAR  1 │ DEPOSIT                 │      │ X │          │   500.00 │  1500.00 │");
    EXPECT_EQ(screen_row(19), "│ MAR  5 │ GROCER                  │  101 │   │    20.00 │          │  1480.00 │");
    EXPECT_EQ(screen_row(20), "│ JAN 10 │ RENT                    │  102 │ X │   300.00 │          │  1180.00 │");
    // The deleted entry keeps its line until the save, but its 50.00 no longer counts, so the
    // balance repeats the 1180.00 above it.
    EXPECT_EQ(screen_row(21), "│ JAN 12 │ DELETED                 │      │ D │ *****.** │          │  1180.00 │");
    EXPECT_EQ(screen_row(22), "│ FEB  1 ┼ PHONE                   │  103 │   │    45.50 │          │  1134.50 │");
    EXPECT_EQ(screen_row_attrs(22), std::string(80, '.'));
    // Only the cleared entries count here: 1000.00 + 500.00 - 300.00 = 1200.00. The year belongs
    // to the grocer entry under the cursor.
    EXPECT_EQ(screen_row(25), "LEFT = 9994       1986  F1CATEGORY           RECONCILED BALANCE =   1200.00     ");
    EXPECT_EQ(screen_state.row, 19) << "gone on to the entry after the deposit";
    EXPECT_EQ(screen_state.col, 45);

    keys.esc().f(4).key(TermKey::end);
    ASSERT_EQ(run(keys).kind, ProgramEnd::Kind::quit);
    auto cleared = [](EntryRecord e) {
        e.flags |= FLAG_CLEARED;
        return e;
    };
    EntryRecord phone_saved = phone;
    phone_saved.flags |= 1;   // category 1
    // Of five entries two were cleared and one deleted, which leaves 2. The opening balance stays,
    // and the reconciled one moves to 1200.00.
    AccountHeader saved{1, 2, ACCOUNT_CHECKING, 100000, 120000, 1986, 1988, phone.date};
    EXPECT_EQ(bytes_of("HOME.CUR"), encode_current_file(saved, std::vector<EntryRecord>{grocer, phone_saved}));
    EXPECT_EQ(bytes_of("HOME.986"),
              encode_year_file(ReconciledHeader{1, 1, ACCOUNT_CHECKING, 100000}, std::vector<EntryRecord>{cleared(deposit)}));
    // The empty year still gets a file, carrying 1000.00 + 500.00 = 1500.00 forward as the opening
    // balance of 1988.
    EXPECT_EQ(bytes_of("HOME.987"), encode_year_file(ReconciledHeader{1, 0, ACCOUNT_CHECKING, 150000}, {}));
    EXPECT_EQ(bytes_of("HOME.988"),
              encode_year_file(ReconciledHeader{1, 1, ACCOUNT_CHECKING, 150000}, std::vector<EntryRecord>{cleared(rent)}));
    std::vector<uint8_t> catalog = {2, 0, 'B', 'I', 'L', 'L', 'S'};
    // The name typed in small letters is stored in capitals and filled with zeros to its fixed
    // size.
    catalog.resize(2 + CATEGORY_NAME_SIZE, 0);
    EXPECT_EQ(bytes_of("CATALOG.LST"), catalog);
    // This is the balance of the last register line, uncleared entries included, not the
    // reconciled 1200.00.
    std::string summary = "HOME    \r\n 1134.50\r\n";
    EXPECT_EQ(bytes_of("BALANCE.DAT"), std::vector<uint8_t>(summary.begin(), summary.end()));
    // Comparing the full list also catches a working file left behind by the save.
    EXPECT_EQ(file_names(drive),
              (std::vector<std::string>{"BALANCE.DAT", "CATALOG.LST", "HOME.986", "HOME.987", "HOME.988", "HOME.CUR"}));
}

}  // namespace
