// The register screen: every column of a register line, the box, the status line with
// its reverse-video year and key bars, the scrolling window and the rebuilt screen.
#include "ledrik_state.h"
#include "register_screen.h"

#include "entries.h"
#include "headless.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr Amount RECONCILED = 100000;   // 1000.00

// A checking account with a table of 30 slots, a reconciled balance of 1000.00, the
// last date in 1986, and a clean screen.
struct RegisterScreen : ::testing::Test {
    LedrikState ledrik;

    RegisterScreen() {
        ledrik.reg.entry_table.assign(30, RegisterEntry{});
        // Slot 0 holds no entry here. Its balance is where the running balances start, so add()
        // can count slot 1 on from it in the same way as the later slots.
        ledrik.reg.entry_table[0].balance = RECONCILED;
        ledrik.account.header.account_type = ACCOUNT_CHECKING;
        ledrik.account.header.last_date = date_of(1986, 1, 1);
        // The status line prints this field, not the balance in slot 0, so both are set to the
        // same amount.
        ledrik.account.reconciled_balance_shown = RECONCILED;
        // The smaller of this and the disk budget is what the status line prints, hence LEFT = 25
        // in the redraw test.
        ledrik.slots_left = 25;
        ledrik.disk_records_left = 500;
        scr_reset();
    }

    // Puts the entry into the next slot with its running balance in slot order.
    int add(const EntryRecord& e) {
        Register& reg = ledrik.reg;
        // Entries are not linked into the date list; they only fill slots in turn. The balance
        // below reads the slot before, so entries must be added one after another, and the 30-slot
        // table has room for slots 1 to 29.
        int slot = reg.next_slot++;
        reg.entry_table[slot].entry = e;
        // A deleted entry stays in its slot but repeats the balance of the slot before it.
        Amount counted = (e.flags & FLAG_DELETED) ? 0 : e.amount;
        reg.entry_table[slot].balance = reg.entry_table[slot - 1].balance + counted;
        return slot;
    }

    // Entries 1 to n: deposits of 1.00 named "ENTRY k", dated January k of 1986.
    void add_deposits(int n) {
        // k is both the slot and the day of January, so on a fresh register entry k has the
        // balance 1000.00 + k: entry 1 shows 1001.00.
        for (int k = 1; k <= n; ++k)
            add(make_entry(date_of(1986, 1, k), FLAG_CREDIT, 0, "ENTRY " + std::to_string(k), 100));
    }
};

const std::string BLANK_ROW(80, ' ');
// Attribute rows have one letter per column: a dot for normal, R for reverse video.
const std::string NORMAL_ROW(80, '.');

const char* const BOX[3] = {
    "┌────────┬─────────────────────────┬──────┬───┬──────────┬──────────┬──────────┐",
    "│ DATE   │  DESCRIPTION            │  C#  │ X │ DEBIT    │ CREDIT   │ BALANCE  │",
    "├────────┼─────────────────────────┼──────┼───┼──────────┼──────────┼──────────┤",
};

void expect_cursor(int row, int col) {
    EXPECT_EQ(screen_state.row, row);
    EXPECT_EQ(screen_state.col, col);
}

