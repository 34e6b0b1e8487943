// The account file chooser: each pass lists the "????????.CUR" files of the default
// drive, four to a line, and reads a name; an account run from here brings the
// chooser back when it is closed.
#include "chooser.h"

#include "account_name.h"
#include "console/console.h"
#include "files/drives.h"
#include "editors.h"
#include "entry_loop.h"
#include "console/keyboard.h"
#include "console/keys.h"
#include "ledrik_layout.h"
#include "ledrik_state.h"

#include <string>

namespace {

// A pause count of 10000 waits a quarter second.
constexpr int PAUSE_COUNTS_PER_MS = 40;

constexpr char KEY_BAR[] = "       F1\x1bpRESET\x1bq                   F5\x1bpEXIT\x1bq";

void draw_key_bar() {
    scr_clear_line(STATUS_ROW);
    scr_puts(KEY_BAR);
}

void list_accounts() {
    std::vector<std::string> names = search_directory("????????.CUR");
    for (size_t i = 0; i < names.size(); ++i) {
        if (i % CHOOSER_NAMES_PER_LINE == 0) scr_puts("\n\t");
        scr_printf("%s\t", names[i]);
    }
}

void ask_for_drive(LedrikState& s) {
    scr_up();
    scr_puts("\n\tPlease enter the new default drive? ");
    scr_clear_eol();
    int key = kbd_raw_first();
    if (key == 0) return;  // a special key names no drive: the drive stays
    char drive = upper_case(key);
    s.default_drive = drive;
    scr_putc(static_cast<uint8_t>(drive));
}

}  // namespace

void pause(int n) {
    kbd_wait_briefly(n / PAUSE_COUNTS_PER_MS);
}

void show_illegal_filename() {
    scr_clear_line(STATUS_ROW);
    scr_printf(MSG_ILLEGAL_FILENAME, BELL);
    pause(20000);
}

void choose_account(LedrikState& s) {
    for (;;) {
        select_drive(s.default_drive);
        scr_clear();
        draw_key_bar();
        scr_goto(FIRST_ROW, FIRST_COL);
        scr_puts("\n\n\n\tThe following LEDRIK files are on default ");
        scr_printf("disk %c\n\n", s.default_drive);
        list_accounts();
        scr_puts("\n\n\tPlease enter the filename you want? ");
        for (;;) {
            scr_clear_eol();
            scr_save_cursor();
            s.commands_off = 1;
            TypedName typed = edit_name(s, s.account_name, ACCOUNT_NAME_SIZE);
            s.commands_off = 0;
            if (typed.end_key == KEY_F1) {
                ask_for_drive(s);
                break;
            }
            if (typed.end_key == KEY_F5) quit_now();
            if (!parse_account_name(s.account_name).legal) {
                show_illegal_filename();
                draw_key_bar();
                scr_restore_cursor();
                continue;
            }
            run_account(s);
            s.slots_left = static_cast<int16_t>(s.capacity);
            break;
        }
    }
}
