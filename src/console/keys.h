// Key codes returned by kbd_key: ordinary characters as themselves, special keys as
// small negative numbers from -3 on, 0 for a special key without meaning. Then the PC
// scan codes, and what a key stands for.
#pragma once
#include <cstdint>

constexpr int16_t KEY_NONE = 0;
constexpr int16_t KEY_DEL = -3;
constexpr int16_t KEY_UP = -4;
constexpr int16_t KEY_INS = -5;
constexpr int16_t KEY_RIGHT = -6;
constexpr int16_t KEY_HOME = -7;
constexpr int16_t KEY_LEFT = -8;
constexpr int16_t KEY_PGDN = -9;
constexpr int16_t KEY_DOWN = -10;
constexpr int16_t KEY_PGUP = -11;
constexpr int16_t KEY_F1 = -12;
constexpr int16_t KEY_F2 = -13;
constexpr int16_t KEY_F3 = -14;
constexpr int16_t KEY_F4 = -15;
constexpr int16_t KEY_F5 = -16;
constexpr int16_t KEY_F6 = -17;
constexpr int16_t KEY_F7 = -18;
constexpr int16_t KEY_F8 = -19;
constexpr int16_t KEY_ESC = 27;
constexpr int16_t KEY_CTRL_C = 3;
constexpr int16_t KEY_CR = 13;
constexpr int16_t KEY_BACKSPACE_CHAR = 8;
constexpr int16_t KEY_DEL_CHAR = 127;

// PC scan codes, the second byte after 0 in the kbd_raw stream.
constexpr uint8_t SCAN_F1 = 59;   // F1 to F10 are 59 to 68
constexpr uint8_t SCAN_HOME = 71;
constexpr uint8_t SCAN_UP = 72;
constexpr uint8_t SCAN_PGUP = 73;
constexpr uint8_t SCAN_LEFT = 75;
constexpr uint8_t SCAN_RIGHT = 77;
constexpr uint8_t SCAN_END = 79;
constexpr uint8_t SCAN_DOWN = 80;
constexpr uint8_t SCAN_PGDN = 81;
constexpr uint8_t SCAN_INS = 82;
constexpr uint8_t SCAN_DEL = 83;
constexpr uint8_t SCAN_UNUSED = 0xFF;  // keys the PC had no code for

// ---- What a key stands for -----------------------------------------------------------

// The upper case of a typed character: a to z become A to Z, any other key stays itself.
constexpr char upper_case(int key) {
    return static_cast<char>(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key);
}
// The yes of a yes/no question, in either case; every other key is a no.
constexpr bool is_yes_key(int key) { return key == 'y' || key == 'Y'; }
// Backspace, or the DEL that some terminals send for it: both erase the last character.
constexpr bool is_erase_key(int key) { return key == KEY_BACKSPACE_CHAR || key == KEY_DEL_CHAR; }
constexpr bool is_digit_key(int key) { return key >= '0' && key <= '9'; }

// In a digit field the keypad's special keys type its digits: PgUp (-11) types '1'
// and so on to Del (-3), which types '9'. Any other key stays itself.
constexpr int KEYPAD_DIGIT_BASE = '1' - KEY_PGUP;
constexpr int keypad_digit(int key) { return key >= KEY_PGUP && key <= KEY_DEL ? KEYPAD_DIGIT_BASE + key : key; }
