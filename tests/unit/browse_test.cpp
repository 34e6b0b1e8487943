// Browse and edit mode on a small register: where each key puts the cursor for each
// kind of entry, the marks and their counts, the description edited in place, date,
// check number and amount edits, and the ways in and out of the mode.
#include "account_fixture.h"
#include "browse.h"
#include "command_keys.h"
#include "headless.h"
#include "console/keys.h"
#include "ledrik_state.h"
#include "register_list.h"
#include "register_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Amounts are in cents. The running balances expected in this file start from this sum.
constexpr Amount RECONCILED = 100000;   // 1000.00
const PackedDate JAN_15 = date_of(1986, 1, 15);
constexpr int16_t TAB = 9;

// The two debit flags behave differently in browse mode: an entry with FLAG_DEBIT_ITEM has a
// description and a check number to edit, one with FLAG_DEBIT_PLAIN has neither. In a checking
// account debits are stored negative, so this check brings 1000.00 down to 987.66.
const EntryRecord CHECK = make_entry(JAN_15, FLAG_DEBIT_ITEM, 101, "GROCER", -1234);
const EntryRecord WITHDRAWAL = make_entry(JAN_15, FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -5000);
const EntryRecord CREDIT = make_entry(JAN_15, FLAG_CREDIT, 0, "DEPOSIT", 20000);
const EntryRecord CLEARED = make_entry(JAN_15, FLAG_DEBIT_ITEM | FLAG_CLEARED, 102, "RENT", -40000);
const EntryRecord DELETED = make_entry(JAN_15, FLAG_DEBIT_ITEM | FLAG_DELETED, 103, "OOPS", -100);

// A checking account with 1000.00 reconciled, no entries yet, and a clean screen.
struct Browse : ::testing::Test {
    LedrikState ledrik;

    Browse() { reset(); }

    // Table-driven tests call this before each row so that no entry, count or waiting key carries
    // over from the row before.
    void reset() {
        ledrik = LedrikState{};
        ledrik.reg.entry_table.assign(60, RegisterEntry{});
        AccountHeader& h = ledrik.account.header;
        h.account_type = ACCOUNT_CHECKING;
        h.reconciled_balance = RECONCILED;
        h.last_date = JAN_15;
        // Comes after the header is filled in, since the load takes the opening balance from it.
        // Slot 0 then carries that balance and entries start at slot 1, which is why add() can
        // look at slot s - 1 even for the first entry.
        register_load(ledrik.reg, h, {});
        ledrik.account.reconciled_balance_shown = RECONCILED;
        ledrik.account.key_bar = KEY_BAR_BROWSE;
        // This is the 50 that the status line shows after LEFT =.
        ledrik.slots_left = 50;
        ledrik.disk_records_left = 500;
        scr_reset();
        // A key pushed back by one case would otherwise be the first one read by the next.
        clear_push_back(ledrik.pushed_keys);
    }

    // Types the entry as the entry loop does, and counts its mark as browse mode would
    // have when it set it; a deleted entry adds nothing to the balance.
    int add(const EntryRecord& e) {
        // Returns the slot the entry went into. The entry is added as unmarked arithmetic would
        // have it; the branches below then bring balance and counts in line with its flags.
        int s = type_entry(ledrik, e);
        OpenAccount& a = ledrik.account;
        if (e.flags & FLAG_DELETED) {
            // A deleted entry repeats the balance of the line above. DELETED alone in the register
            // leaves 1000.00, not 999.00.
            slot(s).balance = slot(s - 1).balance;
            ++a.deleted_count;
        } else if (e.flags & FLAG_CLEARED) {
            ++a.cleared_count;
            // Only the reconciled balance moves; the running balance already includes the amount.
            // With CLEARED it becomes 1000.00 - 400.00 = 600.00, the starting point of the marks
            // table.
            a.reconciled_balance_shown += e.amount;
        }
        return s;
    }
    // Slots are in the order of typing, which is also the order on the screen. Date order is a
    // separate matter, kept in the next links.
    RegisterEntry& slot(int s) { return ledrik.reg.entry_table[s]; }
    // The slot the next new entry would take, so the last entry is at n() - 1.
    int n() const { return ledrik.reg.next_slot; }
    const OpenAccount& account() const { return ledrik.account; }

    // The screen of the date field of the new entry, as the entry loop leaves it.
    void show() {
        redraw_register(ledrik, n());
        // The bar and the blank fill columns 1 and 2 of the new entry's line, leaving the cursor
        // on row 23, column 3.
        scr_printf("%c ", COLUMN_BAR);
    }

    // The cursor on an entry of the screen from show(), in the given column, as the
    // key loop leaves it before reading the next key.
    BrowseState at(int s, int col) {
        // Built by hand so that a test can start anywhere without keys to get there. It holds only
        // for a list that has not scrolled, with the last entry on LAST_ENTRY_ROW.
        BrowseState b;
        b.n = n();
        b.last_slot = n() - 1;
        b.slot = s;
        // Counts up from the last entry: with five entries, slot 1 is four rows above row 22, on
        // row 18.
        b.row = LAST_ENTRY_ROW - (b.last_slot - s);
        b.col = col;
        // Column and field must agree, because the tests check both after each key.
        b.field = field_of(col);
        // The real cursor is moved too, since tests compare the screen's position as well as the
        // state's.
        scr_goto(b.row, b.col);
        return b;
    }

