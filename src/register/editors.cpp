// The field editors and their key source, read_command_key with the Ctrl-C question:
// names, category names, digits, descriptions and dates with their day and year parts,
// each keeping its progress in its field to go on after handing back a command.
#include "editors.h"

#include "command_keys.h"
#include "console/console.h"
#include "console/keyboard.h"
#include "ledrik_layout.h"
#include "ledrik_state.h"
#include "register_screen.h"
#include "files/text.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr char MSG_ABORT_QUESTION[] = "Abort - Are You Sure (Y/N)? ";
constexpr char MSG_CHANGE_YEAR[] = "\tDO YOU WANT TO CHANGE THE YEAR TO %d?";

constexpr int AMOUNT_INTEGER_DIGITS = 6;
constexpr int DECIMALS = 2;
constexpr char BLANK_DATE_FIELD[] = "      \b\b\b\b\b\b";

// The common backspace rule: a backspace on the screen, then the erase of the
// character it moved onto; the count drops by one unless it was 0.
void erase_back(int& count) {
    scr_putc(BACKSPACE);
    scr_erase_back(count);
}

// Echoes an accepted character and appends it to a terminated text.
void accept_char(char* text, int& count, char c) {
    scr_putc(static_cast<uint8_t>(c));
    text[count++] = c;
    text[count] = '\0';
}

int digits_value(const char* text, int count) {
    int value = 0;
    for (int k = 0; k < count; ++k) value = value * 10 + (text[k] - '0');
    return value;
}

// ---- The key reader ------------------------------------------------------------------

EditCommand command_of(int16_t key) {
    switch (key) {
    case KEY_CTRL_C: return EditCommand::abandon;
    case KEY_F4: return EditCommand::save;
    case KEY_F5: return EditCommand::save_and_leave;
    default: return EditCommand::none;
    }
}

// The Ctrl-C question; true when the user confirms the abandon. Otherwise the status
// line comes back and the cursor goes back where it was. The commands are on only for
// the line being typed (or a new account's opening balance, before there is a line),
// and that line is dated with the account's last date.
bool confirm_abort(LedrikState& s) {
    scr_save_cursor();
    scr_clear_line(STATUS_ROW);
    scr_puts(MSG_ABORT_QUESTION);
    if (is_yes_key(kbd_key())) {
        scr_goto(FIRST_ROW, FIRST_COL);
        return true;
    }
    draw_status_line_for_date(s, EDIT_ROW, DATE_COL, header_last_date(s.account.header));
    scr_restore_cursor();
    return false;
}

// ---- Digit fields --------------------------------------------------------------------

bool ends_digit_field(int key) {
    return key == KEY_CR || key == KEY_ESC || key == KEY_UP || key == KEY_DOWN || key == KEY_LEFT ||
           key == KEY_RIGHT;
}

DigitField open_digits(int limit, int row, int right_col, bool allow_point) {
    scr_goto(row, right_col - limit);
    for (int k = 0; k < limit; ++k) scr_putc(' ');
    DigitField f;
    f.row = row;
    f.right_col = right_col;
    f.integer_limit = f.limit = limit;
    f.allow_point = allow_point;
    return f;
}

// Backspace: takes the last character off and redraws the text one column further
// right, blanking its old first column.
void erase_digit(DigitField& f) {
    if (f.count == 0) {
        scr_bell();
        return;
    }
    if (f.text[--f.count] == '.') {
        f.point_typed = false;
        f.limit = f.integer_limit;
    }
    f.text[f.count] = '\0';
    scr_goto(f.row, f.right_col - f.count);
    scr_putc(' ');
    scr_puts(f.text);
}

// A digit, or with allow_point one point at any count, after which two decimals may
// follow; the keypad's special keys type their digits.
void type_digit(DigitField& f, int key) {
    key = keypad_digit(key);
    if (f.allow_point && key == '.' && !f.point_typed) {
        f.point_typed = true;
        f.limit = f.count + 1 + DECIMALS;
    } else if (!is_digit_key(key) || f.count >= f.limit) {
        scr_bell();
        return;
    }
    f.text[f.count++] = static_cast<char>(key);
    f.text[f.count] = '\0';
    scr_goto(f.row, f.right_col - f.count + 1);
    scr_puts(f.text);
}

