// The screen writer and the cursor, window and attribute operations of the screen
// model. Nothing here touches the terminal except the bell, which the presenter
// sounds after showing the screen.
#include "console.h"

#include "exit/program_exit.h"
#include "console/terminal.h"

Screen screen_state;

namespace {

constexpr uint8_t ESC = 27;
// A clear to the end of the line stops at column 78; the last two are left as they are.
constexpr int CLEAR_LAST_COL = 78;

bool on_screen(int row, int col) {
    return row >= 1 && row <= SCREEN_ROWS && col >= 1 && col <= SCREEN_COLS;
}

void blank_row(int row) {
    for (Cell& cell : screen_state.cells[row - 1]) cell = Cell{' ', ATTR_NORMAL};
}

void blank_all() {
    for (int r = 1; r <= SCREEN_ROWS; ++r) blank_row(r);
}

// The teletype line feed: down one row, or on row 25 scroll the screen up.
void line_feed() {
    screen_state.col = 1;
    if (screen_state.row >= SCREEN_ROWS) {
        scr_scroll(1, SCREEN_ROWS, 1, SCREEN_COLS, 1);
        screen_state.row = SCREEN_ROWS;
    } else {
        ++screen_state.row;
    }
}

}  // namespace

void scr_reset() {
    screen_state = Screen{};
}

// Setting the text mode clears the screen, as the PC's mode switch does.
void scr_text_mode() {
    scr_clear();
}

void quit_now() {
    scr_text_mode();
    end_program(0);
}

void scr_clear() {
    blank_all();
    screen_state.row = 1;
    screen_state.col = 1;
}

void scr_goto(int row, int col) {
    screen_state.row = row;
    screen_state.col = col;
}

void scr_where(int& row, int& col) {
    row = screen_state.row;
    col = screen_state.col;
}

void scr_up() { --screen_state.row; }
void scr_down() { ++screen_state.row; }
void scr_right() { ++screen_state.col; }

void scr_save_cursor() {
    screen_state.saved_row = screen_state.row;
    screen_state.saved_col = screen_state.col;
}

void scr_restore_cursor() {
    screen_state.row = screen_state.saved_row;
    screen_state.col = screen_state.saved_col;
}

void scr_clear_eol() {
    int row = screen_state.row, col = screen_state.col;
    for (int k = col; k <= CLEAR_LAST_COL; ++k) scr_putc(' ');
    scr_goto(row, col);
}

void scr_clear_line(int row) {
    scr_goto(row, FIRST_COL);
    scr_clear_eol();
}

void scr_scroll(int top, int bottom, int left, int right, int16_t n) {
    // Keep the window on the screen; an empty window does nothing.
    if (top < 1) top = 1;
    if (left < 1) left = 1;
    if (bottom > SCREEN_ROWS) bottom = SCREEN_ROWS;
    if (right > SCREEN_COLS) right = SCREEN_COLS;
    if (top > bottom || left > right) return;
    int height = bottom - top + 1;
    int lines = n < 0 ? -n : n;
    if (n == 0 || lines >= height) lines = height;  // a count of 0 blanks the window
    auto copy_row = [&](int to, int from) {
        for (int c = left; c <= right; ++c)
            screen_state.cells[to - 1][c - 1] = screen_state.cells[from - 1][c - 1];
    };
    auto blank = [&](int r) {
        for (int c = left; c <= right; ++c) screen_state.cells[r - 1][c - 1] = Cell{' ', ATTR_NORMAL};
    };
    if (n >= 0) {
        for (int r = top; r + lines <= bottom; ++r) copy_row(r, r + lines);
        for (int r = bottom - lines + 1; r <= bottom; ++r) blank(r);
    } else {
        for (int r = bottom; r - lines >= top; --r) copy_row(r, r - lines);
        for (int r = top; r < top + lines; ++r) blank(r);
    }
}

void scr_putc(uint8_t c) {
    Screen& s = screen_state;
    if (s.escape_pending) {
        s.escape_pending = false;
        if (c == 'p') s.attr = ATTR_REVERSE;
        if (c == 'q') s.attr = ATTR_NORMAL;
        return;
    }
    if (c == ESC) {
        s.escape_pending = true;
        return;
    }
    if (c == '\n') {
        line_feed();
        return;
    }
    if (c >= 32) {
        // Off-screen cursors (after a TAB from column 73 or a caller's stray goto)
        // write nothing; the cursor still never wraps.
        if (on_screen(s.row, s.col)) s.cells[s.row - 1][s.col - 1] = Cell{c, s.attr};
        if (s.col < SCREEN_COLS) ++s.col;
        return;
    }
    switch (c) {
    case '\t':
        if (s.col >= 1) s.col = ((s.col - 1) / 8 + 1) * 8 + 1;
        if (s.col > SCREEN_COLS + 1) s.col = SCREEN_COLS + 1;
        return;
    case '\r':
        s.col = 1;
        return;
    case BACKSPACE:
        if (s.col > 1) --s.col;
        return;
    case BELL:
        ++s.bell_count;
        terminal_bell();
        return;
    default:
        return;  // no other control character is ever printed
    }
}

void scr_bell() { scr_putc(BELL); }

void scr_puts(std::string_view text) {
    scr_write(text);
}

void scr_write(std::string_view text) {
    if (screen_state.route == OutputRoute::stream) {
        std::FILE* out = screen_state.stream ? screen_state.stream : stdout;
        std::fwrite(text.data(), 1, text.size(), out);
        return;
    }
    for (char ch : text) scr_putc(static_cast<uint8_t>(ch));
}

void scr_reverse_on() {
    scr_putc(ESC);
    scr_putc('p');
}

void scr_reverse_off() {
    scr_putc(ESC);
    scr_putc('q');
}

void scr_erase_back(int& count) {
    if (count == 0) {
        scr_right();
        ++count;
    }
    scr_puts(" \b");
    --count;
}
