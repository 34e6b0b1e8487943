// The screen writer and the screen operations, as tables of what is printed and the
// cells, cursor and attribute that result.
#include "console/console.h"
#include "headless.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Drives the console layer through its scr_ calls and compares the results left in the global
// screen_state with literal expectations. A test places the cursor, prints or runs a screen
// operation, then reads back the cursor, the 80 characters of a row and its attributes. Rows and
// columns count from 1. Because that state is shared, a reset has to come before each independent
// case. Formatting is checked first as plain strings and then through the screen writer, and one
// test sends the same kind of text to a stream instead.
struct Cursor {
    int row, col;
    bool operator==(const Cursor&) const = default;
};

Cursor cursor() { return {screen_state.row, screen_state.col}; }

// EXPECT_EQ prints a failed operand through this operator, so a mismatch reads as (row,col) rather
// than as raw bytes.
std::ostream& operator<<(std::ostream& os, const Cursor& c) { return os << "(" << c.row << "," << c.col << ")"; }

class ScreenWriter : public ::testing::Test {
protected:
    // Tests leave screen_state as they changed it, with reverse on or output routed to a stream
    // they have closed, so nothing may be printed before this reset.
    void SetUp() override { scr_reset(); }
};

// What a text printed from a starting cursor leaves: the cursor and the row's text.
struct WriteCase {
    const char* name;
    Cursor start;
    std::string text;
    Cursor end;
    int row;            // the row to check
    std::string cells;  // its first 80 characters
};

