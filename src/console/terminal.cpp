// The terminal presenter: an ncursesw screen on the controlling terminal that mirrors
// the screen model cell by cell before each key wait, and the source of terminal keys,
// translated into the PC byte stream. SIGTERM, SIGHUP and SIGINT end the program from
// the key wait, so the terminal is always restored by the normal way out; SIGWINCH is
// taken there too, so a resize is seen at the wait whenever it arrives.
#include "terminal.h"

#include "console/console.h"
#include "console/cp437.h"
#include "console/keyboard.h"
#include "exit/program_exit.h"

#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <map>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

// curses last: it defines macros (KEY_UP, OK, ERR, ...) that nothing below may clash with.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace {

struct Terminal {
    bool active = false;
    bool utf8 = false;
    SCREEN* term = nullptr;
    std::FILE* in = nullptr;
    std::FILE* out = nullptr;
    int in_fd = -1;
    bool shown_valid = false;  // `shown` matches what the terminal displays
    bool too_small = false;
    std::chrono::steady_clock::time_point presented;   // when the screen was last sent
    Cell shown[SCREEN_ROWS][SCREEN_COLS];
    std::map<int, char> keypad_codes;   // curses key code of a keypad key: its ESC O letter
    struct sigaction old_actions[4];
    int caught_count = 0;   // of caught_signals, in order
    bool titled = false;    // a title was set on the terminal's status line
};

Terminal terminal;

// The signals the key wait takes from the pipe: the three that end the program, and
// the resize. Ours replaces the SIGWINCH handler curses installs: that one only sets a
// flag that curses looks at inside its own reads, so a resize landing after the last
// read and before poll() would wait for the next key. A byte in the pipe wakes poll()
// however late it comes, and the resize is then made in one place, at the wait.
const int caught_signals[4] = {SIGTERM, SIGHUP, SIGINT, SIGWINCH};
int signal_pipe[2] = {-1, -1};

void on_signal(int sig) {
    int saved_errno = errno;  // the interrupted code may be about to read errno
    unsigned char b = static_cast<unsigned char>(sig);
    if (signal_pipe[1] >= 0) {
        [[maybe_unused]] ssize_t n = write(signal_pipe[1], &b, 1);
    }
    errno = saved_errno;
}

void install_signal_handlers() {
    if (pipe2(signal_pipe, O_CLOEXEC) != 0) signal_pipe[0] = signal_pipe[1] = -1;
    for (int fd : signal_pipe)
        if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    // Without the pipe, resizes stay with curses' handler, late or not.
    terminal.caught_count = signal_pipe[0] >= 0 ? 4 : 3;
    for (int i = 0; i < terminal.caught_count; ++i) sigaction(caught_signals[i], &sa, &terminal.old_actions[i]);
}

