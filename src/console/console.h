// The screen model: a 25 x 80 grid of code page 437 cells with the cursor, the current
// attribute, the escape-pending flag, the saved cursor and the output route. Every
// scr_ operation changes only this model; the terminal presenter mirrors it before
// each key wait, and tests read it directly.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <initializer_list>
#include <span>

constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_COLS = 80;
constexpr int FIRST_ROW = 1;   // the top row and the first column, where home is
constexpr int FIRST_COL = 1;
// The bottom row: both programs keep their key bars, prompts and messages there.
constexpr int STATUS_ROW = SCREEN_ROWS;

constexpr uint8_t ATTR_NORMAL = 0x07;
constexpr uint8_t ATTR_REVERSE = 0x70;

// The control characters the programs write: the bell (counted, and sounded by the
// presenter) and the backspace.
constexpr uint8_t BELL = 7;
constexpr uint8_t BACKSPACE = 8;

// Code page 437 box characters: the single rules, their corners and their joints.
constexpr uint8_t BOX_HORIZONTAL = 0xC4;
constexpr uint8_t BOX_TOP_LEFT = 0xDA, BOX_TOP_RIGHT = 0xBF;
constexpr uint8_t BOX_BOTTOM_LEFT = 0xC0, BOX_BOTTOM_RIGHT = 0xD9;
constexpr uint8_t BOX_LEFT_TEE = 0xC3, BOX_RIGHT_TEE = 0xB4;
constexpr uint8_t BOX_DOWN_TEE = 0xC2, BOX_UP_TEE = 0xC1, BOX_CROSS = 0xC5;
constexpr uint8_t COLUMN_BAR = 0xB3;             // the vertical rule between columns
constexpr uint8_t CATEGORY_MARK = BOX_CROSS;     // the rule of an entry with a category

enum class OutputRoute { screen, stream };

struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = ATTR_NORMAL;
};

struct Screen {
    Cell cells[SCREEN_ROWS][SCREEN_COLS];
    int row = 1, col = 1;           // the cursor, 1-based; col may be 81 after a TAB
    uint8_t attr = ATTR_NORMAL;     // the current attribute
    bool escape_pending = false;    // an ESC was written, its partner not yet
    int saved_row = 1, saved_col = 1;
    OutputRoute route = OutputRoute::screen;
    std::FILE* stream = nullptr;    // the stream route's target; standard output when null
    int bell_count = 0;             // bells rung so far, for tests
};

extern Screen screen_state;

// A clean screen state (all blank, cursor home, normal attribute, screen route).
void scr_reset();

void scr_text_mode();
[[noreturn]] void quit_now();
void scr_clear();
void scr_goto(int row, int col);
void scr_where(int& row, int& col);
void scr_up();
void scr_down();
void scr_right();
void scr_save_cursor();
void scr_restore_cursor();
void scr_clear_eol();
// Clears a row from its first column, as far as scr_clear_eol clears; the cursor
// is left at the row's start.
void scr_clear_line(int row);
void scr_scroll(int top, int bottom, int left, int right, int16_t n);
void scr_putc(uint8_t c);
void scr_bell();
void scr_puts(std::string_view text);
void scr_reverse_on();
void scr_reverse_off();
void scr_erase_back(int& count);

// One value for scr_printf: a number (%d %x %c) or a text (%s).
struct PrintArg {
    bool is_text = false;
    long number = 0;
    std::string_view text;
    PrintArg(int v) : number(v) {}
    PrintArg(long v) : number(v) {}
    PrintArg(unsigned v) : number(static_cast<long>(v)) {}
    PrintArg(char v) : number(static_cast<unsigned char>(v)) {}
    PrintArg(unsigned char v) : number(v) {}
    PrintArg(short v) : number(v) {}
    PrintArg(unsigned short v) : number(v) {}
    PrintArg(const char* s) : is_text(true), text(s ? s : "") {}
    PrintArg(const std::string& s) : is_text(true), text(s) {}
    PrintArg(std::string_view s) : is_text(true), text(s) {}
};

// The formatting of scr_printf: %c, %s, %d (signed 16-bit), %x (16-bit hexadecimal),
// %%, each with an optional "-" flag and field width that pads but never cuts.
std::string format_text(std::string_view format, std::initializer_list<PrintArg> args);

// One rule line of a box: the left character, the horizontal rule over each column's
// width with the joint between two columns, the right character and a line feed.
std::string ruled_line(std::span<const int> widths, uint8_t left, uint8_t joint, uint8_t right);

// Writes formatted text through the output route.
void scr_write(std::string_view text);

template <class... Args>
void scr_printf(std::string_view format, const Args&... args) {
    scr_write(format_text(format, {PrintArg(args)...}));
}