// The description column (12-34) of a row, without its trailing blanks.
std::string description_on(int row) {
    // The byte form of the row has one byte per column, so offset 11 is column 12. In the text of
    // screen_row() a box character takes several bytes, and the offsets would no longer be
    // columns.
    std::string text = screen_row_bytes(row).substr(11, 23);
    // On an empty description find_last_not_of gives npos, and npos + 1 wraps to 0, so the result
    // is an empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

struct LineCase {
    const char* what;
    AccountType type;
    EntryRecord e;
    // Set directly, not summed from the amount, so a case can show a balance its entry alone would
    // not give.
    Amount balance;
    const char* row;
};

TEST_F(RegisterScreen, RegisterLinesShowEveryKindOfEntry) {
    // The sign alone does not choose the column: +150000 is a CREDIT in checking, while +3000 is a
    // DEBIT on a credit card, and both print without a sign. A number in the low bits of the flags
    // is the category, shown by the cross in place of the rule after the date; the cases with 3
    // and 1 have it. The 23 letters of CORNER GROCERY AND DELI fill the description exactly.
    const LineCase cases[] = {
        {"deposit: CREDIT column, blank check number", ACCOUNT_CHECKING,
         make_entry(date_of(1986, 1, 2), FLAG_CREDIT, 0, "PAYCHECK", 150000), 250000,
         "│ JAN  2 │ PAYCHECK                │      │   │          │  1500.00 │  2500.00 │"},
        {"cleared check 7 with a category and a full description", ACCOUNT_CHECKING,
         make_entry(date_of(1986, 1, 5), FLAG_DEBIT_ITEM | FLAG_CLEARED | 3, 7, "CORNER GROCERY AND DELI", -4550), 245450,
         "│ JAN  5 ┼ CORNER GROCERY AND DELI │    7 │ X │    45.50 │          │  2454.50 │"},
        {"deleted debit: D over X, the mask in DEBIT, the balance kept", ACCOUNT_CHECKING,
         make_entry(date_of(1986, 1, 9), FLAG_DEBIT_ITEM | FLAG_DELETED | FLAG_CLEARED, 102, "RENT", -80000), 245450,
         "│ JAN  9 │ DELETED                 │  102 │ D │ *****.** │          │  2454.50 │"},
        {"deleted credit: the mask in CREDIT", ACCOUNT_CHECKING,
         make_entry(date_of(1986, 1, 12), FLAG_CREDIT | FLAG_DELETED, 0, "REFUND", 2500), 245450,
         "│ JAN 12 │ DELETED                 │      │ D │          │ *****.** │  2454.50 │"},
        {"withdrawal into a negative balance", ACCOUNT_CHECKING,
         make_entry(date_of(1986, 2, 15), FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -2000), -500,
         "│ FEB 15 │ WITHDRAWAL              │      │   │    20.00 │          │    -5.00 │"},
        {"credit-card charge, stored positive, shows positive DEBIT", ACCOUNT_CREDIT_CARD,
         make_entry(date_of(1986, 3, 1), FLAG_DEBIT_ITEM, 0, "AUTO SHOP", 3000), 3000,
         "│ MAR  1 │ AUTO SHOP               │      │   │    30.00 │          │    30.00 │"},
        {"credit-card payment, stored negative, shows positive CREDIT", ACCOUNT_CREDIT_CARD,
         make_entry(date_of(1986, 3, 3), FLAG_CREDIT | FLAG_CLEARED | 1, 0, "PAYMENT", -2500), 500,
         "│ MAR  3 ┼ PAYMENT                 │      │ X │          │    25.00 │     5.00 │"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        scr_reset();
        ledrik.account.header.account_type = c.type;
        // Each case overwrites slot 1, so the cases do not depend on one another.
        ledrik.reg.entry_table[1].entry = c.e;
        ledrik.reg.entry_table[1].balance = c.balance;
        scr_goto(23, 1);
        draw_register_line(ledrik, 1);
        EXPECT_EQ(screen_row(23), c.row);
        EXPECT_EQ(screen_row_attrs(23), NORMAL_ROW);
        // Drawing a line must leave the cursor at the start of the next row, so that lines can be
        // drawn one below the other.
        expect_cursor(24, 1);
    }
}

TEST_F(RegisterScreen, HeaderIsThreeBoxLinesWithTheRulesOfTheLines) {
    scr_goto(1, 1);
    draw_register_header();
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(screen_row(r), BOX[r - 1]) << "row " << r;
        EXPECT_EQ(screen_row_attrs(r), NORMAL_ROW);
    }
    expect_cursor(4, 1);
}

struct StatusCase {
    const char* what;
    int16_t slots_left;
    // Wider than slots_left on purpose: 70000 cut to 16 bits would be 4464, which would wrongly
    // win over 9999 slots.
    int32_t disk_left;
    const char* key_bar;
    int entry;            // whose year is shown; 0 for the account's last date
    Amount reconciled;
    const char* row;
    const char* attrs;
};

TEST_F(RegisterScreen, StatusLineShowsTheSmallerBudgetTheYearAndTheKeyBar) {
    // Slot 1 is dated 1987 and the account's last date is in 1986, so the year on the line tells
    // which of the two was used. Slot 2 stays empty with a zero date.
    add(make_entry(date_of(1987, 6, 30), FLAG_CREDIT, 0, "DEPOSIT", 100));
    // The reverse-video parts are the year in columns 19-22 and the words MENU (27-30) and EXIT
    // (36-39); the key names F4 and F5 before them stay normal.
    const char* const entry_attrs =
        "..................RRRR....RRRR.....RRRR........................................";
    const StatusCase cases[] = {
        {"memory is the smaller budget", 40, 500, KEY_BAR_ENTRY, 0, RECONCILED,
         "LEFT =   40       1986  F4MENU   F5EXIT      RECONCILED BALANCE =   1000.00   ##", entry_attrs},
        {"the disk is the smaller budget; the year of entry 1", 200, 50, KEY_BAR_ENTRY, 1, RECONCILED,
         "LEFT =   50       1987  F4MENU   F5EXIT      RECONCILED BALANCE =   1000.00   ##", entry_attrs},
        {"disk room beyond 16 bits is compared whole", 9999, 70000, KEY_BAR_BROWSE, 0, -1234,
         "LEFT = 9999       1986  F1CATEGORY           RECONCILED BALANCE =    -12.34   ##",
         "..................RRRR....RRRRRRRR............................................."},
        {"the new line's slot, its date not typed yet, shows the last date's year", 40, 500, KEY_BAR_ENTRY, 2, RECONCILED,
         "LEFT =   40       1986  F4MENU   F5EXIT      RECONCILED BALANCE =   1000.00   ##", entry_attrs},
        {"an overdrawn disk budget", 10, -3, KEY_BAR_ENTRY, 0, 0,
         "LEFT =   -3       1986  F4MENU   F5EXIT      RECONCILED BALANCE =       .00   ##", entry_attrs},
        {"a balance wider than its field still stops at column 78", 10, 20, KEY_BAR_ENTRY, 0, 1234567890,
         "LEFT =   10       1986  F4MENU   F5EXIT      RECONCILED BALANCE = 12345678.90 ##", entry_attrs},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.what);
        scr_reset();
        scr_goto(25, 1);
        // The filler shows which columns the line writes: it must replace columns 1 to 78 and
        // leave the last two # alone, even when the balance is too wide.
        scr_puts(std::string(80, '#'));
        ledrik.slots_left = c.slots_left;
        ledrik.disk_records_left = c.disk_left;
        ledrik.account.key_bar = c.key_bar;
        ledrik.account.reconciled_balance_shown = c.reconciled;
        draw_status_line(ledrik, 23, 3, c.entry);
        EXPECT_EQ(screen_row(25), c.row);
        // The attribute strings cover 79 columns; the added dot is column 80.
        EXPECT_EQ(screen_row_attrs(25), std::string(c.attrs) + ".");
        // The row and column passed in are where the cursor goes afterwards, ready for the input
        // on the entry line.
        expect_cursor(23, 3);
        // Reverse video left on would spread to whatever is written next.
        EXPECT_EQ(screen_state.attr, ATTR_NORMAL);
    }
}

