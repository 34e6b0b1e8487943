// One round of the side-by-side tests' work in the real ledrik: HOUSE opened from the
// chooser, its last deposit (of `round` units) marked cleared in browse mode, and a
// deposit of one unit more typed; the next key (F4) saves it.
#pragma once
#include "drive_files.h"
#include "pty_terminal.h"

#include <string>

inline testing::AssertionResult clear_last_and_deposit_next(PtyTerminal& ledrik, int round) {
    long balance = static_cast<long>(round) * (round + 1) / 2;
    ledrik.type_text("HOUSE\r");
    if (auto r = ledrik.wait_for_text(deposit_register_row(round, balance)); !r) return r;
    if (auto r = ledrik.wait_for_text("F4MENU"); !r) return r;
    ledrik.press(VTERM_KEY_UP);
    if (auto r = ledrik.wait_for_text("F1CATEGORY"); !r) return r;
    ledrik.press(VTERM_KEY_TAB);
    ledrik.type_text("x");
    if (auto r = ledrik.wait_for_text(deposit_register_row(round, balance, 'X')); !r) return r;
    ledrik.press(VTERM_KEY_ESCAPE);
    if (auto r = ledrik.wait_for_text("F4MENU"); !r) return r;
    ledrik.type_text("\rd\r" + std::to_string(round + 1) + "\r");
    return ledrik.wait_for_text(deposit_register_row(round + 1, balance + round + 1));
}
