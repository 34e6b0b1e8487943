// Shows the code of every key kbd_key returns, for the terminal tests: row 1 the last
// code, row 2 how many keys have arrived. The key q ends it; End and Ctrl-B end it
// inside the key reader.
#include "console/console.h"
#include "console/keyboard.h"
#include "console/terminal.h"

int main() {
    return run_on_terminal("key_echo", [] {
        scr_text_mode();
        int count = 0;
        for (;;) {
            scr_goto(2, 1);
            scr_printf("COUNT %d", count);
            scr_clear_eol();
            int16_t key = kbd_key();
            if (key == 'q') return;
            ++count;
            scr_goto(1, 1);
            scr_printf("KEY %d", key);
            scr_clear_eol();
        }
    });
}