TEST_F(RegisterScreen, CategoryKeysReplaceLeftAndKeepTheRest) {
    add(make_entry(date_of(1990, 4, 1), FLAG_CREDIT, 0, "DEPOSIT", 100));
    // Drawn on a clean screen with no status line before it, so the year, the F4 and F5 keys and
    // the balance must come from this call as well.
    draw_category_keys(ledrik, 23, 12, 1);
    EXPECT_EQ(screen_row(25), "F1CAT    F2LIST   1990  F4MENU   F5EXIT      RECONCILED BALANCE =   1000.00     ");
    EXPECT_EQ(screen_row_attrs(25), "..RRR......RRRR...RRRR....RRRR.....RRRR.........................................");
    expect_cursor(23, 12);
}

TEST_F(RegisterScreen, ShowYearRewritesOnlyTheYearAndKeepsTheCursor) {
    draw_status_line(ledrik, 23, 1, 0);
    std::string before = screen_row(25);
    scr_goto(23, 30);
    // The argument counts years from 1900: 113 gives 2013.
    show_year(113);
    // Offsets 18 to 21 are columns 19 to 22, the year; the text on both sides must be what it was.
    EXPECT_EQ(screen_row(25), before.substr(0, 18) + "2013" + before.substr(22));
    // One column more on each side shows that the reverse video does not run over the year.
    EXPECT_EQ(screen_row_attrs(25).substr(17, 6), ".RRRR.");
    expect_cursor(23, 30);
    EXPECT_EQ(screen_state.attr, ATTR_NORMAL);
}

// Past 2027 the year comes from the date and its epoch: an entry of 2 January 2028
// (packed like 2 January 1900), the account's last date in 2031, and show_year's
// years since 1900 up to 2411.
TEST_F(RegisterScreen, YearsPast2027OnTheStatusLine) {
    add(make_entry(day_of(2028, 1, 2), FLAG_CREDIT, 0, "DEPOSIT", 100));
    // This sets the epoch together with the packed date; the packed date alone could not tell 2031
    // from 1903.
    set_header_last_date(ledrik.account.header, day_of(2031, 3, 3));
    draw_status_line(ledrik, 23, 3, 1);
    EXPECT_EQ(screen_row(25).substr(18, 4), "2028");
    draw_status_line(ledrik, 23, 3, 0);
    EXPECT_EQ(screen_row(25).substr(18, 4), "2031");
    show_year(511);
    EXPECT_EQ(screen_row(25).substr(18, 4), "2411");
}

