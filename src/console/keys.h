// Key codes returned by kbd_key: ordinary characters as themselves, special keys as
// small negative numbers, 0 for a special key without meaning. -1 and -2 are kept
// for the editors' own results.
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
constexpr uint8_t SCAN_F10 = 68;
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