// Reads keys into the field until a key ends it or a command comes; the command.
EditCommand edit_digits(LedrikState& s, DigitField& f) {
    for (;;) {
        CommandKey k = read_command_key(s);
        if (k.command != EditCommand::none) return k.command;
        if (ends_digit_field(k.key)) {
            if (k.key != KEY_CR) push_back_key(s.pushed_keys, k.key);
            return EditCommand::none;
        }
        if (is_erase_key(k.key))
            erase_digit(f);
        else
            type_digit(f, k.key);
        scr_goto(f.row, f.right_col);
    }
}

// A typed amount text with exactly two decimals.
std::string with_decimals(std::string text) {
    size_t point = text.find('.');
    if (point == std::string::npos) return text + ".00";
    size_t decimals = text.size() - point - 1;
    if (decimals == 0)
        text += "00";
    else if (decimals == 1)
        text += "0";
    else
        text.resize(point + 1 + DECIMALS);
    return text;
}

bool is_savings_letter(char c) { return c == 'D' || c == 'W' || c == 'I'; }

// ---- Dates ---------------------------------------------------------------------------

// Puts the old year back in columns 3 to 6 with the cursor on its first digit.
// Years here are counted from 1900 (0 to 511).
void show_old_year(int year_index) {
    scr_putc('\r');
    scr_right();
    scr_printf(" %4d  ", year_index + DATE_BASE_YEAR);
    for (int k = 0; k < DATE_FIELD_WIDTH; ++k) scr_putc(BACKSPACE);
}

// The year the digits give: none keep the old one; 0 to 127 are years since 1900 as
// they always were, four digits a full year to 2411; nothing when out of range.
std::optional<int> typed_year(const YearField& f) {
    if (f.count == 0) return f.default_date.year_index();
    int value = digits_value(f.digits, f.count);
    if (value > DATE_YEAR_FIELD_MAX) value -= DATE_BASE_YEAR;
    if (value >= 0 && value <= DATE_YEAR_INDEX_MAX) return value;
    return std::nullopt;
}

// A year two or more away from the old one is taken only when the user agrees. The
// status line comes back as the field's entry shows it, dated with the default date.
int confirm_far_year(const LedrikState& s, const YearField& f, int year_index) {
    scr_save_cursor();
    scr_clear_line(STATUS_ROW);
    scr_printf(MSG_CHANGE_YEAR, year_index + DATE_BASE_YEAR);
    if (!is_yes_key(kbd_raw_first())) year_index = f.default_date.year_index();
    draw_status_line_for_date(s, PARKING_ROW, FIRST_COL, f.default_date);
    scr_restore_cursor();
    return year_index;
}

// A new year shows on the status line at once; a far one is asked about first.
int settle_year(const LedrikState& s, const YearField& f, int year_index) {
    const int old_index = f.default_date.year_index();
    if (year_index == old_index) return year_index;
    show_year(year_index);
    if (year_index < old_index - 1 || year_index > old_index + 1) year_index = confirm_far_year(s, f, year_index);
    return year_index;
}

// Whether a digit may be typed as the next day digit: no leading 0, a second digit
// only after 1, 2 or 3, and after 3 only 0 or 1, so the day stays within 1 to 31.
bool day_digit_allowed(const char* digits, int count, int key) {
    if (!is_digit_key(key)) return false;
    if (count == 0) return key != '0';
    if (digits[0] == '3') return key <= '1';
    return digits[0] >= '1' && digits[0] <= '2';
}

// The day typed (the default's day when none was) in the year given, month 0.
EntryDate day_date(const DayField& f, int year_index) {
    int day = f.count > 0 ? digits_value(f.digits, f.count) : f.default_date.day();
    return date_from_year_index(year_index, 0, day);
}

// Completes the month on the screen: a space, the month's name and a space in
// columns 2 to 6, the cursor in column 7.
void show_month(int month) {
    scr_putc('\r');
    scr_right();
    scr_printf(" %s ", MONTH_NAMES[month]);
}

// A month letter: kept and echoed when a month name begins with the text so far,
// else taken off again unseen, with the bell.
void type_month_letter(DateField& f, char c) {
    int found = month_from_prefix(f.text);
    if (found < 0) {
        scr_bell();
        f.text[--f.count] = '\0';
        return;
    }
    f.month = found;
    scr_putc(static_cast<uint8_t>(c));
}

