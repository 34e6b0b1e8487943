// The field editors and their key source: read_command_key with the Ctrl-C, F4 and F5
// commands, the name, description, amount, number and category editors, and the
// date editor with its day and year parts.
#include "editors.h"

#include "categories.h"
#include "command_keys.h"
#include "console/console.h"
#include "console/keyboard.h"
#include "console/keys.h"
#include "ledrik_layout.h"
#include "ledrik_state.h"
#include "save.h"
#include "register_screen.h"
#include "files/text.h"

#include <cstring>

namespace {

constexpr char MSG_ABORT_QUESTION[] = "Abort - Are You Sure (Y/N)? ";
constexpr char MSG_CHANGE_YEAR[] = "\tDO YOU WANT TO CHANGE THE YEAR TO %d?";

constexpr int AMOUNT_INTEGER_DIGITS = 6;
constexpr int DECIMALS = 2;
constexpr int NUMBER_TEXT_SIZE = 8;          // edit_number's own buffer
constexpr int MONTH_LETTERS = 3;             // a month is typed as the first three of its name
constexpr int MONTH_TEXT_SIZE = MONTH_LETTERS + 2;   // the letters, a space, the terminator
constexpr int DAY_DIGITS = 2;
constexpr int YEAR_DIGITS = 4;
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

// The Ctrl-C question; true when the user confirms the abandon.
bool confirm_abort(int i) {
    scr_save_cursor();
    scr_clear_line(STATUS_ROW);
    scr_puts(MSG_ABORT_QUESTION);
    if (is_yes_key(kbd_key())) {
        scr_goto(FIRST_ROW, FIRST_COL);
        return true;
    }
    draw_status_line(EDIT_ROW, DATE_COL, i);
    scr_restore_cursor();
    return false;
}

bool ends_amount_field(int key) {
    return key == KEY_CR || key == KEY_ESC || key == KEY_UP || key == KEY_DOWN || key == KEY_LEFT ||
           key == KEY_RIGHT;
}

// The right-aligned digit field under edit_amount_text and edit_number: the text's
// last character always stands in column right_col. With allow_point, one point may
// be typed at any count, and two decimals may follow it.
struct DigitField {
    char* text;
    int count = 0;
    int limit;           // the most characters the text may hold now
    int integer_limit;   // the limit without a point
    bool allow_point;
    bool point_typed = false;
};

// Backspace: takes the last character off and redraws the text one column further
// right, blanking its old first column.
void erase_digit(DigitField& f, int row, int right_col) {
    if (f.count == 0) {
        scr_bell();
        return;
    }
    if (f.text[--f.count] == '.') {
        f.point_typed = false;
        f.limit = f.integer_limit;
    }
    f.text[f.count] = '\0';
    scr_goto(row, right_col - f.count);
    scr_putc(' ');
    scr_puts(f.text);
}

void type_digit(DigitField& f, int key, int row, int right_col) {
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
    scr_goto(row, right_col - f.count + 1);
    scr_puts(f.text);
}

void edit_digit_field(char* text, int limit, int i, int row, int right_col, bool allow_point) {
    scr_goto(row, right_col - limit);
    for (int k = 0; k < limit; ++k) scr_putc(' ');
    DigitField f{text, 0, limit, limit, allow_point};
    text[0] = '\0';
    for (;;) {
        int key = read_command_key(i);
        if (ends_amount_field(key)) {
            if (key != KEY_CR) push_back_key(static_cast<int16_t>(key));
            return;
        }
        if (quitting()) return;
        if (is_erase_key(key))
            erase_digit(f, row, right_col);
        else
            type_digit(f, key, row, right_col);
        scr_goto(row, right_col);
    }
}

// Gives a typed amount text exactly two decimals.
void complete_decimals(char* text) {
    char* point = std::strchr(text, '.');
    if (point == nullptr) {
        std::strcat(text, ".00");
        return;
    }
    size_t decimals = std::strlen(point + 1);
    if (decimals == 0)
        std::strcat(text, "00");
    else if (decimals == 1)
        std::strcat(text, "0");
    else
        point[1 + DECIMALS] = '\0';
}

bool is_savings_letter(char c) { return c == 'D' || c == 'W' || c == 'I'; }

// Puts the old year back in columns 3 to 6 with the cursor on its first digit.
// Years here are counted from 1900 (0 to 511).
void show_old_year(int year_index) {
    scr_putc('\r');
    scr_right();
    scr_printf(" %4d  ", year_index + DATE_BASE_YEAR);
    for (int k = 0; k < DATE_FIELD_WIDTH; ++k) scr_putc(BACKSPACE);
}

// A year two or more away from the old one is taken only when the user agrees.
int confirm_far_year(int i, int year_index, int old_index) {
    scr_save_cursor();
    scr_clear_line(STATUS_ROW);
    scr_printf(MSG_CHANGE_YEAR, year_index + DATE_BASE_YEAR);
    if (!is_yes_key(kbd_raw_first())) year_index = old_index;
    draw_status_line(PARKING_ROW, FIRST_COL, i);
    scr_restore_cursor();
    return year_index;
}

// Reads a year until one in range is typed (or none, or the field is backed out of):
// 0 to 127 are years since 1900 as they always were, four digits a full year to 2411.
int read_year(int i, int old_field) {
    for (;;) {
        show_old_year(old_field);
        char digits[YEAR_DIGITS + 1] = {};
        int count = 0;
        for (;;) {
            int key = read_command_key(i);
            if (key == KEY_CR || key == ' ') break;
            if (quitting()) return old_field;
            if (is_erase_key(key)) {
                if (count == 0) return EDIT_BACK_OUT;
                erase_back(count);
                digits[count] = '\0';
                if (count == 0) show_old_year(old_field);
            } else if (is_digit_key(key) && count < YEAR_DIGITS) {
                if (count == 0) scr_puts(BLANK_DATE_FIELD);
                accept_char(digits, count, static_cast<char>(key));
            } else {
                scr_bell();
            }
        }
        if (count == 0) return old_field;
        int value = digits_value(digits, count);
        if (value > DATE_YEAR_FIELD_MAX) value -= DATE_BASE_YEAR;
        if (value >= 0 && value <= DATE_YEAR_INDEX_MAX) return value;
        scr_bell();
    }
}

// Whether a digit may be typed as the next day digit: no leading 0, a second digit
// only after 1, 2 or 3, and after 3 only 0 or 1, so the day stays within 1 to 31.
bool day_digit_allowed(const char* digits, int count, int key) {
    if (!is_digit_key(key)) return false;
    if (count == 0) return key != '0';
    if (digits[0] == '3') return key <= '1';
    return digits[0] >= '1' && digits[0] <= '2';
}

// Completes the month on the screen: a space, the month's name and a space in
// columns 2 to 6, the cursor in column 7.
void show_month(int month) {
    scr_putc('\r');
    scr_right();
    scr_printf(" %s ", MONTH_NAMES[month]);
}

}  // namespace