// The text must be at most 80 characters: for a longer one the unsigned subtraction would wrap to
// a huge count and the string constructor would throw.
std::string padded(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

TEST_F(ScreenWriter, PrintsAndMovesTheCursor) {
    const std::string eighty(80, 'a');
    // Printing stops at column 80 but a tab can pass it. From column 78, WXYZ puts W in 78, X in
    // 79, Y in 80, and then Z replaces Y with the cursor still at 80. A tab from column 73 lands
    // on 81, where the following Q is dropped and the cursor stays.
    const WriteCase cases[] = {
        {"plain text", {3, 5}, "ABC", {3, 8}, 3, padded("    ABC")},
        {"column 80 is overwritten, never wrapped", {2, 78}, "WXYZ", {2, 80}, 2, padded(std::string(77, ' ') + "WXZ").substr(0, 80)},
        {"a line of exactly 80 then newline", {1, 1}, eighty + "\nB", {2, 2}, 2, padded("B")},
        {"tab to the next multiple of 8 plus 1", {1, 1}, "\tX", {1, 10}, 1, padded("        X")},
        {"tab from column 9 goes to 17", {1, 9}, "\t", {1, 17}, 1, padded("")},
        {"tab from column 73 goes off the edge", {1, 73}, "\t", {1, 81}, 1, padded("")},
        {"tab from column 80 goes off the edge", {1, 80}, "\t", {1, 81}, 1, padded("")},
        {"nothing is written off the edge", {1, 73}, "\tQ", {1, 81}, 1, padded("")},
        {"carriage return goes to column 1", {4, 30}, "\rZ", {4, 2}, 4, padded("Z")},
        {"backspace moves left without erasing", {4, 1}, "AB\bC", {4, 3}, 4, padded("AC")},
        {"backspace stops at column 1", {4, 1}, "\b\bA", {4, 2}, 4, padded("A")},
        {"newline goes to column 1 of the next row", {5, 40}, "\nX", {6, 2}, 6, padded("X")},
        {"a character in column 80 of row 25 does not scroll", {25, 80}, "Q", {25, 80}, 25, padded(std::string(79, ' ') + "Q")},
        {"ESC and another character print nothing", {7, 1}, "A\x1bxB", {7, 3}, 7, padded("AB")},
        {"bytes from 127 up are printable", {8, 1}, "\x7f\xb3\xff", {8, 4}, 8, padded("\x7f\xb3\xff")},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once per test, not per table row, so each case clears the previous one's text
        // and cursor itself.
        scr_reset();
        scr_goto(c.start.row, c.start.col);
        scr_puts(c.text);
        EXPECT_EQ(cursor(), c.end);
        EXPECT_EQ(screen_row_bytes(c.row), c.cells);
    }
}

// BOTTOM is written on row 25 and the newline moves every row up by one, so it ends on row 24
// while the cursor stays on row 25 at column 1 for NEW.
TEST_F(ScreenWriter, LineFeedOnRow25ScrollsTheWholeScreen) {
    scr_goto(1, 1);
    scr_puts("TOP");
    scr_goto(25, 1);
    scr_puts("BOTTOM\nNEW");
    EXPECT_EQ(cursor(), (Cursor{25, 4}));
    EXPECT_EQ(screen_row_bytes(24), padded("BOTTOM"));
    EXPECT_EQ(screen_row_bytes(25), padded("NEW"));
    EXPECT_EQ(screen_row_bytes(1), padded(""));  // TOP scrolled away
}

TEST_F(ScreenWriter, ReverseVideoMarkersSwitchTheAttribute) {
    scr_puts("a\x1bpbc\x1bqd");
    EXPECT_EQ(screen_row_bytes(1).substr(0, 4), "abcd");
    // A dot stands for the normal attribute and R for reverse. The two marker pairs take up no
    // cells, so b and c fall in columns 2 and 3; the fifth dot is an untouched cell.
    EXPECT_EQ(screen_row_attrs(1).substr(0, 5), ".RR..");
}

TEST_F(ScreenWriter, AnEscAtTheEndOfOnePrintPairsWithTheNext) {
    scr_puts("a\x1b");
    // The half-read pair lives in screen_state, not in the call, which is how the p that starts
    // the next print is taken as a marker and only b reaches a cell.
    EXPECT_TRUE(screen_state.escape_pending);
    scr_printf("%s", "pb");
    EXPECT_EQ(screen_row_bytes(1).substr(0, 3), "ab ");
    EXPECT_EQ(screen_row_attrs(1).substr(0, 2), ".R");
    EXPECT_EQ(screen_state.attr, ATTR_REVERSE);
}

TEST_F(ScreenWriter, ReverseOnAndOffWorkEvenOnTheStreamRoute) {
    screen_state.route = OutputRoute::stream;
    screen_state.stream = std::tmpfile();
    // These calls set the attribute directly, unlike markers inside printed text, which the stream
    // route passes through as bytes.
    scr_reverse_on();
    EXPECT_EQ(screen_state.attr, ATTR_REVERSE);
    scr_reverse_off();
    EXPECT_EQ(screen_state.attr, ATTR_NORMAL);
    std::fclose(screen_state.stream);
}

TEST_F(ScreenWriter, BellCountsAndLeavesTheCursor) {
    scr_goto(3, 3);
    scr_puts("\a");
    EXPECT_EQ(screen_state.bell_count, 1);
    EXPECT_EQ(cursor(), (Cursor{3, 3}));
}

TEST_F(ScreenWriter, ClearKeepsTheAttributeAndBlanksInNormal) {
    scr_reverse_on();
    scr_puts("XX");
    // Two attributes are in play: the blanks are written in normal, while the current one remains
    // reverse and shows up again on the Y printed below.
    scr_clear();
    EXPECT_EQ(cursor(), (Cursor{1, 1}));
    EXPECT_EQ(screen_row_attrs(1), std::string(80, '.'));
    EXPECT_EQ(screen_row_bytes(1), padded(""));
    scr_puts("Y");
    EXPECT_EQ(screen_row_attrs(1).substr(0, 1), "R");
}

TEST_F(ScreenWriter, TextModeBlanksAndKeepsTheAttributeToo) {
    scr_goto(10, 10);
    scr_reverse_on();
    scr_puts("X");
    scr_text_mode();
    EXPECT_EQ(cursor(), (Cursor{1, 1}));
    EXPECT_EQ(screen_row_bytes(10), padded(""));
    EXPECT_EQ(screen_state.attr, ATTR_REVERSE);
}

TEST_F(ScreenWriter, ClearEolStopsAtColumn78InTheCurrentAttribute) {
    scr_goto(2, 1);
    scr_puts(std::string(80, '#'));
    // Filling the row left the cursor in column 80. From 70 the clear covers columns 70 to 78,
    // nine cells, so the # in 79 and 80 survive with their normal attribute.
    scr_goto(2, 70);
    scr_reverse_on();
    scr_clear_eol();
    EXPECT_EQ(cursor(), (Cursor{2, 70}));
    EXPECT_EQ(screen_row_bytes(2), std::string(69, '#') + std::string(9, ' ') + "##");
    EXPECT_EQ(screen_row_attrs(2), std::string(69, '.') + std::string(9, 'R') + "..");
}

TEST_F(ScreenWriter, ClearEolFromColumn79WritesNothing) {
    scr_goto(2, 1);
    scr_puts(std::string(80, '#'));
    scr_goto(2, 79);
    scr_clear_eol();
    EXPECT_EQ(screen_row_bytes(2), std::string(80, '#'));
    EXPECT_EQ(cursor(), (Cursor{2, 79}));
}

TEST_F(ScreenWriter, EraseBack) {
    struct Case {
        const char* name;
        int count_before;
        Cursor start;  // where the backspace has left the cursor
        int count_after;
        Cursor end;
        std::string row;
    };
    // The text from column 9 puts x in 9, A in 10, B in 11 and C in 12. With a count of 3 the cell
    // under the cursor is blanked and the count drops to 2. With a count of 0 the cursor first
    // steps right from 9 to 10, so x is kept and A is the cell blanked.
    const Case cases[] = {
        // "ABC" typed from column 10: the backspace left the cursor on C.
        {"removes the last typed character", 3, {1, 12}, 2, {1, 12}, padded("        xAB")},
        // An empty field: the backspace moved one left of the field's start (column 9).
        {"an empty field stays empty and in place", 0, {1, 9}, 0, {1, 10}, padded("        x BC")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scr_reset();
        scr_goto(1, 9);
        scr_puts("xABC");
        scr_goto(c.start.row, c.start.col);
        // The call changes its argument in place, so it gets a copy and the const table keeps the
        // starting value.
        int count = c.count_before;
        scr_erase_back(count);
        EXPECT_EQ(count, c.count_after);
        EXPECT_EQ(cursor(), c.end);
        EXPECT_EQ(screen_row_bytes(1), c.row);
    }
}

TEST_F(ScreenWriter, SaveAndRestoreTheCursor) {
    scr_restore_cursor();
    EXPECT_EQ(cursor(), (Cursor{1, 1})) << "a restore without a save goes home";
    scr_goto(5, 6);
    scr_save_cursor();
    scr_goto(7, 8);
    scr_save_cursor();  // a second save overwrites the first
    scr_goto(20, 20);
    scr_restore_cursor();
    EXPECT_EQ(cursor(), (Cursor{7, 8}));
}

TEST_F(ScreenWriter, CursorSteps) {
    scr_goto(10, 10);
    scr_up();
    scr_right();
    EXPECT_EQ(cursor(), (Cursor{9, 11}));
    scr_down();
    int r = 0, c = 0;
    scr_where(r, c);
    EXPECT_EQ((Cursor{r, c}), (Cursor{10, 11}));
}

// Fills rows 1..25 with the letters A..Y in column 1 and '-' elsewhere.
void fill_rows() {
    // Row 25 can be filled to column 80 without scrolling the earlier rows away, because the
    // writer does not wrap.
    for (int r = 1; r <= 25; ++r) {
        scr_goto(r, 1);
        scr_puts(std::string(1, static_cast<char>('A' + r - 1)) + std::string(79, '-'));
    }
}

std::string first_columns() {
    std::string out;
    // The cell array is indexed from 0, hence r - 1 for the row and 0 for column 1.
    for (int r = 1; r <= 25; ++r) out += static_cast<char>(screen_state.cells[r - 1][0].ch);
    return out;
}

TEST_F(ScreenWriter, ScrollWindows) {
    struct Case {
        const char* name;
        int top, bottom, left, right, n;
        std::string column1;  // column 1 of rows 1..25 afterwards
    };
    // A positive n moves the window's rows up, a negative one down. Up three in rows 4 to 23 drops
    // D, E and F, brings G to row 4 and W to row 20, and leaves rows 21 to 23 blank; rows outside
    // the window keep their letters.
    const Case cases[] = {
        {"up one in rows 4-23", 4, 23, 1, 80, 1, "ABCEFGHIJKLMNOPQRSTUVW XY"},
        {"up three", 4, 23, 1, 80, 3, "ABCGHIJKLMNOPQRSTUVW   XY"},
        {"down one in rows 4-23", 4, 23, 1, 80, -1, "ABC DEFGHIJKLMNOPQRSTUVXY"},
        {"down two", 4, 23, 1, 80, -2, "ABC  DEFGHIJKLMNOPQRSTUXY"},
        {"zero blanks the window", 4, 23, 1, 80, 0, "ABC                    XY"},
        {"more than the height blanks it", 1, 3, 1, 80, 5, "   DEFGHIJKLMNOPQRSTUVWXY"},
        {"the whole screen up", 1, 25, 1, 80, 1, "BCDEFGHIJKLMNOPQRSTUVWXY "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scr_reset();
        fill_rows();
        scr_goto(12, 34);
        scr_reverse_on();
        scr_scroll(c.top, c.bottom, c.left, c.right, static_cast<int16_t>(c.n));
        EXPECT_EQ(first_columns(), c.column1);
        EXPECT_EQ(cursor(), (Cursor{12, 34})) << "the cursor does not move";
    }
    // Lines that come in are blank in the normal attribute, whatever is current.
    EXPECT_EQ(screen_row_attrs(25), std::string(80, '.'));
}

TEST_F(ScreenWriter, ScrollLimitedToColumns) {
    fill_rows();
    // Only columns 2 and 3 move. Row 1 receives the same dashes from row 2, so the effect shows on
    // row 25, where those two cells become blank and the letter Y stays.
    scr_scroll(1, 25, 2, 3, 1);
    EXPECT_EQ(screen_row_bytes(1).substr(0, 5), "A----");
    EXPECT_EQ(screen_row_bytes(25).substr(0, 5), "Y  --");
}

TEST_F(ScreenWriter, StreamRouteWritesBytesUntouched) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    screen_state.route = OutputRoute::stream;
    screen_state.stream = f;
    scr_goto(5, 5);
    scr_printf("%s|%4d\n", "A\x1bpB", 7);
    scr_puts("100%\t\r\n\x1bq\xb3");
    // A file position call is required between writing and reading the same stream, and it also
    // takes the read back to the first byte.
    std::rewind(f);
    std::string got;
    // Keeping ch as an int lets the end of the file be told apart from a byte of 0xff.
    for (int ch; (ch = std::fgetc(f)) != EOF;) got += static_cast<char>(ch);
    std::fclose(f);
    EXPECT_EQ(got, std::string("A\x1bpB|   7\n100%\t\r\n\x1bq\xb3"));
    EXPECT_EQ(screen_row_bytes(5), padded("")) << "nothing reached the screen";
    EXPECT_EQ(screen_state.attr, ATTR_NORMAL) << "markers are not interpreted on the stream";
    EXPECT_EQ(cursor(), (Cursor{5, 5}));
}

TEST(Printf, Conversions) {
    struct Case {
        std::string got, want;
    };
    // Numbers are cut to 16 bits before they are printed: 40000 - 65536 gives -25536, and -1
    // becomes ffff. A width only adds spaces, on the left by default and on the right with a minus
    // sign.
    const Case cases[] = {
        {format_text("%c|%s|%d|%x", {'A', "text", 42, 255}), "A|text|42|ff"},
        {format_text("%4d|%-4d|%9s|%-23s|", {7, 7, "1.23", "PAYEE"}), "   7|7   |     1.23|PAYEE                  |"},
        {format_text("%2d", {12345}), "12345"},                       // a width pads, never cuts
        {format_text("%d", {-5}), "-5"},
        {format_text("%d", {40000}), "-25536"},                       // %d is 16-bit
        {format_text("%x", {-1}), "ffff"},                            // %x is 16-bit too
        {format_text("%3s|%-3s|", {"LONGER", "AB"}), "LONGER|AB |"},
        {format_text("%c%c", {0xB3, 0xC5}), "\xb3\xc5"},
        {format_text("100%%", {}), "100%"},
        {format_text("%d %s", {}), "0 "},                            // missing values stay harmless
        {format_text("LEFT = %4d       ", {9999}), "LEFT = 9999       "},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Printf, GoesThroughTheScreenWriter) {
    scr_reset();
    // The markers and the newline arrive inside a %s value and still take effect, since the writer
    // interprets the finished text. The bar, a space, AB padded to five and the | fill columns 1
    // to 8, which puts the reversed X in column 9.
    scr_printf("%c %-5s|%s", COLUMN_BAR, "AB", "\x1bpX\x1bq\nY");
    EXPECT_EQ(screen_row_bytes(1).substr(0, 10), "\xb3 AB   |X ");
    EXPECT_EQ(screen_row_attrs(1).substr(0, 10), "........R.");
    EXPECT_EQ(screen_row_bytes(2).substr(0, 2), "Y ");
}

TEST(Puts, PrintsPercentAsItStands) {
    scr_reset();
    scr_puts("50%d");
    EXPECT_EQ(screen_row_bytes(1).substr(0, 5), "50%d ");
}

}  // namespace
