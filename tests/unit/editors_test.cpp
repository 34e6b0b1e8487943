// The field editors and the command keys: tables of keys typed and the value, the
// screen cells, the bells and the key left for the next read that result.
#include "command_keys.h"
#include "files/drives.h"
#include "editors.h"
#include "entries.h"
#include "entry_loop.h"
#include "headless.h"
#include "console/keys.h"
#include "ledrik_state.h"
#include "temp_drive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The fixtures, the entry() helper and the save tests all build on this one number. It is the
// next_slot the fixture sets, the tail of the list CommandKeySave links, and the slot passed to
// act_on_command, so the save tests expect ENTRY - 1 = 2 saved entries.
constexpr int ENTRY = 3;   // the entry being typed: slots 1 and 2 hold earlier entries
const PackedDate MARCH_15_1986 = date_of(1986, 3, 15);
// The same day as MARCH_15_1986, but as the EntryDate the open functions take. Cases where a field
// is left untouched expect MARCH_15_1986 back, so the two must name the same day.
const EntryDate DEFAULT_DATE = day_of(1986, 3, 15);
// Kept as a string so that expected rows can be built by concatenation. It has to equal the byte
// open_date_field prints for COLUMN_BAR.
const std::string BAR = "\xB3";

// An open checking account with two entries and a table of ten slots.
class Editors : public ::testing::Test {
protected:
    LedrikState ledrik;

    // Googletest runs this before each test, and the table loops call it again so that one case
    // leaves no typed entry and no handed-back key for the next. An ESC pushed back by one case
    // would otherwise be the first key of the following one. It resets only what is listed here:
    // commands_off, for example, stays as the last case set it.
    void SetUp() override {
        ledrik.reg.entry_table.assign(10, RegisterEntry{});
        ledrik.reg.next_slot = ENTRY;
        ledrik.account.header.account_type = ACCOUNT_CHECKING;
        clear_push_back(ledrik.pushed_keys);
    }
    // Refers into the table that SetUp fills anew, so call it again after SetUp and do not keep
    // the reference.
    EntryRecord& entry() { return ledrik.reg.entry_table[ENTRY].entry; }
    int16_t quit_flag() const { return ledrik.account.quit_flag; }
};

// Row r's bytes from column first to column last.
std::string cells(int row, int first, int last) { return screen_row_bytes(row).substr(first - 1, last - first + 1); }