    // Maps a column to its field for both the starting state and the expected one. Any column not
    // named here counts as CREDIT, so callers must pass a column where a field can be.
    static int field_of(int col) {
        if (col == DATE_COL) return FIELD_DATE;
        if (col >= DESCRIPTION_FIRST_COL && col <= DESCRIPTION_LAST_COL) return FIELD_DESCRIPTION;
        if (col == CHECK_NUMBER_COL) return FIELD_CHECK_NUMBER;
        if (col == MARK_COL) return FIELD_MARK;
        return col == DEBIT_COL ? FIELD_DEBIT : FIELD_CREDIT;
    }
};

std::string key_name(int key) {
    switch (key) {
    case KEY_RIGHT: return "Right";
    case KEY_LEFT: return "Left";
    case TAB: return "Tab";
    case KEY_UP: return "Up";
    case KEY_DOWN: return "Down";
    case KEY_BACKSPACE_CHAR: return "Backspace";
    case KEY_DEL_CHAR: return "DEL";
    // Anything else is shown as its character; the result serves only the trace of a failing case.
    default: return std::string(1, static_cast<char>(key));
    }
}

// ---- Columns and fields ------------------------------------------------------------

struct Move {
    // Screen columns, counted from 1, before and after the key.
    int from, key, to;
    bool bell;
};

struct KindMoves {
    const char* kind;
    EntryRecord e;
    std::vector<Move> moves;
};

TEST_F(Browse, RightLeftAndTabByColumnAndKindOfEntry) {
    // Fields start at column 3 (date), 12 to 34 (description), 41 (check number), 45 (mark), 56
    // (DEBIT) and 67 (CREDIT). Right and Left step by character inside the description and by
    // field elsewhere, while Tab leaves the description at once: from 20, Right gives 21 but Tab
    // gives 41. A key with no field left to go to rings and stays put.
    const KindMoves kinds[] = {
        {"check", CHECK,
         {{3, KEY_RIGHT, 12, false}, {12, KEY_RIGHT, 13, false}, {20, KEY_RIGHT, 21, false},
          {34, KEY_RIGHT, 41, false}, {41, KEY_RIGHT, 45, false}, {45, KEY_RIGHT, 56, false},
          {56, KEY_RIGHT, 56, true},
          {3, KEY_LEFT, 3, true}, {12, KEY_LEFT, 3, false}, {20, KEY_LEFT, 19, false},
          {34, KEY_LEFT, 33, false}, {41, KEY_LEFT, 34, false}, {45, KEY_LEFT, 41, false},
          {56, KEY_LEFT, 45, false}, {56, KEY_BACKSPACE_CHAR, 45, false}, {41, KEY_DEL_CHAR, 34, false},
          {3, TAB, 12, false}, {20, TAB, 41, false}, {34, TAB, 41, false}, {41, TAB, 45, false},
          {45, TAB, 56, false}, {56, TAB, 56, true}}},
        {"withdrawal: no description, check number or CREDIT", WITHDRAWAL,
         {{3, KEY_RIGHT, 45, false}, {45, KEY_RIGHT, 56, false}, {56, KEY_RIGHT, 56, true},
          {3, KEY_LEFT, 3, true}, {45, KEY_LEFT, 3, false}, {56, KEY_LEFT, 45, false},
          {3, TAB, 45, false}, {45, TAB, 56, false}, {56, TAB, 56, true}}},
        {"credit: no description, check number or DEBIT", CREDIT,
         {{3, KEY_RIGHT, 45, false}, {45, KEY_RIGHT, 67, false}, {67, KEY_RIGHT, 67, true},
          {3, KEY_LEFT, 3, true}, {45, KEY_LEFT, 3, false}, {67, KEY_LEFT, 45, false},
          {3, TAB, 45, false}, {45, TAB, 67, false}, {67, TAB, 67, true}}},
        {"cleared check: no amount", CLEARED,
         {{3, KEY_RIGHT, 12, false}, {34, KEY_RIGHT, 41, false}, {41, KEY_RIGHT, 45, false},
          {45, KEY_RIGHT, 45, true},
          {12, KEY_LEFT, 3, false}, {41, KEY_LEFT, 34, false}, {45, KEY_LEFT, 41, false},
          {3, TAB, 12, false}, {20, TAB, 41, false}, {41, TAB, 45, false}, {45, TAB, 45, true}}},
        {"deleted check: the date and the mark only", DELETED,
         {{3, KEY_RIGHT, 45, false}, {45, KEY_RIGHT, 45, true},
          {3, KEY_LEFT, 3, true}, {45, KEY_LEFT, 3, false},
          {3, TAB, 45, false}, {45, TAB, 45, true}}},
    };
    for (const KindMoves& k : kinds) {
        // Written straight into slot 1, without add(), because these keys depend only on the kind
        // of entry and not on balances or the drawn screen.
        ledrik.reg.entry_table[1].entry = k.e;
        ledrik.reg.next_slot = 2;
        for (const Move& m : k.moves) {
            SCOPED_TRACE(std::string(k.kind) + ": " + key_name(m.key) + " from column " + std::to_string(m.from));
            // A fresh state for each move, so that one wrong step does not upset the moves after
            // it.
            BrowseState b = at(1, m.from);
            // The counter runs on through the loop, so only the difference tells whether this key
            // rang.
            int bells = screen_state.bell_count;
            EXPECT_EQ(browse_key(ledrik, b, m.key), BrowseStep::go_on);
            EXPECT_EQ(b.col, m.to);
            EXPECT_EQ(b.field, field_of(m.to));
            EXPECT_EQ(screen_state.bell_count - bells, m.bell ? 1 : 0);
            EXPECT_EQ(screen_state.row, LAST_ENTRY_ROW);
            EXPECT_EQ(screen_state.col, m.to);
        }
    }
}

