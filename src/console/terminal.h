// The terminal presenter: an ncursesw screen on the controlling terminal that mirrors
// the screen model before each key wait, and the source of terminal keys.
#pragma once
#include <chrono>
#include <deque>
#include <cstdint>
#include <string>
#include <string_view>

// What opening the terminal found: a usable screen, or why there is none.
enum class TerminalOpen { ok, no_terminal, no_term_type, unknown_type, cannot_address };

// Opens the controlling terminal as TERM describes it; anything but ok leaves nothing
// open and nothing written to the terminal.
TerminalOpen terminal_open();
// The one line (without the newline) that says why a program cannot run on the terminal.
std::string terminal_open_message(const char* program_name, TerminalOpen why);
// Restores the terminal (normal screen, cooked mode, echo); safe to call twice.
void terminal_close();

// Sends the changed cells and the cursor to the terminal.
void terminal_present();
// The same, but only when the screen was last sent longer ago than the eye could tell:
// a listing that writes line after line sends a few frames a second, not every line.
inline constexpr std::chrono::milliseconds PRESENT_INTERVAL{20};
void terminal_present_now_and_then();
// Whether a key, a signal or a hang-up waits, with one look that never blocks. Keys
// curses has taken in are never left behind: every read takes all it has.
bool terminal_input_waiting();
void terminal_bell();
// Puts the text on the terminal's status line (most terminals show it as the window's
// title) where terminfo says there is one (hs, tsl, fsl); elsewhere does nothing. The
// screen itself does not change; the title is emptied when the terminal is closed.
void terminal_set_title(std::string_view title);

// Waits for terminal keys (timeout_ms < 0: no limit) and appends their PC bytes.
// Returns false on timeout. A SIGTERM, SIGHUP or SIGINT ends the program from here.
bool terminal_read_keys(std::deque<uint8_t>& out, int timeout_ms);

// Opens the terminal for the lifetime of the object and closes it on every way out.
struct TerminalSession {
    TerminalOpen opened;
    TerminalSession() : opened(terminal_open()) {}
    ~TerminalSession() { terminal_close(); }
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;
};

#include <functional>
// Runs a program body on the terminal: opens it (or says in one line why it cannot and
// returns 1), uses terminal keys, restores the terminal on every way out,
// then writes a fatal message to standard error. Returns the exit status.
int run_on_terminal(const char* program_name, const std::function<void()>& body);
