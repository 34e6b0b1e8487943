// The options screen: F1 a new default drive, F2 screen or printer, F5 the end of the
// program, F7 CURRENT, ALL or CATEGORY, F8 the report year, Enter a report of the
// typed account file.
#include "options_screen.h"

#include "account_tools.h"

#include "console/console.h"
#include "console/keyboard.h"
#include "files/drives.h"
#include "console/keys.h"
#include "printer.h"
#include "files/records.h"
#include "ledrep_layout.h"
#include "report_input.h"
#include "report_message.h"
#include "report_run.h"

#include <vector>

namespace {

// Ends with reverse video on, so the device word that follows is highlighted until KEY_BAR_END
// turns it off. The visible text is 16 characters long, which puts that word at DEVICE_COL, 17.
constexpr char KEY_BAR_START[] = "      F1\x1bpRESET\x1bq F2\x1bp";
constexpr char KEY_BAR_END[] = "\x1bq           F5\x1bpEXIT\x1bq";
// Both device words are five characters wide, so either one wholly covers the other when F2
// rewrites it in place.
constexpr char DEVICE_SCREEN[] = " CRT ";
constexpr char DEVICE_PRINTER[] = "PRINT";
// Ten blanks, as wide as the year field they stand in for: four spaces, F8 and a four-digit year.
constexpr char NO_YEAR_FIELD[] = "          ";
// The backspaces bring the cursor back to the first of the four blanked places, where the year is
// typed.
constexpr char BLANK_YEAR[] = "    \b\b\b\b";
constexpr char CURRENT_PATTERN[] = "????????.CUR";
constexpr char YEAR_PATTERN_STEM[] = "????????.";

const char* device_word(OutputDevice device) {
    return device == OutputDevice::printer ? DEVICE_PRINTER : DEVICE_SCREEN;
}

void write_selection(Selection selection) {
    scr_goto(STATUS_ROW, SELECTION_COL);
    scr_puts("F7");
    scr_puts(selection_label(selection));
}

void draw_key_bar(const ReportSettings& s) {
    scr_clear_line(STATUS_ROW);
    scr_puts(KEY_BAR_START);
    scr_puts(device_word(s.device));
    scr_puts(KEY_BAR_END);
    write_selection(s.selection);
    if (s.selection == Selection::current) {
        scr_puts(NO_YEAR_FIELD);
    } else {
        scr_puts("    F8\x1bp");
        scr_printf("%d", s.report_year);
        scr_puts("\x1bq");
    }
}

void list_files(const ReportSettings& s) {
    std::vector<std::string> names = search_directory(options_file_pattern(s));
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A new line starts before names 0, 4, 8 and so on, so five names take two lines.
        if (i % FILE_NAMES_PER_LINE == 0) scr_puts("\n\t");
        scr_printf("%s\t", names[i]);
    }
}

void ask_for_drive(ReportSettings& s) {
    scr_up();
    scr_puts(MSG_DRIVE_PROMPT);
    scr_clear_eol();
    int key = kbd_raw_first();
    char drive = upper_case(key);
    // Only stored here: the drive is selected when the caller returns and the next pass begins.
    s.default_drive = drive;
    scr_putc(static_cast<uint8_t>(drive));
}

void toggle_device(ReportSettings& s) {
    s.device = s.device == OutputDevice::screen ? OutputDevice::printer : OutputDevice::screen;
    scr_goto(STATUS_ROW, DEVICE_COL);
    scr_reverse_on();
    scr_puts(device_word(s.device));
    scr_reverse_off();
}

Selection next_selection(Selection s) {
    switch (s) {
    case Selection::current: return Selection::all;
    case Selection::all: return Selection::category;
    case Selection::category: break;
    }
    return Selection::current;
}

// Asks again, over a blanked field, until the year is in range; the setting keeps its old value
// until then.
void ask_for_year(ReportSettings& s) {
    int year = 0;
    do {
        scr_goto(STATUS_ROW, YEAR_COL);
        scr_puts(BLANK_YEAR);
        year = read_year();
    } while (year < FIRST_REPORT_YEAR || year > LAST_REPORT_YEAR);
    s.report_year = year;
}

// Back to the start of the prompt, with what was typed behind it erased.
void clear_prompt(std::string& typed) {
    // Goes back to the place options_pass saved just after the prompt, since F2 and F7 leave the
    // cursor on the status row.
    scr_restore_cursor();
    scr_clear_eol();
    typed.clear();
}

// The prompt and its ending keys; returns when the next pass is to begin.
void read_options(Ledrep& rep) {
    ReportSettings& s = rep.settings;
    std::string typed;
    for (;;) {
        int result = read_file_name(typed, FILE_NAME_LIMIT);
        switch (result) {
        case KEY_F1:
            ask_for_drive(s);
            return;
        case KEY_F2:
            toggle_device(s);
            clear_prompt(typed);
            break;
        case KEY_F3:
            // The summary of the drive's accounts, then the options screen again.
            if (std::optional<std::string> table = drive_summary_table(rep)) show_report_text(rep, *table);
            return;
        case KEY_F5:
            // This case has no break, so it relies on quit_now not returning; otherwise F5 would
            // run on into F7.
            quit_now();
        case KEY_F7:
            s.selection = next_selection(s.selection);
            write_selection(s.selection);
            clear_prompt(typed);
            // From ALL to CATEGORY the file pattern and the year field stay the same, so the new
            // label is enough. The other two steps change both, and need a new pass to redraw
            // them.
            if (s.selection != Selection::category) return;
            break;
        case KEY_F8:
            // The year belongs to ALL and CATEGORY; under CURRENT the typing goes on.
            if (s.selection == Selection::current) {
                scr_bell();
                break;
            }
            ask_for_year(s);
            return;
        default:
            s.account_file = typed;
            run_report(rep);
            return;
        }
    }
}

}  // namespace

// Each label shows eight characters, padding included, so a new one covers the old and the year
// field after it stays at YEAR_COL: 54 + 2 for F7 + 8 + 6 = 70.
const char* selection_label(Selection selection) {
    switch (selection) {
    case Selection::current: return "\x1bpCURRENT\x1bq ";
    case Selection::all: return "  \x1bpALL\x1bq   ";
    case Selection::category: break;
    }
    return "\x1bpCATEGORY\x1bq";
}

std::string options_file_pattern(const ReportSettings& settings) {
    if (settings.selection == Selection::current) return CURRENT_PATTERN;
    return YEAR_PATTERN_STEM + year_suffix(settings.report_year);
}

void options_pass(Ledrep& rep) {
    const ReportSettings& s = rep.settings;
    // The file pattern names no drive, so the drive is selected before list_files searches.
    select_drive(s.default_drive);
    route_to_screen();
    scr_goto(FIRST_ROW, FIRST_COL);
    scr_clear();
    draw_key_bar(s);
    // Drawing the key bar left the cursor on the status row; the heading and the list start from
    // the top.
    scr_goto(FIRST_ROW, FIRST_COL);
    scr_puts(MSG_FILES_HEADING);
    scr_printf("disk %c\n\n", s.default_drive);
    list_files(s);
    scr_puts(MSG_FILE_PROMPT);
    // Must follow the prompt directly, as clear_prompt erases from this place to the end of the
    // line.
    scr_save_cursor();
    read_options(rep);
}

// Has no exit of its own: F5 ends the program from within a pass. Choices last from pass to pass
// in rep.settings, while a half-typed name is dropped.
void options_screen(Ledrep& rep) {
    for (;;) options_pass(rep);
}
