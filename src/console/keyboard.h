// The keyboard: kbd_raw delivers the PC byte stream (special keys as 0 and a scan
// code), kbd_key translates it into key codes. Bytes come from the terminal, or in
// tests from a key script; a script that runs out ends the run.
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

// A key script entry: a byte 0..255, or SCRIPT_IDLE, which makes one kbd_hit answer
// "no key" (and is skipped by kbd_raw), so a test can let a listing run on.
constexpr int SCRIPT_IDLE = -1;

enum class KeySource { script, terminal };

struct Keyboard {
    KeySource source = KeySource::script;
    std::deque<int> script;        // headless: the bytes still to come
    std::deque<uint8_t> pending;   // terminal: bytes translated, not yet read
};

extern Keyboard keyboard_state;

// Headless keyboard with the given script (replaces any earlier one).
void kbd_use_script(const std::vector<int>& script);
void kbd_use_terminal();

int kbd_raw();          // 0..255, waits for the next byte
int16_t kbd_key();      // the key code; End and Ctrl-B end the program
// One key read raw where only its first byte counts (a yes/no or "any key"): the scan
// code of a special key is read with it, so it cannot leak into the next read.
int kbd_raw_first();
bool kbd_hit();         // a byte is ready (never waits)

// Waits up to ms milliseconds or until a key is ready (the key is kept for the next
// read). Headless runs do not wait.
void kbd_wait_briefly(int ms);

// The PC bytes of one terminal key, for the translation table and its tests.
enum class TermKey {
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    up, down, left, right, home, end, page_up, page_down, insert, del,
    backspace, enter, other
};
std::vector<uint8_t> pc_bytes_for_key(TermKey key);
// A typed character (Unicode): ASCII as itself, others as their code page 437 byte;
// empty when code page 437 has none.
std::vector<uint8_t> pc_bytes_for_char(char32_t ch);