// Five entries of mixed kinds, so that each step lands on an entry with other fields than the one
// left. An amount column goes to whichever amount the new entry has, or to the mark if it is
// cleared and has none; a description or check number column that is missing there falls back to
// the date.
TEST_F(Browse, UpAndDownTakeTheColumnOnlyWhereTheNewEntryHasIt) {
    add(CHECK);        // slot 1, row 18
    add(CLEARED);      // slot 2, row 19
    add(CREDIT);       // slot 3, row 20
    add(WITHDRAWAL);   // slot 4, row 21
    add(CHECK);        // slot 5, row 22
    show();
    const struct {
        const char* what;
        int slot, col, key, to_slot, to_col;
    } cases[] = {
        {"a DEBIT amount onto a cleared entry: the mark, no bell", 1, 56, KEY_DOWN, 2, 45},
        {"a CREDIT amount onto a cleared entry", 3, 67, KEY_UP, 2, 45},
        {"DEBIT onto a credit: its CREDIT", 4, 56, KEY_UP, 3, 67},
        {"CREDIT onto a withdrawal: its DEBIT", 3, 67, KEY_DOWN, 4, 56},
        {"DEBIT onto a check keeps DEBIT", 4, 56, KEY_DOWN, 5, 56},
        {"the description onto a cleared check stays", 1, 20, KEY_DOWN, 2, 20},
        {"the description onto a credit: the date", 2, 20, KEY_DOWN, 3, 3},
        {"the check number onto a withdrawal: the date", 5, 41, KEY_UP, 4, 3},
        {"the mark column stays the mark column", 2, 45, KEY_DOWN, 3, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BrowseState b = at(c.slot, c.col);
        int bells = screen_state.bell_count;
        EXPECT_EQ(browse_key(ledrik, b, c.key), BrowseStep::go_on);
        EXPECT_EQ(b.slot, c.to_slot);
        // The last of the five entries is on LAST_ENTRY_ROW, so slot 3 is expected two rows above
        // it.
        EXPECT_EQ(b.row, LAST_ENTRY_ROW - (5 - c.to_slot));
        EXPECT_EQ(b.col, c.to_col);
        EXPECT_EQ(b.field, field_of(c.to_col));
        EXPECT_EQ(screen_state.bell_count, bells);
    }
}

// ---- Marks -------------------------------------------------------------------------

struct MarkCase {
    const char* what;
    EntryRecord e;
    int key;
    // The flags as a whole, so the case also fails if the key disturbs the debit or credit flag.
    uint16_t flags_after;
    int cleared, deleted;    // the counts after the key
    Amount shown;            // reconciled_balance_shown after the key
    bool bell;
    bool moved;              // the cursor went on to the next entry
    char column_45;          // what row 21 shows in the mark column
};

TEST_F(Browse, MarkColumnKeys) {
    const Amount C = RECONCILED;
    // X and D exclude each other, and a blank must take one off before the other can be set. The
    // counts and the reconciled balance have to follow: CLEARED starts at 600.00 shown and a blank
    // gives the 400.00 back. A deletion leaves the reconciled balance alone. A key that changes
    // nothing does not move the cursor on.
    const MarkCase cases[] = {
        {"X clears and adds the amount", CHECK, 'X', FLAG_DEBIT_ITEM | FLAG_CLEARED, 1, 0, C - 1234, false, true, 'X'},
        {"x too", CREDIT, 'x', FLAG_CREDIT | FLAG_CLEARED, 1, 0, C + 20000, false, true, 'X'},
        {"D deletes", CHECK, 'd', FLAG_DEBIT_ITEM | FLAG_DELETED, 0, 1, C, false, true, 'D'},
        {"space takes the X off", CLEARED, ' ', FLAG_DEBIT_ITEM, 0, 0, C, false, true, ' '},
        {"space undeletes", DELETED, ' ', FLAG_DEBIT_ITEM, 0, 0, C, false, true, ' '},
        {"X on a deleted entry rings", DELETED, 'X', DELETED.flags, 0, 1, C, true, false, 'D'},
        {"D on a cleared entry rings", CLEARED, 'D', CLEARED.flags, 1, 0, C - 40000, true, false, 'X'},
        {"X on a cleared entry rings", CLEARED, 'X', CLEARED.flags, 1, 0, C - 40000, true, false, 'X'},
        {"space on an unmarked entry does nothing", CHECK, ' ', CHECK.flags, 0, 0, C, false, false, ' '},
        {"another key rings", CHECK, 'Q', CHECK.flags, 0, 0, C, true, false, ' '},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        add(c.e);
        // A second entry gives the cursor somewhere to go after a mark; it also puts the entry
        // under test on row 21.
        add(WITHDRAWAL);
        show();
        BrowseState b = at(1, MARK_COL);
        int bells = screen_state.bell_count;
        EXPECT_EQ(browse_key(ledrik, b, c.key), BrowseStep::go_on);
        EXPECT_EQ(slot(1).entry.flags, c.flags_after);
        EXPECT_EQ(account().cleared_count, c.cleared);
        EXPECT_EQ(account().deleted_count, c.deleted);
        EXPECT_EQ(account().reconciled_balance_shown, c.shown);
        EXPECT_EQ(screen_state.bell_count - bells, c.bell ? 1 : 0);
        EXPECT_EQ(b.slot, c.moved ? 2 : 1);
        EXPECT_EQ(b.col, MARK_COL);
        // screen_row_bytes gives one byte per column, so column 45 is at index 44. In the text
        // from screen_row the box characters take several bytes and such an index would miss.
        EXPECT_EQ(screen_row_bytes(21)[MARK_COL - 1], c.column_45);
        EXPECT_EQ(screen_state.row, c.moved ? 22 : 21);
    }
}

// With no entry below, the mark is set but the cursor stays. The running balance remains 1187.66,
// since clearing does not change it, while the reconciled balance goes from 1000.00 to 1200.00.
TEST_F(Browse, MarkingTheLastEntryKeepsTheCursorOnItAndShowsTheBalance) {
    add(CHECK);
    add(CREDIT);
    show();
    BrowseState b = at(2, MARK_COL);
    browse_key(ledrik, b, 'X');
    EXPECT_EQ(b.slot, 2);
    EXPECT_EQ(b.row, 22);
    EXPECT_EQ(screen_state.row, 22);
    EXPECT_EQ(screen_state.col, MARK_COL);
    EXPECT_EQ(screen_row(22), "│ JAN 15 │ DEPOSIT                 │      │ X │          │   200.00 │  1187.66 │");
    EXPECT_EQ(screen_row(25), "LEFT =   50       1986  F1CATEGORY           RECONCILED BALANCE =   1200.00     ");
    // R marks the stressed columns: the year at 19 to 22 and the word CATEGORY at 27 to 34. The
    // redraw of the balance must leave them so.
    EXPECT_EQ(screen_row_attrs(25), std::string(18, '.') + "RRRR" + "...." + std::string(8, 'R') + std::string(46, '.'));
}

TEST_F(Browse, MarkingTheLastEntryOnRow23KeepsTheCursorOnIt) {
    for (int k = 0; k < 20; ++k) add(CREDIT);
    // 19 up brings entry 1 in at the top, 19 down puts the last entry on row 23.
    KeyScript keys;
    // At first rows 4 to 22 show entries 2 to 20. The first 18 keys climb to entry 2 on row 4, and
    // the 19th scrolls entry 1 in, which pushes entry 20 down to row 23.
    for (int k = 0; k < 19; ++k) keys.key(TermKey::up);
    for (int k = 0; k < 19; ++k) keys.key(TermKey::down);
    // On a credit, Tab goes from the date straight to the mark column, where the x takes effect.
    keys.byte(TAB).text("x");
    ProgramEnd end = run_headless([&] {
        show();
        browse_register(ledrik, n());
    }, keys);
    // The script runs out while browse mode is still waiting for a key, so the screen can be
    // examined as it stands in the middle of browsing.
    EXPECT_EQ(end.kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(screen_state.row, 23);
    EXPECT_EQ(screen_state.col, MARK_COL);
    // Twenty deposits of 200.00 on top of 1000.00 give 5000.00; the checks below show that the
    // mark did not scroll or redraw the list in another place.
    EXPECT_EQ(screen_row(23), "│ JAN 15 │ DEPOSIT                 │      │ X │          │   200.00 │  5000.00 │");
    EXPECT_EQ(screen_row(22), "│ JAN 15 │ DEPOSIT                 │      │   │          │   200.00 │  4800.00 │");
    EXPECT_EQ(screen_row(4), "│ JAN 15 │ DEPOSIT                 │      │   │          │   200.00 │  1200.00 │")
        << "entry 1 still at the top";
    EXPECT_EQ(slot(20).entry.flags, FLAG_CREDIT | FLAG_CLEARED);
}

// Eighteen entries fill rows 5 to 22, so entry 1 is already in view and nothing may scroll: row 4
// must still hold the line of the box. Home also leaves the description column for the date.
TEST_F(Browse, HomeWithFewerThan19EntriesGoesStraightToTheFirst) {
    for (int k = 0; k < 18; ++k) add(CHECK);   // entry 1 on row 5, under the box
    show();
    BrowseState b = at(10, 20);
    browse_key(ledrik, b, KEY_HOME);
    EXPECT_EQ(b.slot, 1);
    EXPECT_EQ(b.row, 5);
    EXPECT_EQ(b.col, DATE_COL);
    EXPECT_EQ(b.field, FIELD_DATE);
    EXPECT_EQ(screen_state.row, 5);
    EXPECT_EQ(screen_state.col, 3);
    EXPECT_EQ(screen_row(4), "├────────┼─────────────────────────┼──────┼───┼──────────┼──────────┼──────────┤");
}

TEST_F(Browse, DeletingAndUndeletingRebalanceTheLinesBelow) {
    add(CREDIT);       // 1200.00
    add(CHECK);        // 1187.66, slot 2
    add(WITHDRAWAL);   // 1137.66
    add(CHECK);        // 1125.32
    show();
    BrowseState b = at(2, MARK_COL);
    browse_key(ledrik, b, 'D');
    // The deleted check now repeats the 1200.00 above it, and each balance below rises by its
    // 12.34: 1137.66 becomes 1150.00 and 1125.32 becomes 1137.66.
    EXPECT_EQ(slot(2).balance, 120000);
    EXPECT_EQ(slot(3).balance, 115000);
    EXPECT_EQ(slot(4).balance, 113766);
    EXPECT_EQ(screen_row(19), "│ JAN 15 │ DEPOSIT                 │      │   │          │   200.00 │  1200.00 │");
    EXPECT_EQ(screen_row(20), "│ JAN 15 │ DELETED                 │  101 │ D │ *****.** │          │  1200.00 │");
    EXPECT_EQ(screen_row(21), "│ JAN 15 │ WITHDRAWAL              │      │   │    50.00 │          │  1150.00 │");
    EXPECT_EQ(screen_row(22), "│ JAN 15 │ GROCER                  │  101 │   │    12.34 │          │  1137.66 │");
    EXPECT_EQ(screen_row(23), "│" + std::string(79, ' ')) << "the new entry's line is left alone";
    EXPECT_EQ(b.slot, 3);   // gone on to the next entry

    // Marking moved the cursor on to slot 3, so the state is built again to put it back on the
    // deleted entry.
    b = at(2, MARK_COL);
    browse_key(ledrik, b, ' ');
    // The amount itself was kept while the entry was deleted, so taking the mark off restores the
    // first balances exactly.
    EXPECT_EQ(slot(4).balance, 112532);
    EXPECT_EQ(screen_row(20), "│ JAN 15 │ GROCER                  │  101 │   │    12.34 │          │  1187.66 │");
    EXPECT_EQ(screen_row(22), "│ JAN 15 │ GROCER                  │  101 │   │    12.34 │          │  1125.32 │");
}

// ---- Into and out of browse mode ----------------------------------------------------

struct LoopCase {
    const char* what;
    int entries;
    KeyScript keys;
    int bells;
    int row, col;   // the cursor when browse mode has returned
};

TEST_F(Browse, WaysOutOfBrowseMode) {
    // Each way out ends on row 23, column 3, where the new entry's date is typed. Up on the first
    // entry rings and does not leave. F4, F5 and Ctrl-C ring once each, three in all, and the Down
    // after them still works.
    const LoopCase cases[] = {
        {"no entries: back at once, reading no key", 0, KeyScript(), 0, 23, 3},
        {"Down on the last entry", 3, KeyScript().key(TermKey::down), 0, 23, 3},
        {"CR on the last entry, from any column", 3, KeyScript().key(TermKey::right).enter(), 0, 23, 3},
        {"Up on slot 1 rings, then down to the end", 1, KeyScript().key(TermKey::up).key(TermKey::down), 1, 23, 3},
        {"ESC from the first of three", 3, KeyScript().key(TermKey::up).key(TermKey::up).esc(), 0, 23, 3},
        {"F4, F5 and Ctrl-C are plain keys here", 2,
         KeyScript().key(TermKey::right).f(4).f(5).ctrl('c').key(TermKey::down), 3, 23, 3},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        for (int k = 0; k < c.entries; ++k) add(CHECK);
        ProgramEnd end = run_headless([&] {
            show();
            browse_register(ledrik, n());
        }, c.keys);
        // A normal end shows that browse mode returned by itself; had it gone on reading, the
        // script would have run out first.
        EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
        EXPECT_EQ(screen_state.bell_count, c.bells);
        EXPECT_EQ(screen_state.row, c.row);
        EXPECT_EQ(screen_state.col, c.col);
        // Commands must be back on after leaving, whichever way was taken.
        EXPECT_EQ(ledrik.commands_off, 0);
        EXPECT_EQ(account().quit_flag, 0);
    }
}

// The script stops after one key, so browse mode never returns and the state is seen from inside
// it. With a single entry, Up has nowhere to go and the cursor stays on row 22.
TEST_F(Browse, CommandsAreOffWhileBrowsing) {
    add(CHECK);
    ProgramEnd end = run_headless([&] {
        show();
        browse_register(ledrik, n());
    }, KeyScript().key(TermKey::up));
    EXPECT_EQ(end.kind, ProgramEnd::Kind::script_end);
    EXPECT_EQ(ledrik.commands_off, 1);
    EXPECT_EQ(screen_state.row, 22);
    EXPECT_EQ(screen_state.col, 3);
}

// Inside the date, check number and amount editors too, F4, F5 and Ctrl-C are plain
// keys that the field refuses: nothing is saved or left, and typing goes on.
TEST_F(Browse, CommandKeysArePlainKeysInTheFieldEditors) {
    add(CHECK);
    KeyScript k;
    k.text("j").f(5).f(4).ctrl('c').text(" 1\r");            // the date: JAN 1
    // A finished edit leaves the cursor on its field, so two Tabs lead from the date past the
    // description to the check number, and the next two past the mark to the DEBIT amount.
    k.byte(TAB).byte(TAB).text("5").f(5).ctrl('c').text("6\r");   // the check number: 56
    k.byte(TAB).byte(TAB).text("7").f(4).ctrl('c').enter();         // the DEBIT amount: 7.00
    k.key(TermKey::down);
    ProgramEnd end = run_headless([&] {
        show();
        browse_register(ledrik, n());
    }, k);
    ASSERT_EQ(end.kind, ProgramEnd::Kind::normal);
    // One bell for each refused key: three in the date, two in the check number and two in the
    // amount.
    EXPECT_EQ(screen_state.bell_count, 7);
    EXPECT_EQ(slot(1).entry.date, date_of(1986, 1, 1));
    EXPECT_EQ(slot(1).entry.check_number, 56);
    EXPECT_EQ(slot(1).entry.amount, -700);
    // The amount ends up as 7.00, so the balance is 1000.00 - 7.00 = 993.00.
    EXPECT_EQ(screen_row(22), "│ JAN  1 │ GROCER                  │   56 │   │     7.00 │          │   993.00 │");
    EXPECT_EQ(screen_row(25).substr(0, 5), "LEFT ") << "no question was asked";
}

// ---- Field edits -------------------------------------------------------------------

struct DescriptionCase {
    const char* what;
    int col;             // where the cursor starts
    int key;
    std::string stored;  // the description afterwards
    std::string shown;   // columns 12 to 34 of the row
    int col_after;
    bool bell;
};

TEST_F(Browse, TheDescriptionIsEditedInPlace) {
    // Column 12 is the first character, so column 14 is the O of GROCER. Column 20 is the ninth
    // character, two beyond the end, hence the two blanks before X. Column 34 is the 23rd and
    // last: the letter is stored, but the cursor cannot go on and the bell rings. Letters are
    // stored as capitals and blanks at the end are dropped.
    const DescriptionCase cases[] = {
        {"a letter over the one under the cursor", 14, 'u', "GRUCER", "GRUCER", 15, false},
        {"Ins opens a blank and shifts the rest right", 14, KEY_INS, "GR OCER", "GR OCER", 14, false},
        {"Del closes up", 14, KEY_DEL, "GRCER", "GRCER", 14, false},
        {"Del on the first character", 12, KEY_DEL, "ROCER", "ROCER", 12, false},
        {"typing beyond the text pads with blanks", 20, 'x', "GROCER  X", "GROCER  X", 21, false},
        {"the last column keeps the cursor and rings", 34, 'z', "GROCER                Z",
         "GROCER                Z", 34, true},
        {"a blank over the last character is cut off", 17, ' ', "GROCE", "GROCE", 18, false},
        {"a control key rings", 14, KEY_PGUP, "GROCER", "GROCER", 14, true},
    };
    for (const DescriptionCase& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        add(CHECK);
        show();
        BrowseState b = at(1, c.col);
        int bells = screen_state.bell_count;
        browse_key(ledrik, b, c.key);
        EXPECT_EQ(entry_description(slot(1).entry), c.stored);
        // Columns 12 to 34, padded, so that characters left over from the old text would show up.
        EXPECT_EQ(screen_row_bytes(22).substr(11, 23), c.shown + std::string(23 - c.shown.size(), ' '));
        // Columns 35 to 46, from the blank after the description to the mark field. Ins and Del
        // shift text and must not push or pull anything beyond column 34.
        EXPECT_EQ(screen_row_bytes(22).substr(34, 12), " \xB3  101 \xB3   ") << "the rest of the line stays";
        EXPECT_EQ(b.col, c.col_after);
        EXPECT_EQ(screen_state.col, c.col_after);
        EXPECT_EQ(screen_state.bell_count - bells, c.bell ? 1 : 0);
    }
}

TEST_F(Browse, AllBlanksLeaveAnEmptyDescription) {
    add(make_entry(JAN_15, FLAG_DEBIT_ITEM, 5, "AB", -100));
    show();
    BrowseState b = at(1, DESCRIPTION_FIRST_COL);
    browse_key(ledrik, b, ' ');
    // The first blank leaves " B", since a blank in front is kept; only the second leaves nothing
    // but blanks.
    browse_key(ledrik, b, ' ');
    EXPECT_EQ(entry_description(slot(1).entry), "");
    // The stored field must be all zero bytes, not blanks, right up to its full size.
    EXPECT_EQ(std::string(slot(1).entry.description, DESCRIPTION_SIZE), std::string(DESCRIPTION_SIZE, '\0'));
}

TEST_F(Browse, ANewDateRelinksTheEntryButKeepsItsLineAndBalance) {
    add(make_entry(date_of(1986, 1, 5), FLAG_CREDIT, 0, "A", 100));
    add(make_entry(date_of(1986, 1, 10), FLAG_CREDIT, 0, "B", 200));
    add(make_entry(date_of(1986, 1, 20), FLAG_CREDIT, 0, "C", 300));
    ProgramEnd end = run_headless([&] {
        show();
        BrowseState b = at(3, DATE_COL);
        // The first key is passed in directly, as the key loop would hand it over; the date editor
        // reads the rest from the script.
        browse_key(ledrik, b, 'j');   // J, space, 1, CR: January 1
        EXPECT_EQ(b.slot, 3);
    }, KeyScript().text(" 1\r"));
    ASSERT_EQ(end.kind, ProgramEnd::Kind::normal);
    EXPECT_EQ(slot(3).entry.date, date_of(1986, 1, 1));
    // The last entry by slot counts here, not the latest date: the value goes back to January 1
    // although B is on January 10.
    EXPECT_EQ(account().header.last_date, date_of(1986, 1, 1)) << "the last entry's date is the account's last date";
    std::vector<int> order;
    // Walks the date-ordered links from the head until NO_SLOT, giving slot numbers in date order.
    for (SlotRef s = ledrik.reg.head; s != NO_SLOT; s = slot(s).next) order.push_back(s);
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
    // Running balances follow the order of the lines. C is now the earliest by date but keeps
    // 1000.00 + 1.00 + 2.00 + 3.00 = 1006.00.
    EXPECT_EQ(slot(3).balance, 100600);
    EXPECT_EQ(screen_row(21), "│ JAN 10 │ B                       │      │   │          │     2.00 │  1003.00 │");
    EXPECT_EQ(screen_row(22), "│ JAN  1 │ C                       │      │   │          │     3.00 │  1006.00 │");
    EXPECT_EQ(screen_state.row, 22);
    EXPECT_EQ(screen_state.col, 3);
}

// The smallest list in which the order can change: the last entry becomes the head, and both links
// have to be set anew.
TEST_F(Browse, WithTwoEntriesANewDateStillReordersTheList) {
    add(make_entry(date_of(1986, 1, 5), FLAG_CREDIT, 0, "A", 100));
    add(make_entry(date_of(1986, 1, 10), FLAG_CREDIT, 0, "B", 200));
    ProgramEnd end = run_headless([&] {
        show();
        BrowseState b = at(2, DATE_COL);
        browse_key(ledrik, b, 'j');
    }, KeyScript().text(" 1\r"));
    ASSERT_EQ(end.kind, ProgramEnd::Kind::normal);
    std::vector<int> order;
    for (SlotRef s = ledrik.reg.head; s != NO_SLOT; s = slot(s).next) order.push_back(s);
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST_F(Browse, UpInAnEmptiedDateStartsItOverFromTheSameFirstKey) {
    add(make_entry(date_of(1986, 1, 15), FLAG_DEBIT_ITEM, 7, "GROCER", -100));
    ProgramEnd end = run_headless([&] {
        show();
        BrowseState b = at(1, DATE_COL);
        browse_key(ledrik, b, 'j');   // J, backspace, Up: the J again, then F is refused, then 3, CR
    }, KeyScript().byte(8).key(TermKey::up).text("f 3\r"));
    ASSERT_EQ(end.kind, ProgramEnd::Kind::normal);
    EXPECT_EQ(slot(1).entry.date, date_of(1986, 1, 3));
    // The bell belongs to the F. Backspace and Up ring none, and Up is taken by the date field
    // here instead of moving to another entry.
    EXPECT_EQ(screen_state.bell_count, 1);
}

TEST_F(Browse, CheckNumbersAndAmounts) {
    struct Case {
        const char* what;
        // The account type decides the sign under which an amount is stored, so it is part of the
        // case.
        AccountType type;
        EntryRecord e;
        int col;
        KeyScript rest;   // after the first key
        int first_key;
        // The expected check number and amount are both checked in each case, so editing one must
        // leave the other as it was.
        int16_t check;
        Amount amount;
        int bells;
        const char* row;
    } cases[] = {
        {"a new check number, shown as stored", ACCOUNT_CHECKING, CHECK, CHECK_NUMBER_COL, KeyScript().text("047\r"),
         '0', 47, -1234, 0,
         "│ JAN 15 │ GROCER                  │   47 │   │    12.34 │          │   987.66 │"},
        {"a keypad key types its digit", ACCOUNT_CHECKING, CHECK, CHECK_NUMBER_COL, KeyScript().enter(), KEY_PGDN, 3,
         -1234, 0, "│ JAN 15 │ GROCER                  │    3 │   │    12.34 │          │   987.66 │"},
        {"a letter rings and keeps the check number", ACCOUNT_CHECKING, CHECK, CHECK_NUMBER_COL, KeyScript(), 'a', 101,
         -1234, 1, "│ JAN 15 │ GROCER                  │  101 │   │    12.34 │          │   987.66 │"},
        {"a DEBIT amount is stored negative", ACCOUNT_CHECKING, CHECK, DEBIT_COL, KeyScript().text("5.5\r"), '2',
         101, -2550, 0, "│ JAN 15 │ GROCER                  │  101 │   │    25.50 │          │   974.50 │"},
        {"a CREDIT amount positive", ACCOUNT_CHECKING, CREDIT, CREDIT_COL, KeyScript().text("5\r"), '.', 0, 50, 0,
         "│ JAN 15 │ DEPOSIT                 │      │   │          │      .50 │  1000.50 │"},
        {"a card's charge positive", ACCOUNT_CREDIT_CARD, make_entry(JAN_15, FLAG_DEBIT_ITEM, 0, "SHOP", 700),
         DEBIT_COL, KeyScript().enter(), '9', 0, 900, 0,
         "│ JAN 15 │ SHOP                    │      │   │     9.00 │          │  1009.00 │"},
        {"a card's payment negative", ACCOUNT_CREDIT_CARD, make_entry(JAN_15, FLAG_CREDIT, 0, "PAYMENT", -700),
         CREDIT_COL, KeyScript().text("0\r"), '1', 0, -1000, 0,
         "│ JAN 15 │ PAYMENT                 │      │   │          │    10.00 │   990.00 │"},
        {"a letter rings and keeps the amount", ACCOUNT_CHECKING, CHECK, DEBIT_COL, KeyScript(), 'q', 101, -1234, 1,
         "│ JAN 15 │ GROCER                  │  101 │   │    12.34 │          │   987.66 │"},
        {"Down after the digits moves on with the value", ACCOUNT_CHECKING, CHECK, DEBIT_COL,
         KeyScript().key(TermKey::down), '3', 101, -300, 0,
         "│ JAN 15 │ GROCER                  │  101 │   │     3.00 │          │   997.00 │"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        // Set after reset(), which makes the account a checking account, and before the entry is
        // added.
        ledrik.account.header.account_type = c.type;
        add(c.e);
        ProgramEnd end = run_headless([&] {
            show();
            BrowseState b = at(1, c.col);
            browse_key(ledrik, b, c.first_key);
            EXPECT_EQ(b.col, c.col);
            EXPECT_EQ(screen_state.row, 22);
            // The cursor is back on the field after every edit. This holds for the case ended by
            // Down as well: the call stores 3.00 but does not itself move to another line.
            EXPECT_EQ(screen_state.col, c.col);
        }, c.rest);
        ASSERT_EQ(end.kind, ProgramEnd::Kind::normal);
        EXPECT_EQ(slot(1).entry.check_number, c.check);
        EXPECT_EQ(slot(1).entry.amount, c.amount);
        EXPECT_EQ(screen_state.bell_count, c.bells);
        EXPECT_EQ(screen_row(22), c.row);
    }
}

// F1 asks for a category on the screen itself, so afterwards the entry's line and the status line
// have to be put back. In a fresh state FOOD becomes category 1. The rule after the date turns
// into a cross on an entry that has a category.
TEST_F(Browse, F1GivesACategoryAndPutsTheLineBackInNormalVideo) {
    const struct {
        const char* what;
        EntryRecord e;
        const char* row;
    } cases[] = {
        {"a check", CHECK, "│ JAN 15 ┼ GROCER                  │  101 │   │    12.34 │          │   987.66 │"},
        {"a deleted entry still shows DELETED", make_entry(JAN_15, FLAG_DEBIT_ITEM | FLAG_DELETED, 9, "AB", -100),
         "│ JAN 15 ┼ DELETED                 │    9 │ D │ *****.** │          │  1000.00 │"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        add(c.e);
        ProgramEnd end = run_headless([&] {
            show();
            BrowseState b = at(1, DATE_COL);
            browse_key(ledrik, b, KEY_F1);
        }, KeyScript().text("food\ry"));
        ASSERT_EQ(end.kind, ProgramEnd::Kind::normal);
        EXPECT_EQ(entry_category(slot(1).entry), 1);
        EXPECT_EQ(category_name(ledrik.category_table, 1), "FOOD");
        EXPECT_EQ(screen_row(22), c.row);
        // All 80 columns must be in normal video again, with none of the line left stressed.
        EXPECT_EQ(screen_row_attrs(22), std::string(80, '.'));
        EXPECT_EQ(screen_row(25), "LEFT =   50       1986  F1CATEGORY           RECONCILED BALANCE =   1000.00     ");
        EXPECT_EQ(screen_state.row, 22);
        EXPECT_EQ(screen_state.col, 3);
    }
}

// The first debit drops from 12.34 to 1.00, so all three balances rise by 11.34: 987.66 becomes
// 999.00, 1187.66 becomes 1199.00 and 1175.32 becomes 1186.66.
TEST_F(Browse, AChangedAmountRebalancesEveryLineBelowIt) {
    add(CHECK);
    add(CREDIT);
    add(CHECK);
    ProgramEnd end = run_headless([&] {
        show();
        BrowseState b = at(1, DEBIT_COL);
        browse_key(ledrik, b, '1');
    }, KeyScript().enter());
    ASSERT_EQ(end.kind, ProgramEnd::Kind::normal);
    EXPECT_EQ(screen_row(20), "│ JAN 15 │ GROCER                  │  101 │   │     1.00 │          │   999.00 │");
    EXPECT_EQ(screen_row(21), "│ JAN 15 │ DEPOSIT                 │      │   │          │   200.00 │  1199.00 │");
    EXPECT_EQ(screen_row(22), "│ JAN 15 │ GROCER                  │  101 │   │    12.34 │          │  1186.66 │");
    EXPECT_EQ(slot(3).balance, 118666);
    // Redrawing the lines below moves the cursor, so it has to be brought back to the edited
    // field.
    EXPECT_EQ(screen_state.row, 20);
    EXPECT_EQ(screen_state.col, DEBIT_COL);
}

}  // namespace
