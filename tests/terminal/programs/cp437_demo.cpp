// Writes code page 437 line drawing and a few other characters on known rows, and a
// word in reverse video, for the terminal tests; any key ends it.
#include "console/console.h"
#include "console/keyboard.h"
#include "console/terminal.h"

int main() {
    return run_on_terminal("cp437_demo", [] {
        scr_text_mode();
        scr_puts("CP437 DEMO");
        // A two-by-two box at column 11, with a letter after it on every row.
        const unsigned char box[4][5] = {
            {0xDA, 0xC4, 0xC2, 0xC4, 0xBF},
            {0xB3, ' ', 0xB3, ' ', 0xB3},
            {0xC3, 0xC4, 0xC5, 0xC4, 0xB4},
            {0xC0, 0xC4, 0xC1, 0xC4, 0xD9},
        };
        for (int r = 0; r < 4; ++r) {
            scr_goto(3 + r, 11);
            for (unsigned char ch : box[r]) scr_printf("%c", ch);
            scr_printf("%c", 'A' + r);
        }
        scr_goto(8, 11);
        scr_printf("%c%c%c%c%c", 0xB0, 0xDB, 0xE1, 0x9C, 'Z');
        scr_goto(10, 1);
        scr_puts("left \x1bpREV\x1bq right");
        kbd_key();
    });
}