// Expected rows are compared whole, which also proves that the rest of the row is blank. The text
// must not exceed 80 bytes, since the unsigned subtraction would wrap around.
std::string padded(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

// Fills row r with '#', so a test sees which cells a field blanks and writes.
void fill_row(int row) {
    scr_goto(row, 1);
    scr_puts(std::string(80, '#'));
}

// Control characters in the text stand for keys: \r is Enter, \b and \x7f are the two erasing
// keys. Keys without a character, such as the cursor and function keys, are added with the
// KeyScript calls.
KeyScript keys(const std::string& text) { return KeyScript().text(text); }

// Row and column compared as one value. The stream operator below lets a failed EXPECT_EQ print
// both numbers in readable form.
struct Cursor {
    int row, col;
    bool operator==(const Cursor&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Cursor& c) { return os << "(" << c.row << "," << c.col << ")"; }
Cursor cursor() { return {screen_state.row, screen_state.col}; }

// ---- edit_amount ------------------------------------------------------------------

struct AmountCase {
    const char* name;
    KeyScript keys;
    // Expected value in cents, so 123 typed without a point is 12300.
    Amount cents;
    // Bells for this case alone. SetUp does not touch screen_state, so the tests rely on
    // run_headless starting each run with a count of zero.
    int bells;
    std::string field;   // row 23, columns 46 to 57; the field ends in column 56
    int16_t next;        // what the next read_command_key returns
};

// Each row pins one rule of the amount field: six digits before the point, one point, two
// decimals. A refused key rings and leaves the value alone, so 12.345 rings once and gives 1234
// cents. The odd keypad digits come from page up, page down, home, insert and del as 1, 3, 5, 7
// and 9.
TEST_F(Editors, AmountKeysGiveCentsTheFieldAndTheNextKey) {
    // The DEL case splits its literal after \x7f because a hex escape takes all hex digits that
    // follow, and the 3 would become part of it.
    const AmountCase cases[] = {
        {"whole units get two decimals", keys("123\r"), 12300, 0, "####    123#", 'Z'},
        {"a point and one decimal", keys(".5\r"), 50, 0, "####     .5#", 'Z'},
        {"nothing typed is zero", keys("\r"), 0, 0, "####      ##", 'Z'},
        {"a seventh digit rings", keys("1234567\r"), 12345600, 1, "#### 123456#", 'Z'},
        {"the point is allowed after six digits", keys("123456.78\r"), 12345678, 0, "##123456.78#", 'Z'},
        {"a third decimal rings", keys("12.345\r"), 1234, 1, "####  12.34#", 'Z'},
        {"a point with no decimals", keys("12.\r"), 1200, 0, "####    12.#", 'Z'},
        {"a second point rings", keys("1.2.3\r"), 123, 1, "####   1.23#", 'Z'},
        {"backspace over the point restores six digits", keys("1.\b234567\r"), 12345600, 1, "#### 123456#", 'Z'},
        {"backspace over the point allows a new one", keys("1.5\b\b.25\r"), 125, 0, "####   1.25#", 'Z'},
        {"DEL erases like backspace", keys("12\x7f" "3\r"), 1300, 0, "####     13#", 'Z'},
        {"backspace redraws one column to the right", keys("123\b\r"), 1200, 0, "####     12#", 'Z'},
        {"backspace with nothing typed rings", keys("\b5\r"), 500, 1, "####      5#", 'Z'},
        {"letters ring", keys("1a2\r"), 1200, 1, "####     12#", 'Z'},
        {"the keypad types odd digits",
         KeyScript().key(TermKey::page_up).key(TermKey::page_down).key(TermKey::home).key(TermKey::insert).key(TermKey::del).enter(),
         1357900, 0, "####  13579#", 'Z'},
        {"ESC ends the field and is read again", keys("42").esc(), 4200, 0, "####     42#", KEY_ESC},
        {"cursor up ends the field", keys("7").key(TermKey::up), 700, 0, "####      7#", KEY_UP},
        {"cursor down ends the field", keys("7").key(TermKey::down), 700, 0, "####      7#", KEY_DOWN},
        {"cursor left ends the field", keys("7").key(TermKey::left), 700, 0, "####      7#", KEY_LEFT},
        {"cursor right ends the field", keys("7").key(TermKey::right), 700, 0, "####      7#", KEY_RIGHT},
    };
    for (const AmountCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // No case expects -1, so an editor that returned nothing would be noticed.
        Amount cents = -1;
        int16_t next = 0;
        Cursor after{};
        // The case is const, so the sentinel key goes onto a copy.
        KeyScript script = c.keys;
        // Z shows who read what. After CR the next read must give Z, which proves the field took
        // no key too many. After ESC or a cursor key the next read must give that key again, ahead
        // of Z.
        script.text("Z");
        ProgramEnd end = run_headless(
            [&] {
                // The marks left over show the exact cells the field touches. With 123 typed,
                // columns 46 to 49 and 57 keep their mark while 50 to 56 hold four blanks and the
                // digits. With nothing typed, column 56 keeps its mark too.
                fill_row(23);
                DigitField field = open_amount(23, 56);
                cents = edit_amount(ledrik, field).value;
                // Taken before the next key is read, so that it is the editor's own final
                // position.
                after = cursor();
                next = read_command_key(ledrik).key;
            },
            script);
        EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
        EXPECT_EQ(cents, c.cents);
        EXPECT_EQ(screen_state.bell_count, c.bells);
        EXPECT_EQ(cells(23, 46, 57), c.field);
        // Digits shift left while the cursor stays on the field's last column, however many were
        // typed. The extra parentheses keep the macro from splitting its arguments at the comma
        // inside the braces.
        EXPECT_EQ(after, (Cursor{23, 56}));
        EXPECT_EQ(next, c.next);
    }
}

// ---- edit_number ------------------------------------------------------------------

struct NumberCase {
    const char* name;
    KeyScript keys;
    // For a field ended by ESC this is the number made of the digits typed before it.
    int16_t value;
    int bells;
    std::string field;   // row 23, columns 36 to 42; the field ends in column 41
    int16_t next;
};

// The whole-number field shares its key handling rules with the amount field but refuses the
// point: 1.5 rings once and the 5 is simply the next digit, giving 15. Leading zeros use up digit
// places and stay on the screen, so 0042 shows as typed and is worth 42.
TEST_F(Editors, NumberKeysGiveTheValueAndTheField) {
    const NumberCase cases[] = {
        {"four digits", keys("1234\r"), 1234, 0, "# 1234#", 'Z'},
        {"a fifth digit rings", keys("12345\r"), 1234, 1, "# 1234#", 'Z'},
        {"the point is refused", keys("1.5\r"), 15, 1, "#   15#", 'Z'},
        {"nothing typed is zero", keys("\r"), 0, 0, "#    ##", 'Z'},
        {"leading zeros count for nothing", keys("0042\r"), 42, 0, "# 0042#", 'Z'},
        {"the keypad types digits", KeyScript().key(TermKey::home).key(TermKey::page_up).enter(), 51, 0, "#   51#", 'Z'},
        {"ESC gives the digits so far and is read again", keys("7").esc(), 7, 0, "#    7#", KEY_ESC},
        {"backspace erases the last digit", keys("98\b\r"), 9, 0, "#    9#", 'Z'},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        int16_t value = -1;
        int16_t next = 0;
        KeyScript script = c.keys;
        script.text("Z");
        run_headless(
            [&] {
                fill_row(23);
                // At most four digits, on row 23, ending in column 41. The field blanks one column
                // more than its digits need, so 1234 appears in columns 38 to 41 with a blank in
                // 37, and the marks in 36 and 42 survive.
                DigitField field = open_number(4, 23, 41);
                value = edit_number(ledrik, field).value;
                next = read_command_key(ledrik).key;
            },
            script);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(screen_state.bell_count, c.bells);
        EXPECT_EQ(cells(23, 36, 42), c.field);
        EXPECT_EQ(next, c.next);
    }
}

// ---- edit_date --------------------------------------------------------------------

struct DateCase {
    const char* name;
    KeyScript keys;
    // Compared only when the case expects no command; the cursor-up case puts 0 here as a filler.
    PackedDate result;
    int bells;
    // Left empty, it switches off the screen and cursor checks.
    std::string shown;   // columns 3 to 8 of the line once the date is taken
    // Defaults to none, so that only rows ending in a command have to name one.
    EditCommand command = EditCommand::none;
};

// The line's first two columns as the entry loop prints them, the cursor in column 3.
void open_date_field() {
    // open_date and open_year are given no position and draw at the cursor, so this has to run
    // before them.
    scr_goto(23, 1);
    scr_printf("%c ", COLUMN_BAR);
}

// Month, day and year are typed as one chain, with a space moving on to the next part. The month
// is matched from the letters so far, the earliest month winning: J is January, JU is June, and
// only JUL is July. Parts not typed come from the default date. In the case that reopens the
// month, the first backspace leaves the empty day, the next two erase N and A from JAN, and UL
// then completes JUL.
TEST_F(Editors, DateKeysGiveTheDate) {
    const DateCase cases[] = {
        {"CR keeps the default", keys("\r"), MARCH_15_1986, 0, "MAR 15"},
        {"J then space is January", keys("J \r"), date_of(1986, 1, 15), 0, "JAN 15"},
        {"J U then space is June", keys("JU \r"), date_of(1986, 6, 15), 0, "JUN 15"},
        {"J U L then space is July", keys("JUL \r"), date_of(1986, 7, 15), 0, "JUL 15"},
        {"letters are upper-cased", keys("jul \r"), date_of(1986, 7, 15), 0, "JUL 15"},
        {"CR in the month part takes the month so far", keys("F\r"), date_of(1986, 2, 15), 0, "FEB 15"},
        {"J X rings on the X", keys("JX \r"), date_of(1986, 1, 15), 1, "JAN 15"},
        {"a digit in the month part rings", keys("1\r"), MARCH_15_1986, 1, "MAR 15"},
        {"a fourth letter rings", keys("JULY\r"), date_of(1986, 7, 15), 1, "JUL 15"},
        {"a space first keeps the month", keys(" 4\r"), date_of(1986, 3, 4), 0, "MAR  4"},
        {"month and day", keys("D 25\r"), date_of(1986, 12, 25), 0, "DEC 25"},
        {"month, day and the next year", keys("D 25 87\r"), date_of(1987, 12, 25), 0, "DEC 25"},
        {"a key after two day digits opens the year unused", keys("D 25x87\r"), date_of(1987, 12, 25), 0, "DEC 25"},
        {"backspace with nothing typed rings", keys("\b\r"), MARCH_15_1986, 1, "MAR 15"},
        {"erasing the month letters brings the default month back", keys("J\b\r"), MARCH_15_1986, 0, "MAR 15"},
        {"backspace in an empty day reopens the month", keys("J \b\b\bUL \r"), date_of(1986, 7, 15), 0, "JUL 15"},
        {"cursor up first asks for browse mode", KeyScript().key(TermKey::up), 0, 0, "", EditCommand::up},
        {"cursor up after a letter rings", keys("J").key(TermKey::up).enter(), date_of(1986, 1, 15), 1, "JAN 15"},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Carries the value together with the command that ended the field, so a caller has to
        // look at the command before using the date.
        Edited<EntryDate> result;
        ProgramEnd end = run_headless(
            [&] {
                open_date_field();
                DateField field = open_date(DEFAULT_DATE);
                result = edit_date(ledrik, field);
            },
            c.keys);
        EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
        EXPECT_EQ(result.command, c.command);
        // With a command the date is not what the field was left for, so only the command and the
        // bells are checked.
        if (c.command == EditCommand::none) {
            EXPECT_EQ(result.value.date, c.result);
        }
        EXPECT_EQ(screen_state.bell_count, c.bells);
        if (!c.shown.empty()) {
            EXPECT_EQ(screen_row_bytes(23), padded(BAR + " " + c.shown));
            // The date fills columns 3 to 8, and the cursor must rest right behind it.
            EXPECT_EQ(cursor(), (Cursor{23, 9}));
        }
    }
}

// The script stops after the space, so the screen is seen with the day still open. JU must already
// read JUN, in columns 3 to 5, and the cursor waits in column 7 for the first day digit.
TEST_F(Editors, DateShowsTheCompletedMonthBeforeTheDay) {
    run_headless(
        [&] {
            open_date_field();
            DateField field = open_date(DEFAULT_DATE);
            edit_date(ledrik, field);
        },
        keys("JU "));
    EXPECT_EQ(screen_row_bytes(23), padded(BAR + " JUN "));
    EXPECT_EQ(cursor(), (Cursor{23, 7}));
}

// Covers a field opened by a key that was read elsewhere: the key is passed to open_date and must
// act as the first month letter, upper-cased.
TEST_F(Editors, DateWithAFirstKeyBlanksTheOldDate) {
    run_headless(
        [&] {
            open_date_field();
            scr_puts("OCT 12");
            // Back to the start of the old date, because the field draws from the cursor. Without
            // this step the A would land behind OCT 12.
            scr_goto(23, 3);
            DateField field = open_date(DEFAULT_DATE, 'a');
            edit_date(ledrik, field);
        },
        KeyScript());
    EXPECT_EQ(screen_row_bytes(23), padded(BAR + " A"));
}

// ---- edit_day ---------------------------------------------------------------------

struct DayCase {
    const char* name;
    KeyScript keys;
    // The packed value the day editor returns, which has no month in it.
    int32_t result;
    int bells;
    EditCommand command = EditCommand::none;
};

// A digit that would make an impossible day is refused with a bell, and the day typed so far
// stands: 32 gives 3, 45 gives 4, and in 05 only the 5 counts. The default date and the month
// passed are March for all rows, so the table fixes the limit for a month of 31 days only.
TEST_F(Editors, DayDigitsStayWithinTheMonth) {
    // A packed date holds the years since 1900 times 512. The expected results add just the day:
    // 86 * 512 + 15 = 44047 for the default. The day editor leaves the month out, so a caller must
    // add it.
    const int year = 86 * 512;
    const DayCase cases[] = {
        {"CR keeps the default's day", keys("\r"), year + 15, 0},
        {"one digit", keys("7\r"), year + 7, 0},
        {"0 first rings", keys("05\r"), year + 5, 1},
        {"4 then 5 rings on the 5", keys("45\r"), year + 4, 1},
        {"2 then 9", keys("29\r"), year + 29, 0},
        {"3 then 1 gives 31", keys("31\r"), year + 31, 0},
        {"3 then 0 gives 30", keys("30\r"), year + 30, 0},
        {"3 then 2 rings", keys("32\r"), year + 3, 1},
        {"3 then 9 rings", keys("39\r"), year + 3, 1},
        {"a letter rings", keys("1x\r"), year + 1, 1},
        {"backspace erases a digit", keys("12\b5\r"), year + 15, 0},
        {"backspace with no digit backs out", keys("\b"), 0, 0, EditCommand::back_out},
        {"a space opens the year", keys("9 87\r"), 87 * 512 + 9, 0},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Edited<EntryDate> result;
        run_headless(
            [&] {
                // Column 7 is where the day starts: bar, blank, three month letters and a blank
                // come before it.
                scr_goto(23, 7);
                // The month counts from 0, so 2 is March.
                DayField field = open_day(DEFAULT_DATE, 2);
                result = edit_day(ledrik, field);
            },
            c.keys);
        // A backspace with no digit typed must not ring here, unlike in the amount field; it asks
        // the caller to reopen the part before.
        EXPECT_EQ(result.command, c.command);
        if (c.command == EditCommand::none) {
            EXPECT_EQ(result.value.date, c.result);
        }
        EXPECT_EQ(screen_state.bell_count, c.bells);
    }
}

// The keys are the digit 2, a space that opens the year, and a backspace that leaves it again
// untouched. The day editor must then redraw the month and its own digit and put the cursor behind
// the 2, ready for more typing.
TEST_F(Editors, DayPutsMonthAndDigitsBackWhenTheYearIsLeft) {
    run_headless(
        [&] {
            open_date_field();
            scr_puts("MAR ");
            DayField field = open_day(DEFAULT_DATE, 2);
            edit_day(ledrik, field);
        },
        keys("2 \b"));
    EXPECT_EQ(screen_row_bytes(23), padded(BAR + " MAR 2"));
    EXPECT_EQ(cursor(), (Cursor{23, 8}));
}

// ---- edit_year --------------------------------------------------------------------

struct YearCase {
    const char* name;
    // Plain text is enough here, since no case needs a cursor or function key. For a case that
    // asks, the last character is the answer.
    std::string keys;
    int result;   // years since 1900
    int bells;
    bool asks;    // the answer key after the keys was read by the question
    EditCommand command = EditCommand::none;
};

// Small numbers count from 1900 and full years have 1900 taken off, so 100 and 2000 mean the same
// and 2411 gives 511. Numbers between the two forms, such as 128 and 1899, ring on CR and clear
// the field, and the next CR then keeps the old year. A year one away from the default is taken at
// once; from two away the user is asked, and only y or Y accepts.
TEST_F(Editors, YearTypedShortOrInFull) {
    const YearCase cases[] = {
        {"CR keeps the year", "\r", 86, 0, false},
        {"two digits are years since 1900", "86\r", 86, 0, false},
        {"four digits are full years", "1986\r", 86, 0, false},
        {"the next year without a question", "87\r", 87, 0, false},
        {"the year before without a question", "85 ", 85, 0, false},
        {"two years away asks, y changes", "88\ry", 88, 0, true},
        {"two years away asks, Y changes", "1984\rY", 84, 0, true},
        {"two years away asks, anything else keeps", "88\rn", 86, 0, true},
        {"2027 is the last year of the first epoch", "2027\ry", 127, 0, true},
        {"100 is 2000", "100\ry", 100, 0, true},
        {"0 is 1900", "0\ry", 0, 0, true},
        {"2028 is 128 years since 1900", "2028\ry", 128, 0, true},
        {"2411 is the last year", "2411\ry", 511, 0, true},
        {"2412 rings and starts over", "2412\r\r", 86, 1, false},
        {"128 rings and starts over", "128\r87\r", 87, 1, false},
        {"1899 rings and starts over", "1899\r\r", 86, 1, false},
        {"a fifth digit rings", "19861\r", 86, 1, false},
        {"letters ring", "8x7\r", 87, 1, false},
        {"backspace erases a digit", "88\b7\r", 87, 0, false},
        {"backspace with no digit backs out", "\b", 0, 0, false, EditCommand::back_out},
    };
    for (const YearCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Edited<int> result;
        size_t keys_left = 0;
        KeyScript script = keys(c.keys);
        // Where no question is expected, a spare key is added that must stay unread. Where one is
        // expected, the answer is already the last key and must be gone. A question too many or
        // too few therefore changes the count checked below.
        if (!c.asks) script.text("Z");
        run_headless(
            [&] {
                open_date_field();
                YearField field = open_year(DEFAULT_DATE);
                result = edit_year(ledrik, field);
                // Counted inside the run, as soon as the editor returns.
                keys_left = keyboard_state.script.size();
            },
            script);
        EXPECT_EQ(result.command, c.command);
        if (c.command == EditCommand::none) {
            EXPECT_EQ(result.value, c.result);
        }
        EXPECT_EQ(screen_state.bell_count, c.bells);
        EXPECT_EQ(keys_left, c.asks ? 0u : 1u);
    }
}

// The old year is only a display: the cursor sits on its first digit, and the first digit typed
// replaces all four. Each of the three runs ends with the field still open, so the row shows that
// intermediate state.
TEST_F(Editors, YearShowsTheOldYearUntilTheFirstDigit) {
    run_headless([&] { open_date_field(); YearField field = open_year(DEFAULT_DATE); edit_year(ledrik, field); }, KeyScript());
    EXPECT_EQ(screen_row_bytes(23), padded(BAR + " 1986"));
    EXPECT_EQ(cursor(), (Cursor{23, 3}));

    run_headless([&] { open_date_field(); YearField field = open_year(DEFAULT_DATE); edit_year(ledrik, field); }, keys("2"));
    EXPECT_EQ(screen_row_bytes(23), padded(BAR + " 2"));

    // the old year comes back when the last digit is erased
    run_headless([&] { open_date_field(); YearField field = open_year(DEFAULT_DATE); edit_year(ledrik, field); }, keys("2\b"));
    EXPECT_EQ(screen_row_bytes(23), padded(BAR + " 1986"));
    EXPECT_EQ(cursor(), (Cursor{23, 3}));
}

// 90 is four years from 86, so CR brings up the question. The script holds no answer, which leaves
// the question on row 25 to be compared, with the year written out in full.
TEST_F(Editors, YearFarAwayAsksOnTheBottomRow) {
    run_headless([&] { open_date_field(); YearField field = open_year(DEFAULT_DATE); edit_year(ledrik, field); }, keys("90\r"));
    EXPECT_EQ(screen_row_bytes(25), padded(std::string(8, ' ') + "DO YOU WANT TO CHANGE THE YEAR TO 1990?"));
}

// ---- edit_description -------------------------------------------------------------

struct DescriptionCase {
    const char* name;
    AccountType type;
    std::string keys;
    // Expected text after upper-casing; its size is also the length the editor must return.
    std::string description;
    int bells;
};

// The account type decides which keys count. Savings accounts take a single letter out of D, W and
// I, and a second one rings until the first is erased. The checking and credit card rows take free
// text up to 23 characters.
TEST_F(Editors, DescriptionKeysByAccountType) {
    // One character over the limit, so exactly the last one must ring.
    const std::string long_text(24, 'a');
    // The erasing case splits its literal after \x7f, because D is a hex digit and would be read
    // as part of the escape.
    const DescriptionCase cases[] = {
        {"upper-cased", ACCOUNT_CHECKING, "Rent 5\r", "RENT 5", 0},
        {"23 characters at most", ACCOUNT_CHECKING, long_text + "\r", std::string(23, 'A'), 1},
        {"control keys ring", ACCOUNT_CHECKING, "A\x01\tB\r", "AB", 2},
        {"backspace erases", ACCOUNT_CHECKING, "ABC\b\x7f" "D\r", "AD", 0},
        {"empty is allowed", ACCOUNT_CHECKING, "\r", "", 0},
        {"savings: D", ACCOUNT_SAVINGS, "d\r", "D", 0},
        {"savings: W", ACCOUNT_SAVINGS, "W\r", "W", 0},
        {"savings: I", ACCOUNT_SAVINGS, "i\r", "I", 0},
        {"savings: any other letter rings", ACCOUNT_SAVINGS, "x\r", "", 1},
        {"savings: a second letter rings", ACCOUNT_SAVINGS, "dw\r", "D", 1},
        {"savings: a new letter after backspace", ACCOUNT_SAVINGS, "d\bw\r", "W", 0},
        {"credit card: anything", ACCOUNT_CREDIT_CARD, "shop\r", "SHOP", 0},
    };
    for (const DescriptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Must follow SetUp, which sets the type back to checking.
        ledrik.account.header.account_type = c.type;
        int length = -1;
        run_headless(
            [&] {
                scr_goto(23, 12);
                // The field has to be opened on the same entry before it is edited: the text typed
                // is kept in the entry itself, where the checks below read it.
                open_description(entry());
                length = edit_description(ledrik, entry()).value;
            },
            keys(c.keys));
        EXPECT_EQ(length, static_cast<int>(c.description.size()));
        EXPECT_EQ(entry_description(entry()), c.description);
        EXPECT_EQ(screen_state.bell_count, c.bells);
        // The description owns columns 12 to 34, 23 cells. Padding the expected text to that width
        // also proves that erased letters are gone from the screen.
        EXPECT_EQ(cells(23, 12, 34), c.description + std::string(23 - c.description.size(), ' '));
    }
}

// ---- edit_name and edit_category_name ---------------------------------------------

TEST_F(Editors, NameEndsOnCrOrHandsBackF1AndF5) {
    struct Case {
        const char* name;
        KeyScript keys;
        int16_t end_key;
        // The rows for F1 and F5 put 0 here, which is not compared.
        int length;   // with CR
        std::string text;
        int bells;
    };
    // The limit passed to edit_name counts the terminating zero: with 15, the fifteenth letter
    // rings and 14 are kept.
    const Case cases[] = {
        {"upper-cased, CR ends", keys("house.cur\r"), KEY_CR, 9, "HOUSE.CUR", 0},
        {"maximum - 1 characters", keys("abcdefghijklmno\r"), KEY_CR, 14, "ABCDEFGHIJKLMN", 1},
        {"ESC and Ctrl-C ring", keys("a").esc().ctrl('c').text("b\r"), KEY_CR, 2, "AB", 2},
        {"backspace with nothing typed does not ring", keys("\bq\r"), KEY_CR, 1, "Q", 0},
        {"F1 is handed back", keys("ab").f(1), KEY_F1, 0, "", 0},
        {"F5 is handed back", keys("ab").f(5), KEY_F5, 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Lets Ctrl-C reach the name editor as an ordinary key, to be refused with a bell. With
        // commands on, it would bring up the abort question instead.
        ledrik.commands_off = 1;
        char buffer[16] = {};
        TypedName result;
        run_headless([&] { result = edit_name(ledrik, buffer, 15); }, c.keys);
        EXPECT_EQ(result.end_key, c.end_key);
        // After F1 or F5 the name is given up, so neither length nor buffer is checked.
        if (result.end_key == KEY_CR) {
            EXPECT_EQ(result.length, c.length);
            EXPECT_EQ(std::string(buffer), c.text);
        }
        EXPECT_EQ(screen_state.bell_count, c.bells);
    }
}

TEST_F(Editors, CategoryNameBlanksTheOldNameAndReadsPlainKeys) {
    char buffer[10] = {};
    int length = 0;
    push_back_key(ledrik.pushed_keys, 'Z');   // never seen: the category name reads the keyboard itself
    ProgramEnd end = run_headless(
        [&] {
            scr_goto(25, 1);
            scr_puts("   CATEGORY = GROCERIES#");
            // Column 15 is the first cell of the name, behind the 14 characters of the label.
            // GROCERIES fills nine cells and the # a tenth, so the blank row expected below proves
            // that all ten are cleared, as many as the buffer size passed.
            scr_goto(25, 15);
            length = edit_category_name(buffer, 10);
        },
        keys("f").ctrl('c').f(4).text("ood").f(1));
    EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(std::string(buffer), "FOOD");
    EXPECT_EQ(screen_state.bell_count, 2);   // Ctrl-C and F4 are refused like any control key
    EXPECT_EQ(screen_row_bytes(25), padded("   CATEGORY = FOOD"));
    EXPECT_EQ(pop_pushed_key(ledrik.pushed_keys), 'Z');
}

// ---- read_command_key -------------------------------------------------------------

TEST_F(Editors, CommandKeysPassThroughWhenOff) {
    struct Case {
        KeyScript keys;
        int16_t key;
    };
    const Case cases[] = {{KeyScript().ctrl('c'), 3}, {KeyScript().f(4), -15}, {KeyScript().f(5), -16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SetUp();
        ledrik.commands_off = 1;
        CommandKey key;
        ProgramEnd end = run_headless([&] { key = read_command_key(ledrik); }, c.keys);
        EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
        EXPECT_EQ(key.key, c.key);
        EXPECT_EQ(key.command, EditCommand::none);
        EXPECT_EQ(quit_flag(), 0);
        EXPECT_EQ(screen_row_bytes(25), padded(""));
    }
}

// The base fixture leaves the register's entries blank, and the keys come back unchanged.
// CommandKeySave fills and links the entries, and there F4 is reported as a save.
TEST_F(Editors, F4AndF5WithoutAnEntryPassThrough) {
    int16_t f4 = 0, f5 = 0;
    ProgramEnd end = run_headless([&] { f4 = read_command_key(ledrik).key; f5 = read_command_key(ledrik).key; }, KeyScript().f(4).f(5));
    EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
    EXPECT_EQ(f4, KEY_F4);
    EXPECT_EQ(f5, KEY_F5);
    EXPECT_EQ(quit_flag(), 0);
}

// The pushed keys form a stack that is emptied before the keyboard is read: page up (-11) went in
// last and comes out first, then A (65), and only then the typed B (66).
TEST_F(Editors, PushedBackKeysComeFirstLastInFirstOut) {
    std::string read;
    push_back_key(ledrik.pushed_keys, 'A');
    push_back_key(ledrik.pushed_keys, KEY_PGUP);
    run_headless(
        [&] {
            for (int k = 0; k < 3; ++k) read += std::to_string(read_command_key(ledrik).key) + " ";
        },
        keys("B"));
    EXPECT_EQ(read, "-11 65 66 ");
}

// The script ends at the question, which leaves it on the screen. Asking alone must not set the
// quit flag.
TEST_F(Editors, CtrlCAsksOnTheBottomRow) {
    run_headless([&] { read_command_key(ledrik); }, KeyScript().ctrl('c'));
    EXPECT_EQ(screen_row_bytes(25), padded("Abort - Are You Sure (Y/N)? "));
    EXPECT_EQ(quit_flag(), 0);
}

// The n answers the question and must not reach the description, so the result has three letters,
// not four. The cursor has to return from the bottom row to the field, or the C would be written
// in the wrong place.
TEST_F(Editors, CtrlCThenNoRepaintsAndTypingGoesOn) {
    int length = 0;
    ProgramEnd end = run_headless(
        [&] {
            scr_goto(23, 12);
            open_description(entry());
            length = edit_description(ledrik, entry()).value;
        },
        keys("AB").ctrl('c').text("nC\r"));
    EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(entry_description(entry()), "ABC");
    EXPECT_EQ(cells(23, 12, 15), "ABC ");   // the C lands behind the B again
    EXPECT_EQ(quit_flag(), 0);
    EXPECT_EQ(cells(25, 1, 7), "LEFT = ");   // the status line is back
}

TEST_F(Editors, CtrlCThenYesAbandons) {
    for (const char* answer : {"y", "Y"}) {
        SCOPED_TRACE(answer);
        SetUp();
        CommandKey key;
        size_t keys_left = 0;
        run_headless(
            [&] {
                // Starts away from the top left corner, so that the check for (1,1) proves the
                // cursor was moved.
                scr_goto(23, 30);
                key = read_command_key(ledrik);
                keys_left = keyboard_state.script.size();
            },
            KeyScript().ctrl('c').text(answer).text("Z"));
        EXPECT_EQ(key.command, EditCommand::abandon);
        EXPECT_EQ(cursor(), (Cursor{1, 1}));
        // Only Ctrl-C and the answer may be used up; the Z stays for the next reader.
        EXPECT_EQ(keys_left, 1u);
    }
}

// Both editors run in one program, and the second starts normally after the first was abandoned.
// What they hand back differs: the amount keeps the digits typed, 12 as 1200 cents, while the date
// falls back to the default although a J was typed.
TEST_F(Editors, EditorsReturnAtOnceOnAbandon) {
    Edited<Amount> cents;
    Edited<EntryDate> date;
    ProgramEnd end = run_headless(
        [&] {
            DigitField amount = open_amount(23, 56);
            cents = edit_amount(ledrik, amount);
            DateField field = open_date(DEFAULT_DATE);
            date = edit_date(ledrik, field);
        },
        keys("12").ctrl('c').text("y").text("J").ctrl('c').text("y"));
    EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
    EXPECT_EQ(cents.value, 1200);
    EXPECT_EQ(cents.command, EditCommand::abandon);
    EXPECT_EQ(date.command, EditCommand::abandon);
    EXPECT_EQ(date.value.date, MARCH_15_1986);
}

// F4 and F5 save slots 1 to i - 1 into the account's current file.
class CommandKeySave : public Editors {
protected:
    void SetUp() override {
        // The base part must come first, because it replaces the whole table and would wipe the
        // entries linked below.
        Editors::SetUp();
        // saved_entries looks for this same file name, so the two have to change together.
        std::strcpy(ledrik.account_name, "TEST.CUR");
        Register& reg = ledrik.reg;
        // Links slots 1 to 3 into a list in both directions, dated January 1 to 3. Slot 1 has no
        // predecessor and slot 3 no successor; slot 2 points to 1 and 3. Head and tail must match
        // these ends.
        for (int k = 1; k <= ENTRY; ++k) {
            RegisterEntry& r = reg.entry_table[k];
            r.entry = make_entry(date_of(1986, 1, k), FLAG_DEBIT_ITEM, 0, "CHECK");
            r.prev = k == 1 ? NO_SLOT : k - 1;
            r.next = k == ENTRY ? NO_SLOT : k + 1;
        }
        reg.head = 1;
        reg.tail = ENTRY;
    }
    // The entry count of the current file written, or -1 without one.
    int saved_entries() {
        auto bytes = read_drive_file("TEST.CUR");
        // Keeps a missing file apart from a file that was written with no entries.
        if (!bytes) return -1;
        return parse_current_file(*bytes).header.entry_count;
    }
    TempDrive drive;   // drive C, where the save writes
};

TEST_F(CommandKeySave, F4SavesUpToTheEntryBeforeAndCloses) {
    CommandKey key;
    // Starts with a different outcome than the one expected, so closed can only come from
    // act_on_command.
    CommandOutcome outcome = CommandOutcome::goes_on;
    ProgramEnd end = run_headless([&] {
        key = read_command_key(ledrik);
        // Reading the key only yields the command; the caller passes it on here, together with the
        // slot being typed. The save stops before that slot, hence two entries in the file.
        outcome = act_on_command(ledrik, key.command, ENTRY);
    }, KeyScript().f(4));
    EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
    EXPECT_EQ(key.command, EditCommand::save);
    EXPECT_EQ(outcome, CommandOutcome::closed);
    EXPECT_EQ(saved_entries(), ENTRY - 1);
}

// Saves the same entries as F4, but the run ends with quit instead of returning normally, which is
// why no outcome is checked.
TEST_F(CommandKeySave, F5SavesAndEndsTheProgram) {
    ProgramEnd end = run_headless([&] { act_on_command(ledrik, read_command_key(ledrik).command, ENTRY); }, KeyScript().f(5));
    EXPECT_EQ(end.kind, ProgramEnd::Kind::quit);
    EXPECT_EQ(saved_entries(), ENTRY - 1);
}

// The abandon command goes through the same call as a save, and the -1 proves that no file was
// written at all.
TEST_F(CommandKeySave, CtrlCThenYesSavesNothing) {
    run_headless([&] { act_on_command(ledrik, read_command_key(ledrik).command, ENTRY); }, KeyScript().ctrl('c').text("y"));
    EXPECT_EQ(saved_entries(), -1);
}

}  // namespace
