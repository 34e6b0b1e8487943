// The four prompts of the report program and their key rules: what each accepts and
// echoes, what rings the bell, and the erase of the last character.
#include "report_input.h"

#include "console/console.h"
#include "console/keyboard.h"
#include "console/keys.h"

namespace {

constexpr std::size_t YEAR_DIGITS = 4;

// A backspace on the screen, then the erase of the character it moved onto; the text
// loses its last character.
void erase_back(std::string& text) {
    scr_putc(BACKSPACE);
    int count = static_cast<int>(text.size());
    scr_erase_back(count);
    text.resize(static_cast<std::size_t>(count));
}

void accept(std::string& text, char c) {
    scr_putc(static_cast<uint8_t>(c));
    text += c;
}

}  // namespace

int read_date_text(std::string& text, std::size_t limit) {
    text.clear();
    for (;;) {
        int key = kbd_raw_first();
        if (key == KEY_CR) return static_cast<int>(text.size());
        if (is_erase_key(key)) {
            erase_back(text);
        } else if (key >= ' ' && text.size() + 1 < limit) {
            accept(text, upper_case(key));
        } else {
            scr_bell();
        }
    }
}

int read_year() {
    std::string digits;
    for (;;) {
        int key = kbd_raw_first();
        if (key == KEY_CR) break;
        if (is_erase_key(key)) {
            erase_back(digits);
        } else if (is_digit_key(key) && digits.size() < YEAR_DIGITS) {
            accept(digits, static_cast<char>(key));
        } else {
            scr_bell();
        }
    }
    return digits.empty() ? 0 : std::stoi(digits);
}

int read_file_name(std::string& text, std::size_t limit) {
    for (;;) {
        int16_t key = kbd_key();
        switch (key) {
        case KEY_CR: return static_cast<int>(text.size());
        case KEY_F1: case KEY_F2: case KEY_F3: case KEY_F5: case KEY_F7: case KEY_F8: return key;
        default: break;
        }
        if (is_erase_key(key)) {
            erase_back(text);
        } else if (key >= ' ' && key < KEY_DEL_CHAR && text.size() + 1 < limit) {
            accept(text, upper_case(key));
        }
    }
}

int read_category_number(std::size_t limit, bool& abort) {
    std::string digits;
    for (;;) {
        int key = kbd_raw_first();
        if (key == KEY_CR) break;
        if (key == KEY_CTRL_C) {
            abort = true;
            break;
        }
        if (is_erase_key(key)) {
            erase_back(digits);
        } else if (is_digit_key(key) && digits.size() < limit) {
            accept(digits, static_cast<char>(key));
        }
    }
    return digits.empty() ? 0 : std::stoi(digits);
}