int16_t read_command_key(int i) {
    LedrikState& s = ledrik_state;
    for (;;) {
        int16_t key = pop_pushed_key();
        if (key == KEY_NONE) key = kbd_key();
        if (key == KEY_CTRL_C) {
            if (s.commands_off) return key;
            if (!confirm_abort(i)) continue;
            s.account.quit_flag = 1;
            return 1;
        }
        if (key == KEY_F4 || key == KEY_F5) {
            if (s.commands_off || i == 0) return key;
            // A save that could not be written gave the session back as it was: the
            // editor goes on as if the key had not been pressed.
            if (save_account(static_cast<int16_t>(i)) == SaveOutcome::not_saved) continue;
            if (key == KEY_F5) quit_now();
            s.account.quit_flag = 1;
            return 1;
        }
        return key;
    }
}

int edit_name(char* buffer, int maximum) {
    int count = 0;
    for (;;) {
        int key = read_command_key(0);
        if (key == KEY_CR) {
            buffer[count] = '\0';
            return count;
        }
        if (is_erase_key(key)) {
            erase_back(count);
        } else if (key == KEY_F5 || key == KEY_F1) {
            return key;
        } else if (key < ' ' || count >= maximum - 1) {
            scr_bell();
        } else {
            char c = upper_case(key);
            scr_putc(static_cast<uint8_t>(c));
            buffer[count++] = c;
        }
    }
}