void remove_signal_handlers() {
    for (int i = 0; i < terminal.caught_count; ++i) sigaction(caught_signals[i], &terminal.old_actions[i], nullptr);
    terminal.caught_count = 0;
    for (int& fd : signal_pipe) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

// Key codes of our own for the numeric keypad's ESC O sequences.
constexpr int KEYPAD_CODE_BASE = KEY_MAX + 1;

// Sequences some terminals send for keys their terminfo entry does not list.
void define_extra_keys() {
    struct Extra {
        const char* seq;
        int key;
    } extras[] = {
        {"\033[H", KEY_HOME},   {"\033OH", KEY_HOME},   {"\033[1~", KEY_HOME},  {"\033[7~", KEY_HOME},
        {"\033[F", KEY_END},    {"\033OF", KEY_END},    {"\033[4~", KEY_END},   {"\033[8~", KEY_END},
        {"\033[A", KEY_UP},     {"\033OA", KEY_UP},     {"\033[B", KEY_DOWN},   {"\033OB", KEY_DOWN},
        {"\033[C", KEY_RIGHT},  {"\033OC", KEY_RIGHT},  {"\033[D", KEY_LEFT},   {"\033OD", KEY_LEFT},
        {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},    {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
        {"\033OP", KEY_F(1)},   {"\033OQ", KEY_F(2)},   {"\033OR", KEY_F(3)},   {"\033OS", KEY_F(4)},
        {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)}, {"\033[14~", KEY_F(4)},
        {"\033[[A", KEY_F(1)},  {"\033[[B", KEY_F(2)},  {"\033[[C", KEY_F(3)},  {"\033[[D", KEY_F(4)},
        {"\033[[E", KEY_F(5)},  {"\033[15~", KEY_F(5)}, {"\033[17~", KEY_F(6)}, {"\033[18~", KEY_F(7)},
        {"\033[19~", KEY_F(8)}, {"\033[20~", KEY_F(9)}, {"\033[21~", KEY_F(10)},
    };
    for (const Extra& e : extras)
        if (key_defined(e.seq) == 0) define_key(e.seq, e.key);
    // The keypad's ESC O sequences: those the terminfo entry names (kpZRO, kpDOT, ...)
    // keep their curses code, the others get one of ours; either way the code is noted
    // with the letter it stands for.
    terminal.keypad_codes.clear();
    for (char letter : std::string_view("pqrstuvwxynMkmjolX")) {
        char seq[4] = {'\033', 'O', letter, 0};
        int code = key_defined(seq);
        if (code <= 0) {
            code = KEYPAD_CODE_BASE + letter;
            define_key(seq, code);
        }
        terminal.keypad_codes[code] = letter;
    }
}

// Line drawing without a UTF-8 locale: the curses alternate character set.
chtype acs_for(uint8_t byte) {
    switch (cp437_to_unicode(byte)) {
    case 0x2502: case 0x2551: return ACS_VLINE;
    case 0x2500: case 0x2550: return ACS_HLINE;
    case 0x250C: case 0x2554: case 0x2552: case 0x2553: return ACS_ULCORNER;
    case 0x2510: case 0x2557: case 0x2555: case 0x2556: return ACS_URCORNER;
    case 0x2514: case 0x255A: case 0x2558: case 0x2559: return ACS_LLCORNER;
    case 0x2518: case 0x255D: case 0x255B: case 0x255C: return ACS_LRCORNER;
    case 0x251C: case 0x2560: case 0x255E: case 0x255F: return ACS_LTEE;
    case 0x2524: case 0x2563: case 0x2561: case 0x2562: return ACS_RTEE;
    case 0x252C: case 0x2566: case 0x2564: case 0x2565: return ACS_TTEE;
    case 0x2534: case 0x2569: case 0x2567: case 0x2568: return ACS_BTEE;
    case 0x253C: case 0x256C: case 0x256B: case 0x256A: return ACS_PLUS;
    case 0x2591: case 0x2592: case 0x2593: return ACS_CKBOARD;
    case 0x2588: case 0x25A0: return ACS_BLOCK;
    case 0x00B0: return ACS_DEGREE;
    case 0x00B1: return ACS_PLMINUS;
    case 0x2264: return ACS_LEQUAL;
    case 0x2265: return ACS_GEQUAL;
    case 0x03C0: return ACS_PI;
    case 0x00A3: return ACS_STERLING;
    case 0x00B7: case 0x2219: return ACS_BULLET;
    default: return '?';
    }
}

void draw_cell(int row, int col, const Cell& cell) {
    attr_t attr = cell.attr == ATTR_REVERSE ? A_REVERSE : A_NORMAL;
    if (cell.ch >= 32 && cell.ch < 127) {
        mvaddch(row, col, static_cast<chtype>(cell.ch) | attr);
    } else if (terminal.utf8) {
        wchar_t text[2] = {static_cast<wchar_t>(cp437_to_unicode(cell.ch)), 0};
        cchar_t cc;
        setcchar(&cc, text, attr, 0, nullptr);
        mvadd_wch(row, col, &cc);
    } else {
        mvaddch(row, col, acs_for(cell.ch) | attr);
    }
}

void show_size_notice() {
    // What the terminal kept of the old screen is not what curses believes is there
    // after a shrink: the whole screen is cleared, not only the cells curses knows of.
    clearok(curscr, TRUE);
    erase();
    std::string now = "(now " + std::to_string(COLS) + " x " + std::to_string(LINES) + ")";
    mvaddstr(0, 0, "Please enlarge the terminal");
    mvaddstr(1, 0, "to 80 x 25.");
    mvaddstr(2, 0, now.c_str());
    move(0, 0);
    refresh();
}

// The screen gets the End and Ctrl-B keys alone while it is too small to be seen.
bool allowed_while_hidden(const std::vector<uint8_t>& bytes) {
    return (bytes.size() == 1 && bytes[0] == 2) || (bytes.size() == 2 && bytes[0] == 0 && bytes[1] == 79);
}

TermKey term_key_for(int key) {
    if (key >= KEY_F(1) && key <= KEY_F(12)) return static_cast<TermKey>(static_cast<int>(TermKey::f1) + (key - KEY_F(1)));
    switch (key) {
    case KEY_UP: return TermKey::up;
    case KEY_DOWN: return TermKey::down;
    case KEY_LEFT: return TermKey::left;
    case KEY_RIGHT: return TermKey::right;
    case KEY_HOME: case KEY_FIND: return TermKey::home;    // vt220 terminals call them find
    case KEY_END: case KEY_SELECT: return TermKey::end;    // and select
    case KEY_PPAGE: return TermKey::page_up;
    case KEY_NPAGE: return TermKey::page_down;
    case KEY_IC: return TermKey::insert;
    case KEY_DC: return TermKey::del;
    case KEY_BACKSPACE: return TermKey::backspace;
    case KEY_ENTER: return TermKey::enter;
    default: return TermKey::other;
    }
}

// The digit or sign a key of the numeric keypad types, or 0. Terminals in keypad
// application mode (which curses turns on) send ESC O and a letter for these keys.
int keypad_char(int key) {
    switch (key) {
    case KEY_A1: return '7';
    case KEY_A3: return '9';
    case KEY_B2: return '5';
    case KEY_C1: return '1';
    case KEY_C3: return '3';
    default: break;
    }
    auto found = terminal.keypad_codes.find(key);
    if (found != terminal.keypad_codes.end()) {
        switch (char letter = found->second) {
        case 'n': return '.';
        case 'M': return 13;
        case 'k': return '+';
        case 'm': return '-';
        case 'j': return '*';
        case 'o': return '/';
        case 'l': return ',';
        case 'X': return '=';
        default: return letter >= 'p' && letter <= 'y' ? '0' + (letter - 'p') : 0;
        }
    }
    return 0;
}

struct KeyEvent {
    bool code;   // a curses key code, else a character
    wint_t ch;
};

// The PC bytes of one key event.
std::vector<uint8_t> pc_bytes(const KeyEvent& e) {
    if (!e.code) return pc_bytes_for_char(static_cast<char32_t>(e.ch));
    if (int c = keypad_char(static_cast<int>(e.ch))) return pc_bytes_for_char(static_cast<char32_t>(c));
    return pc_bytes_for_key(term_key_for(static_cast<int>(e.ch)));
}

// An escape sequence curses does not know arrives as ESC and its characters; it is
// taken whole as one key without a PC code, so its letters are never typed.
size_t skip_unknown_sequence(const std::vector<KeyEvent>& events, size_t i) {
    auto is_char = [&](size_t k, wint_t c) { return k < events.size() && !events[k].code && events[k].ch == c; };
    if (!is_char(i, 27) || !(is_char(i + 1, '[') || is_char(i + 1, 'O'))) return i;
    size_t k = i + 2;
    if (events[i + 1].ch == 'O') return k < events.size() ? k + 1 : k;
    while (k < events.size() && !events[k].code && events[k].ch >= 0x20 && events[k].ch <= 0x3F) ++k;
    return k < events.size() ? k + 1 : k;  // past the final character
}

// Takes every key curses has ready; true when a key was read (resize included).
bool drain_keys(std::deque<uint8_t>& out) {
    std::vector<KeyEvent> events;
    for (;;) {
        wint_t ch = 0;
        int kind = wget_wch(stdscr, &ch);
        if (kind == ERR) break;
        events.push_back({kind == KEY_CODE_YES, ch});
    }
    for (size_t i = 0; i < events.size();) {
        const KeyEvent& e = events[i];
        std::vector<uint8_t> bytes;
        if (size_t past = skip_unknown_sequence(events, i); past != i) {
            bytes = pc_bytes_for_key(TermKey::other);
            i = past;
        } else {
            ++i;
            if (e.code && e.ch == KEY_RESIZE) {  // from curses' own handler, when ours is not in place
                terminal.shown_valid = false;
                terminal_present();
                continue;
            }
            if (e.code && e.ch == KEY_MOUSE) continue;
            bytes = pc_bytes(e);
        }
        if (terminal.too_small && !allowed_while_hidden(bytes)) continue;
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return !events.empty();
}

// After a SIGWINCH: curses takes the terminal's new size, and the screen is drawn
// again whole, even at an unchanged size, since a terminal that sends one may have
// lost what it showed.
void take_resize() {
    winsize ws{};
    if (ioctl(terminal.in_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
        is_term_resized(ws.ws_row, ws.ws_col))
        resize_term(ws.ws_row, ws.ws_col);  // unlike resizeterm, queues no KEY_RESIZE: drawn here
    terminal.shown_valid = false;
    terminal_present();
}

// Takes every signal noted in the pipe: an ending one ends the program, a resize is
// made before the keys are read.
void take_signals() {
    if (signal_pipe[0] < 0) return;
    int ending = 0;
    bool resized = false;
    unsigned char sigs[64];
    ssize_t n;
    while ((n = read(signal_pipe[0], sigs, sizeof sigs)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            if (sigs[i] == SIGWINCH) resized = true;
            else if (ending == 0) ending = sigs[i];
        }
    }
    if (ending != 0) throw ProgramEnd{ProgramEnd::Kind::signal, 128 + ending, {}};
    if (resized) take_resize();
}

// The terminal type, checked through terminfo before curses takes the terminal: curses
// would give up on a type it does not know without naming it, and would draw nonsense
// on one that cannot put the cursor at a row and column.
TerminalOpen check_term_type(const char* term, int fd) {
    if (!term || !*term) return TerminalOpen::no_term_type;  // curses takes an empty TERM as unset too
    int found = 0;
    if (setupterm(term, fd, &found) != OK)
        // A type that is found and still refused is a hardcopy or generic one.
        return found == 1 ? TerminalOpen::cannot_address : TerminalOpen::unknown_type;
    const char* cup = tigetstr("cup");
    bool addressable = cup != nullptr && cup != reinterpret_cast<const char*>(-1);
    del_curterm(cur_term);
    return addressable ? TerminalOpen::ok : TerminalOpen::cannot_address;
}

}  // namespace

TerminalOpen terminal_open() {
    if (terminal.active) return TerminalOpen::ok;
    int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return TerminalOpen::no_terminal;
    int fd2 = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    terminal.in = fdopen(fd, "r");
    terminal.out = fd2 >= 0 ? fdopen(fd2, "w") : nullptr;
    if (!terminal.in || !terminal.out) {
        if (terminal.in) std::fclose(terminal.in); else close(fd);
        if (terminal.out) std::fclose(terminal.out); else if (fd2 >= 0) close(fd2);
        terminal.in = terminal.out = nullptr;
        return TerminalOpen::no_terminal;
    }
    const char* term = std::getenv("TERM");
    TerminalOpen usable = check_term_type(term, fd2);
    if (usable == TerminalOpen::ok) {
        std::setlocale(LC_ALL, "");
        const char* codeset = nl_langinfo(CODESET);
        terminal.utf8 = codeset && std::strcmp(codeset, "UTF-8") == 0;
        terminal.term = newterm(term, terminal.out, terminal.in);
        if (!terminal.term) usable = TerminalOpen::unknown_type;
    }
    if (usable != TerminalOpen::ok) {
        std::fclose(terminal.in);
        std::fclose(terminal.out);
        terminal.in = terminal.out = nullptr;
        return usable;
    }
    set_term(terminal.term);
    terminal.in_fd = fileno(terminal.in);
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    set_escdelay(25);
    curs_set(1);
    define_extra_keys();
    install_signal_handlers();
    terminal.active = true;
    terminal.shown_valid = false;
    return TerminalOpen::ok;
}

std::string terminal_open_message(const char* program_name, TerminalOpen why) {
    const char* term = std::getenv("TERM");
    std::string named = "'" + std::string(term ? term : "") + "'";
    std::string reason;
    switch (why) {
    case TerminalOpen::ok: return {};
    case TerminalOpen::no_terminal: reason = "needs a terminal"; break;
    case TerminalOpen::no_term_type: reason = "TERM is not set"; break;
    case TerminalOpen::unknown_type: reason = "unknown terminal type " + named; break;
    case TerminalOpen::cannot_address: reason = "terminal type " + named + " cannot move the cursor"; break;
    }
    return std::string(program_name) + ": " + reason;
}

void terminal_close() {
    if (!terminal.active) return;
    if (terminal.titled) terminal_set_title("");   // the program's title goes with it
    terminal.active = false;
    endwin();
    delscreen(terminal.term);
    terminal.term = nullptr;
    std::fclose(terminal.in);
    std::fclose(terminal.out);
    terminal.in = terminal.out = nullptr;
    terminal.in_fd = -1;
    remove_signal_handlers();
}

void terminal_present() {
    if (!terminal.active) return;
    terminal.presented = std::chrono::steady_clock::now();
    if (LINES < SCREEN_ROWS || COLS < SCREEN_COLS) {
        terminal.too_small = true;
        terminal.shown_valid = false;
        show_size_notice();
        return;
    }
    if (terminal.too_small || !terminal.shown_valid) {
        terminal.too_small = false;
        erase();
        clearok(curscr, TRUE);
    }
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        for (int c = 0; c < SCREEN_COLS; ++c) {
            const Cell& cell = screen_state.cells[r][c];
            Cell& seen = terminal.shown[r][c];
            if (terminal.shown_valid && seen.ch == cell.ch && seen.attr == cell.attr) continue;
            draw_cell(r, c, cell);
            seen = cell;
        }
    }
    terminal.shown_valid = true;
    int row = screen_state.row, col = screen_state.col;
    row = row < 1 ? 1 : row > SCREEN_ROWS ? SCREEN_ROWS : row;
    col = col < 1 ? 1 : col > SCREEN_COLS ? SCREEN_COLS : col;
    move(row - 1, col - 1);
    refresh();
}

void terminal_present_now_and_then() {
    if (!terminal.active) return;
    if (std::chrono::steady_clock::now() - terminal.presented >= PRESENT_INTERVAL) terminal_present();
}

bool terminal_input_waiting() {
    if (!terminal.active) return false;
    pollfd fds[2] = {{terminal.in_fd, POLLIN, 0}, {signal_pipe[0], POLLIN, 0}};
    // A failed look is no answer: the full read then finds out.
    return poll(fds, signal_pipe[0] >= 0 ? 2 : 1, 0) != 0;
}

void terminal_set_title(std::string_view title) {
    if (!terminal.active || tigetflag(const_cast<char*>("hs")) <= 0) return;
    const char* to_status = tigetstr(const_cast<char*>("tsl"));
    const char* from_status = tigetstr(const_cast<char*>("fsl"));
    auto usable = [](const char* s) { return s != nullptr && s != reinterpret_cast<const char*>(-1); };
    if (!usable(to_status) || !usable(from_status)) return;
    // Whatever curses holds goes first, so the status line's text comes whole.
    std::fflush(terminal.out);
    std::fputs(tiparm(to_status, 0), terminal.out);
    std::fwrite(title.data(), 1, title.size(), terminal.out);
    std::fputs(from_status, terminal.out);
    std::fflush(terminal.out);
    terminal.titled = !title.empty();
}

void terminal_bell() {
    if (!terminal.active) return;
    terminal_present();
    beep();
}

bool terminal_read_keys(std::deque<uint8_t>& out, int timeout_ms) {
    if (!terminal.active) return false;
    size_t before = out.size();
    for (;;) {
        take_signals();
        if (drain_keys(out) && out.size() > before) return true;
        if (out.size() > before) return true;
        pollfd fds[2] = {{terminal.in_fd, POLLIN, 0}, {signal_pipe[0], POLLIN, 0}};
        int n = poll(fds, signal_pipe[0] >= 0 ? 2 : 1, timeout_ms);
        if (n == 0) return false;
        if (n < 0 && errno != EINTR) return false;
        if (n > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)))
            throw ProgramEnd{ProgramEnd::Kind::signal, 128 + SIGHUP, {}};  // the terminal went away
        // A signal wakes the wait through the pipe; it is taken at the top.
    }
}

int run_on_terminal(const char* program_name, const std::function<void()>& body) {
    ProgramEnd end;
    {
        TerminalSession session;
        if (session.opened != TerminalOpen::ok) {
            std::fprintf(stderr, "%s\n", terminal_open_message(program_name, session.opened).c_str());
            return 1;
        }
        kbd_use_terminal();
        end = run_program(body);
    }
    report_program_end(end);
    return end.status;
}
