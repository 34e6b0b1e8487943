// The keyboard: the PC byte stream from the terminal or from a key script, and the
// translation of its bytes and scan codes into key codes.
#include "keyboard.h"

#include "console/console.h"
#include "console/cp437.h"
#include "console/keys.h"
#include "exit/program_exit.h"
#include "console/terminal.h"

Keyboard keyboard_state;

void kbd_use_script(const std::vector<int>& script) {
    keyboard_state = Keyboard{};
    keyboard_state.source = KeySource::script;
    keyboard_state.script.assign(script.begin(), script.end());
}

void kbd_use_terminal() {
    keyboard_state = Keyboard{};
    keyboard_state.source = KeySource::terminal;
}

int kbd_raw() {
    Keyboard& k = keyboard_state;
    if (k.source == KeySource::script) {
        while (!k.script.empty() && k.script.front() == SCRIPT_IDLE) k.script.pop_front();
        if (k.script.empty()) throw ProgramEnd{ProgramEnd::Kind::script_end, 0, "key script ran out"};
        int b = k.script.front();
        k.script.pop_front();
        return b & 0xFF;
    }
    while (k.pending.empty()) {
        terminal_present();
        terminal_read_keys(k.pending, -1);
    }
    uint8_t b = k.pending.front();
    k.pending.pop_front();
    return b;
}

int kbd_raw_first() {
    int b = kbd_raw();
    if (b == 0) kbd_raw();
    return b;
}

bool kbd_hit() {
    Keyboard& k = keyboard_state;
    if (k.source == KeySource::script) {
        if (k.script.empty()) return false;
        if (k.script.front() == SCRIPT_IDLE) {
            k.script.pop_front();
            return false;
        }
        return true;
    }
    if (!k.pending.empty()) return true;
    // Asked between every two lines of a listing: the screen goes out a few times a
    // second and the keyboard is looked at without a read while nothing waits. A wait
    // for a key presents the screen whole before it blocks.
    terminal_present_now_and_then();
    if (!terminal_input_waiting()) return false;
    return terminal_read_keys(k.pending, 0) && !k.pending.empty();
}

void kbd_wait_briefly(int ms) {
    Keyboard& k = keyboard_state;
    if (k.source == KeySource::script || !k.pending.empty()) return;
    terminal_present();
    terminal_read_keys(k.pending, ms);
}

int16_t kbd_key() {
    int b = kbd_raw();
    if (b == 27) return KEY_ESC;
    if (b == 2) quit_now();
    if (b == 0) {
        int scan = kbd_raw();
        switch (scan) {
        case SCAN_END: quit_now();
        case SCAN_DEL: return KEY_DEL;
        case SCAN_UP: return KEY_UP;
        case SCAN_INS: return KEY_INS;
        case SCAN_RIGHT: return KEY_RIGHT;
        case SCAN_HOME: return KEY_HOME;
        case SCAN_LEFT: return KEY_LEFT;
        case SCAN_PGDN: return KEY_PGDN;
        case SCAN_DOWN: return KEY_DOWN;
        case SCAN_PGUP: return KEY_PGUP;
        default:
            if (scan >= SCAN_F1 && scan <= SCAN_F1 + 7) return static_cast<int16_t>(KEY_F1 - (scan - SCAN_F1));
            return KEY_NONE;
        }
    }
    return static_cast<int8_t>(b);
}

std::vector<uint8_t> pc_bytes_for_key(TermKey key) {
    auto special = [](uint8_t scan) { return std::vector<uint8_t>{0, scan}; };
    switch (key) {
    case TermKey::f1: case TermKey::f2: case TermKey::f3: case TermKey::f4: case TermKey::f5:
    case TermKey::f6: case TermKey::f7: case TermKey::f8: case TermKey::f9: case TermKey::f10:
        return special(static_cast<uint8_t>(SCAN_F1 + (static_cast<int>(key) - static_cast<int>(TermKey::f1))));
    case TermKey::up: return special(SCAN_UP);
    case TermKey::down: return special(SCAN_DOWN);
    case TermKey::left: return special(SCAN_LEFT);
    case TermKey::right: return special(SCAN_RIGHT);
    case TermKey::home: return special(SCAN_HOME);
    case TermKey::end: return special(SCAN_END);
    case TermKey::page_up: return special(SCAN_PGUP);
    case TermKey::page_down: return special(SCAN_PGDN);
    case TermKey::insert: return special(SCAN_INS);
    case TermKey::del: return special(SCAN_DEL);
    case TermKey::backspace: return {8};
    case TermKey::enter: return {13};
    case TermKey::f11: case TermKey::f12: case TermKey::other: break;
    }
    return special(SCAN_UNUSED);
}

std::vector<uint8_t> pc_bytes_for_char(char32_t ch) {
    // Terminals send DEL for the backspace key and line feed for some Enter keys.
    if (ch == 127) return {8};
    if (ch == '\n') return {13};
    if (ch == 0) return {0, 3};  // Ctrl-@, as the PC has it: a 0 alone would swallow the next key
    if (ch < 128) return {static_cast<uint8_t>(ch)};
    int b = cp437_from_unicode(ch);
    if (b < 0) return {};
    return {static_cast<uint8_t>(b)};
}
