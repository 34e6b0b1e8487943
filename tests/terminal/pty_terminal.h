// A program run in a pseudo-terminal under libvterm: what it writes is rendered cell by
// cell, keys go in as the byte sequences an xterm-like terminal sends in the mode the
// program has set, and the termios and screen it leaves behind can be read after it ends.
#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <termios.h>
#include <utility>
#include <vector>
#include <sys/types.h>

#include <gtest/gtest.h>
#include <vterm.h>

using namespace std::chrono_literals;

// How the child starts. The child inherits the test's environment with TERM=xterm-256color
// and LANG=C.UTF-8, and without LC_ALL, LC_CTYPE, LINES and COLUMNS; `env` then sets
// (NAME, value) or, with a value of nullopt, removes further variables. A non-empty
// `dir` is the child's working directory.
struct PtyOptions {
    std::vector<std::string> args;
    std::string dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> env;
    int rows = 25;
    int cols = 80;
};

constexpr std::chrono::milliseconds PTY_DEADLINE = 5s;

// Rows and columns are 1-based here, as on the programs' own screen.
class PtyTerminal {
public:
    explicit PtyTerminal(const std::string& path, PtyOptions options = {});
    ~PtyTerminal();  // kills and reaps a child that is still running
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    // Pumps the child's output until the predicate holds; fails with a dump of the screen
    // when the deadline passes or the child ends first.
    testing::AssertionResult wait_for_screen(const std::function<bool(const PtyTerminal&)>& done,
                                             std::chrono::milliseconds deadline = PTY_DEADLINE);
    // Waits until the row reads exactly `text` (trailing blanks ignored).
    testing::AssertionResult wait_for_row(int row, std::string_view text,
                                          std::chrono::milliseconds deadline = PTY_DEADLINE);
    // Waits until `text` appears anywhere on one row of the screen.
    testing::AssertionResult wait_for_text(std::string_view text,
                                           std::chrono::milliseconds deadline = PTY_DEADLINE);

    // The screen as rendered now.
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    std::string row_text(int row) const;         // UTF-8, trailing blanks dropped
    std::string cell_text(int row, int col) const;  // one cell as UTF-8; " " when empty
    bool cell_reverse(int row, int col) const;
    bool screen_contains(std::string_view text) const;
    bool altscreen() const { return altscreen_; }
    // The window title the program last set (OSC 0 or 2), and how many times it set one.
    const std::string& title() const { return title_; }
    int titles() const { return titles_; }
    int bells() const { return bells_; }
    // Where the terminal's cursor stands (1-based), and the bytes the child has written
    // to the terminal so far: what a key cost to show.
    std::pair<int, int> cursor() const;
    size_t bytes_received() const { return bytes_received_; }
    std::string dump() const;  // every row numbered, with the cursor and the child's state

    // Keys as the terminal sends them (function keys: VTERM_KEY_FUNCTION(n)), characters
    // as typed, optionally with VTERM_MOD_CTRL and the like.
    void press(VTermKey key, VTermModifier mod = VTERM_MOD_NONE);
    void type(char32_t ch, VTermModifier mod = VTERM_MOD_NONE);
    void type_text(std::string_view ascii);
    // Bytes sent as they stand, for sequences a terminal of another kind would send.
    void send_raw(std::string_view bytes) { send_bytes(bytes.data(), bytes.size()); }

    // New window size for the terminal and the pty; the child gets SIGWINCH.
    void resize(int rows, int cols);
    void send_signal(int signo);
    // Closes the terminal side, as when a terminal window is closed: the child's session
    // is hung up. The screen is no longer updated after this.
    void hang_up();

    // The child's wait status once it has ended (output pumped meanwhile), nullopt when
    // the deadline passes first.
    std::optional<int> wait_for_exit(std::chrono::milliseconds deadline = PTY_DEADLINE);
    bool exited() const { return status_.has_value(); }

    // The termios of the pty as the child left it; cooked means ICANON and ECHO are on.
    termios slave_termios() const;
    bool cooked_mode() const;

private:
    void pump(int timeout_ms);
    // Reads what the child wrote; true when `seen` held at some point while feeding it.
    bool drain(const std::function<bool(const PtyTerminal&)>* seen = nullptr);
    void reap(int options);
    void send_bytes(const char* bytes, size_t len);
    static void output_callback(const char* bytes, size_t len, void* user);
    static int settermprop(VTermProp prop, VTermValue* val, void* user);
    static int bell(void* user);

    int rows_, cols_;
    pid_t pid_ = -1;
    int master_ = -1;
    int slave_ = -1;
    std::optional<int> status_;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    bool altscreen_ = false;
    std::string title_;
    int titles_ = 0;
    int bells_ = 0;
    size_t bytes_received_ = 0;
};

// Predicates for wait_for_screen: the row reads exactly `text` (trailing blanks ignored);
// every listed row does. Output can arrive in pieces, so a test waits for the whole
// state it is about to check, not for one row of it.
std::function<bool(const PtyTerminal&)> row_is(int row, std::string text);
std::function<bool(const PtyTerminal&)> rows_are(std::vector<std::pair<int, std::string>> rows);

// Describes a wait status: "exited with 0", "killed by signal 11".
std::string describe_status(int status);

#ifdef LED_BIN_DIR
// A program of this build: ledrik, ledrep or one of the terminal test programs.
inline std::string led_binary(std::string_view name) {
    return std::string(LED_BIN_DIR) + "/" + std::string(name);
}
#endif