// The letter filling each row, or '?' for a row that is not one letter all across.
std::string row_letters() {
    std::string out;
    for (int r = 1; r <= SCREEN_ROWS; ++r) {
        std::string row = screen_row_bytes(r);
        // A row scrolled in empty comes out as a blank, since it is one character all across too.
        out += row.find_first_not_of(row[0]) == std::string::npos ? row[0] : '?';
    }
    return out;
}

TEST_F(RegisterScreen, ScrollingMovesTheWindowUnderOrWithTheBox) {
    // Row r is filled with the r-th letter, so row 25 is Y. With entry n on row 23 and the earlier
    // ones above it, the box starts at row 21 - n. For entry 20 that is row 1, so the box still
    // moves up; from entry 21 on it has no room left and only rows 4-23 scroll. Rows 24 and 25
    // keep X and Y in each case.
    struct {
        const char* what;
        void (*scroll)();
        const char* letters;
    } cases[] = {
        {"up for entry 20: rows 1-23, the box moves", [] { scroll_register_up(20); },
         "BCDEFGHIJKLMNOPQRSTUVW XY"},
        {"up for entry 21: rows 4-23, the box stays", [] { scroll_register_up(21); },
         "ABCEFGHIJKLMNOPQRSTUVW XY"},
        {"down: rows 4-23", [] { scroll_register_down(); },
         "ABC DEFGHIJKLMNOPQRSTUVXY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scr_reset();
        for (int r = 1; r <= SCREEN_ROWS; ++r) {
            scr_goto(r, 1);
            scr_puts(std::string(80, static_cast<char>('A' + r - 1)));
        }
        scr_goto(10, 5);
        c.scroll();
        EXPECT_EQ(row_letters(), c.letters);
        expect_cursor(10, 5);
    }
}

TEST_F(RegisterScreen, RedrawWithFewEntriesPutsTheBoxRightAboveThem) {
    add_deposits(5);
    redraw_register(ledrik, 5);
    for (int r = 1; r <= 15; ++r) EXPECT_EQ(screen_row(r), BLANK_ROW) << "row " << r;
    // Entries 1 to 4 take rows 19-22 above the current line, which puts the three box rows on
    // 16-18.
    for (int r = 16; r <= 18; ++r) EXPECT_EQ(screen_row(r), BOX[r - 16]) << "row " << r;
    EXPECT_EQ(screen_row(19), "│ JAN  1 │ ENTRY 1                 │      │   │          │     1.00 │  1001.00 │");
    for (int k = 2; k <= 4; ++k) EXPECT_EQ(description_on(18 + k), "ENTRY " + std::to_string(k));
    // Entry 5 is the current one: its row is left blank for the caller to fill.
    EXPECT_EQ(screen_row(23), BLANK_ROW);
    EXPECT_EQ(screen_row(24), BLANK_ROW);
    EXPECT_EQ(screen_row(25), "LEFT =   25       1986  F4MENU   F5EXIT      RECONCILED BALANCE =   1000.00     ");
    expect_cursor(23, 1);
}

TEST_F(RegisterScreen, RedrawWithManyEntriesKeepsTheBoxOnTop) {
    add_deposits(20);
    // Dated a year after the account's last date, so that the status line shows whose year it
    // took.
    add(make_entry(date_of(1987, 1, 21), FLAG_CREDIT, 0, "ENTRY 21", 100));
    redraw_register(ledrik, 21);
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(screen_row(r), BOX[r - 1]) << "row " << r;
    // Rows 4-22 hold 19 entries, so entry 1 has dropped off under the box and entry k stands on
    // row k + 2.
    for (int k = 2; k <= 20; ++k) EXPECT_EQ(description_on(k + 2), "ENTRY " + std::to_string(k)) << "row " << k + 2;
    EXPECT_EQ(screen_row(23), BLANK_ROW);
    EXPECT_EQ(screen_row(24), BLANK_ROW);
    EXPECT_EQ(screen_row(25).substr(18, 4), "1987") << "the year of the current entry";
    expect_cursor(23, 1);
}

}  // namespace
