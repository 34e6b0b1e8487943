// The headless harness: a program body run in-process with keys from a script, and
// snapshots of the screen model (each row's text and each cell's attribute).
#pragma once
#include "console/console.h"
#include "console/keyboard.h"
#include "exit/program_exit.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Builds a key script in the PC byte stream that kbd_raw delivers.
struct KeyScript {
    std::vector<int> bytes;
    KeyScript& text(std::string_view s);     // each character as its byte
    KeyScript& byte(int b);
    KeyScript& key(TermKey k);               // a special key: 0 and its scan code
    KeyScript& f(int n);                     // F1 to F10
    KeyScript& enter() { return byte(13); }
    KeyScript& esc() { return byte(27); }
    KeyScript& ctrl(char letter) { return byte(letter & 0x1F); }
    KeyScript& idle();                       // one kbd_hit that finds no key
};

// Runs body with a clean screen and the script as the keyboard; reports how it ended.
ProgramEnd run_headless(const std::function<void()>& body, const KeyScript& script = {});

// Row r (1-based) as 80 characters, code page 437 shown as UTF-8.
std::string screen_row(int row);
// Row r as its 80 code page 437 bytes.
std::string screen_row_bytes(int row);
// Row r's attributes, one letter a cell: '.' normal, 'R' reverse, '?' anything else.
std::string screen_row_attrs(int row);
// Every row joined with newlines, trailing blanks kept; for failure messages.
std::string screen_dump();
// Code page 437 bytes as UTF-8, for writing expected rows readably.
std::string cp437_text(std::string_view bytes);