// One key of the month part: an erase, a refused key, a month letter, or the space
// that completes the month and opens the day. Letters never complete the month by
// themselves: after three only a space (or CR) is taken.
void month_key(DateField& f, int key) {
    if (is_erase_key(key)) {
        if (f.count == 0) {
            scr_bell();
            return;
        }
        erase_back(f.count);
        f.text[f.count] = '\0';
        if (f.count == 0) f.month = f.default_date.month();
        return;
    }
    if (key < ' ' || (f.count >= MONTH_LETTERS && key != ' ')) {
        scr_bell();
        return;
    }
    char c = upper_case(key);
    f.text[f.count++] = c;
    f.text[f.count] = '\0';
    if (c != ' ') {
        type_month_letter(f, c);
        return;
    }
    scr_putc(' ');
    show_month(f.month);
    f.day = open_day(f.default_date, f.month);
    f.in_day = true;
}

// Backspace in an empty day: back onto the space behind the month name, whose three
// letters now stand for the text typed.
void reopen_month(DateField& f) {
    scr_putc(BACKSPACE);
    std::memcpy(f.text, MONTH_NAMES[f.month], MONTH_LETTERS);
    f.text[MONTH_LETTERS] = '\0';
    f.count = MONTH_LETTERS;
    f.in_day = false;
}

// The key the field was opened with, once; then keys from the key reader.
CommandKey next_date_key(LedrikState& s, DateField& f) {
    if (!f.first_key) return read_command_key(s);
    CommandKey k{*f.first_key, EditCommand::none};
    f.first_key.reset();
    return k;
}

// Shows the date taken in columns 3 to 8: the month reached, with the year and day of
// base (the default date, or what the day part gave).
EntryDate finish_date(int month, EntryDate base) {
    EntryDate result = date_from_year_index(base.year_index(), month, base.day());
    scr_putc('\r');
    scr_right();
    scr_putc(' ');
    scr_write(date_text(result.date));
    return result;
}

}  // namespace

CommandKey read_command_key(LedrikState& s) {
    for (;;) {
        int16_t key = pop_pushed_key(s.pushed_keys);
        if (key == KEY_NONE) key = kbd_key();
        EditCommand command = s.commands_off ? EditCommand::none : command_of(key);
        // Ctrl-C answered with anything but Y is as if it had not been pressed.
        if (command == EditCommand::abandon && !confirm_abort(s)) continue;
        return {key, command};
    }
}

TypedName edit_name(LedrikState& s, char* buffer, int maximum) {
    int count = 0;
    for (;;) {
        int16_t key = read_command_key(s).key;
        if (key == KEY_CR) {
            buffer[count] = '\0';
            return {count, key};
        }
        if (is_erase_key(key)) {
            erase_back(count);
        } else if (key == KEY_F5 || key == KEY_F1) {
            return {count, key};
        } else if (key < ' ' || count >= maximum - 1) {
            scr_bell();
        } else {
            char c = upper_case(key);
            scr_putc(static_cast<uint8_t>(c));
            buffer[count++] = c;
        }
    }
}

int edit_category_name(char* buffer, int maximum) {
    int count = 0;
    for (;;) {
        int key = kbd_key();
        if (key == KEY_CR || key == KEY_F1) {
            buffer[count] = '\0';
            return count;
        }
        if (is_erase_key(key)) {
            erase_back(count);
        } else if (key < ' ' || count >= maximum - 1) {
            scr_bell();
        } else {
            accept_char(buffer, count, upper_case(key));
            if (count == 1) {
                // blanks what an earlier name left behind the first character
                for (int k = 0; k < maximum; ++k) scr_putc(' ');
                for (int k = 0; k < maximum; ++k) scr_putc(BACKSPACE);
            }
        }
    }
}

DigitField open_amount(int row, int right_col) { return open_digits(AMOUNT_INTEGER_DIGITS, row, right_col, true); }

DigitField open_number(int limit, int row, int right_col) {
    return open_digits(std::min(limit, DIGIT_TEXT_SIZE - 1), row, right_col, false);
}

Edited<Amount> edit_amount(LedrikState& s, DigitField& f) {
    EditCommand command = edit_digits(s, f);
    return {amount_from_text(with_decimals(f.text)), command};
}

Edited<int16_t> edit_number(LedrikState& s, DigitField& f) {
    EditCommand command = edit_digits(s, f);
    return {static_cast<int16_t>(digits_value(f.text, f.count)), command};
}

void open_description(EntryRecord& entry) { entry.description[0] = '\0'; }