int edit_description(int i) {
    EntryRecord& e = slot(i).entry;
    bool savings = account().header.account_type == ACCOUNT_SAVINGS;
    int count = 0;
    e.description[0] = '\0';
    draw_category_keys(EDIT_ROW, DESCRIPTION_FIRST_COL, i);
    for (;;) {
        int key = read_command_key(i);
        if (key == KEY_CR) {
            draw_status_line(EDIT_ROW, DESCRIPTION_FIRST_COL + count, i);
            return count;
        }
        if (quitting()) return key;
        if (key == KEY_F2) {
            list_categories(count, i);
        } else if (key == KEY_F1) {
            choose_category(count, i);
        } else if (is_erase_key(key)) {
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

void edit_amount_text(char* buffer, int limit, int i, int row, int right_col) {
    edit_digit_field(buffer, limit, i, row, right_col, true);
}

Amount edit_amount(char* buffer, int i, int row, int right_col) {
    buffer[0] = '\0';
    edit_amount_text(buffer, AMOUNT_INTEGER_DIGITS, i, row, right_col);
    complete_decimals(buffer);
    return amount_from_text(buffer);
}

int16_t edit_number(int limit, int i, int row, int right_col) {
    char text[NUMBER_TEXT_SIZE];
    if (limit > NUMBER_TEXT_SIZE - 1) limit = NUMBER_TEXT_SIZE - 1;
    edit_digit_field(text, limit, i, row, right_col, false);
    return static_cast<int16_t>(digits_value(text, static_cast<int>(std::strlen(text))));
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

int32_t edit_date(int i, int32_t d, int first_key) {
    const int default_month = date_of_code(d).month();
    int month = default_month;
    char text[MONTH_TEXT_SIZE] = {};
    int count = 0;
    bool day_given = false;
    int32_t day_part = 0;
    int key;
    if (first_key == -1) {
        key = read_command_key(i);
    } else {
        scr_puts(BLANK_DATE_FIELD);
        key = first_key;
    }
    for (; key != KEY_CR; key = read_command_key(i)) {
        if (quitting()) return d;
        if (key == KEY_UP && count == 0) return EDIT_UP_FIRST;
        if (is_erase_key(key)) {
            if (count == 0) {
                scr_bell();
                continue;
            }
            erase_back(count);
            text[count] = '\0';
            if (count == 0) month = default_month;
            continue;
        }
        if (key < ' ' || (count >= MONTH_LETTERS && key != ' ')) {
            scr_bell();
            continue;
        }
        char c = upper_case(key);
        text[count++] = c;
        text[count] = '\0';
        if (c != ' ') {
            int found = month_from_prefix(text);
            if (found < 0) {
                scr_bell();
                text[--count] = '\0';
            } else {
                month = found;
                scr_putc(static_cast<uint8_t>(c));
            }
            continue;
        }
        scr_putc(' ');
        show_month(month);
        int32_t day = edit_day(i, d, month);
        if (day == EDIT_BACK_OUT) {
            // back onto the space behind the month name, whose three letters now
            // stand for the text typed
            scr_putc(BACKSPACE);
            std::memcpy(text, MONTH_NAMES[month], MONTH_LETTERS);
            text[MONTH_LETTERS] = '\0';
            count = MONTH_LETTERS;
            continue;
        }
        if (quitting()) return d;
        day_given = true;
        day_part = day;
        break;
    }
    EntryDate base = date_of_code(day_given ? day_part : d);
    EntryDate result = date_from_year_index(base.year_index(), month, base.day());
    scr_putc('\r');
    scr_right();
    scr_putc(' ');
    scr_write(date_text(result.date));
    return date_code(result);
}

int32_t edit_day(int i, int32_t d, int month) {
    char digits[DAY_DIGITS + 1] = {};
    int count = 0;
    int year_index = date_code_year_index(d);
    for (;;) {
        int key = read_command_key(i);
        if (key == KEY_CR) break;
        if (quitting()) return 0;
        if (is_erase_key(key)) {
            if (count == 0) return EDIT_BACK_OUT;
            erase_back(count);
            digits[count] = '\0';
            continue;
        }
        if (key == ' ' || count == DAY_DIGITS) {
            int year = edit_year(i, d);
            if (year == EDIT_BACK_OUT) {
                scr_printf("%s %s", MONTH_NAMES[month], digits);
                continue;
            }
            if (quitting()) return 0;
            year_index = year;
            break;
        }
        if (day_digit_allowed(digits, count, key))
            accept_char(digits, count, static_cast<char>(key));
        else
            scr_bell();
    }
    int day = count > 0 ? digits_value(digits, count) : date_of_code(d).day();
    return date_code(date_from_year_index(year_index, 0, day));
}

int edit_year(int i, int32_t d) {
    const int old_index = date_code_year_index(d);
    int year_index = read_year(i, old_index);
    if (year_index == EDIT_BACK_OUT || quitting() || year_index == old_index)
        return year_index;
    show_year(year_index);
    if (year_index < old_index - 1 || year_index > old_index + 1)
        year_index = confirm_far_year(i, year_index, old_index);
    return year_index;
}
