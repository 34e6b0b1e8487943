// The headless harness: in-process runs with scripted keys and screen snapshots.
#include "headless.h"

#include "console/cp437.h"

// Collects scripted keys as a byte stream, runs a body on them and reads the screen model back as
// text. The screen is reset at the start of a run, not at its end, so the row functions show what
// the last run left.
KeyScript& KeyScript::text(std::string_view s) {
    for (char c : s) bytes.push_back(static_cast<uint8_t>(c));
    return *this;
}

KeyScript& KeyScript::byte(int b) {
    bytes.push_back(b & 0xFF);
    return *this;
}

KeyScript& KeyScript::key(TermKey k) {
    for (uint8_t b : pc_bytes_for_key(k)) bytes.push_back(b);
    return *this;
}

KeyScript& KeyScript::f(int n) {
    // F1 is the base, so f(3) is f1 + 2; this needs the function keys to be consecutive in
    // TermKey.
    return key(static_cast<TermKey>(static_cast<int>(TermKey::f1) + n - 1));
}

KeyScript& KeyScript::idle() {
    // Pushed without the mask that byte() applies, so the marker keeps its exact value.
    bytes.push_back(SCRIPT_IDLE);
    return *this;
}

ProgramEnd run_headless(const std::function<void()>& body, const KeyScript& script) {
    scr_reset();
    kbd_use_script(script.bytes);
    return run_program(body);
}

std::string cp437_text(std::string_view bytes) {
    std::string out;
    for (char c : bytes) append_utf8(out, cp437_to_unicode(static_cast<uint8_t>(c)));
    return out;
}

std::string screen_row_bytes(int row) {
    std::string out;
    // Rows count from 1 and the cells from 0: row 25 reads cells[24].
    for (const Cell& cell : screen_state.cells[row - 1]) out += static_cast<char>(cell.ch);
    return out;
}

std::string screen_row(int row) {
    return cp437_text(screen_row_bytes(row));
}

std::string screen_row_attrs(int row) {
    std::string out;
    for (const Cell& cell : screen_state.cells[row - 1])
        out += cell.attr == ATTR_NORMAL ? '.' : cell.attr == ATTR_REVERSE ? 'R' : '?';
    return out;
}

std::string screen_dump() {
    std::string out;
    for (int r = 1; r <= SCREEN_ROWS; ++r) out += screen_row(r) + "\n";
    return out;
}