Edited<int> edit_description(LedrikState& s, EntryRecord& e) {
    const bool savings = s.account.header.account_type == ACCOUNT_SAVINGS;
    int count = static_cast<int>(entry_description(e).size());
    for (;;) {
        CommandKey k = read_command_key(s);
        if (k.command != EditCommand::none) return {count, k.command};
        int key = k.key;
        if (key == KEY_CR) return {count, EditCommand::none};
        if (key == KEY_F2) return {count, EditCommand::list_categories};
        if (key == KEY_F1) return {count, EditCommand::choose_category};
        if (is_erase_key(key)) {
            erase_back(count);
            e.description[count] = '\0';
        } else if (key < ' ' || count >= static_cast<int>(DESCRIPTION_MAX_LENGTH)) {
            scr_bell();
        } else {
            char c = upper_case(key);
            if (savings && (count > 0 || !is_savings_letter(c)))
                scr_bell();
            else
                accept_char(e.description, count, c);
        }
    }
}

DateField open_date(EntryDate default_date, std::optional<int16_t> first_key) {
    DateField f;
    f.default_date = default_date;
    f.first_key = first_key;
    f.month = default_date.month();
    if (first_key) scr_puts(BLANK_DATE_FIELD);
    return f;
}

Edited<EntryDate> edit_date(LedrikState& s, DateField& f) {
    for (;;) {
        if (f.in_day) {
            Edited<EntryDate> day = edit_day(s, f.day);
            if (day.command == EditCommand::back_out) {
                reopen_month(f);
                continue;
            }
            if (day.command != EditCommand::none) return {f.default_date, day.command};
            return {finish_date(f.month, day.value), EditCommand::none};
        }
        CommandKey k = next_date_key(s, f);
        if (k.command != EditCommand::none) return {f.default_date, k.command};
        if (k.key == KEY_CR) return {finish_date(f.month, f.default_date), EditCommand::none};
        if (k.key == KEY_UP && f.count == 0) return {f.default_date, EditCommand::up};
        if (k.key == KEY_F6 && f.count == 0 && f.offers_statement) return {f.default_date, EditCommand::statement};
        month_key(f, k.key);
    }
}

DayField open_day(EntryDate default_date, int month) {
    DayField f;
    f.default_date = default_date;
    f.month = month;
    return f;
}

Edited<EntryDate> edit_day(LedrikState& s, DayField& f) {
    for (;;) {
        if (f.in_year) {
            Edited<int> year = edit_year(s, f.year);
            if (year.command == EditCommand::back_out) {
                // the month and the day digits back where the year stood
                scr_printf("%s %s", MONTH_NAMES[f.month], f.digits);
                f.in_year = false;
                continue;
            }
            if (year.command != EditCommand::none) return {f.default_date, year.command};
            return {day_date(f, year.value), EditCommand::none};
        }
        CommandKey k = read_command_key(s);
        if (k.command != EditCommand::none) return {f.default_date, k.command};
        int key = k.key;
        if (key == KEY_CR) return {day_date(f, f.default_date.year_index()), EditCommand::none};
        if (is_erase_key(key)) {
            if (f.count == 0) return {f.default_date, EditCommand::back_out};
            erase_back(f.count);
            f.digits[f.count] = '\0';
        } else if (key == ' ' || f.count == DAY_DIGITS) {
            // the key opens the year and is not used as a digit
            f.year = open_year(f.default_date);
            f.in_year = true;
        } else if (day_digit_allowed(f.digits, f.count, key)) {
            accept_char(f.digits, f.count, static_cast<char>(key));
        } else {
            scr_bell();
        }
    }
}

YearField open_year(EntryDate default_date) {
    YearField f;
    f.default_date = default_date;
    show_old_year(default_date.year_index());
    return f;
}

Edited<int> edit_year(LedrikState& s, YearField& f) {
    const int old_index = f.default_date.year_index();
    for (;;) {
        CommandKey k = read_command_key(s);
        if (k.command != EditCommand::none) return {old_index, k.command};
        int key = k.key;
        if (key == KEY_CR || key == ' ') {
            if (std::optional<int> year = typed_year(f)) return {settle_year(s, f, *year), EditCommand::none};
            // out of range: the bell, and the field starts over
            scr_bell();
            f = open_year(f.default_date);
        } else if (is_erase_key(key)) {
            if (f.count == 0) return {old_index, EditCommand::back_out};
            erase_back(f.count);
            f.digits[f.count] = '\0';
            if (f.count == 0) show_old_year(old_index);
        } else if (is_digit_key(key) && f.count < YEAR_DIGITS) {
            if (f.count == 0) scr_puts(BLANK_DATE_FIELD);
            accept_char(f.digits, f.count, static_cast<char>(key));
        } else {
            scr_bell();
        }
    }
}
