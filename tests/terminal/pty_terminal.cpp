// The pseudo-terminal harness: forkpty, a libvterm screen fed from the master side, key
// input through libvterm's keyboard encoder, and a poll loop that waits for the screen
// or the child with a deadline.
#include "pty_terminal.h"
#include "console/cp437.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The slice one poll waits at most, so that the child's exit is noticed promptly.
constexpr int POLL_SLICE_MS = 10;

// The child's environment: ours, with the terminal settings the tests rely on.
std::vector<std::string> child_environment(const PtyOptions& options) {
    std::vector<std::pair<std::string, std::optional<std::string>>> changes = {
        {"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}, {"LC_ALL", std::nullopt},
        {"LC_CTYPE", std::nullopt},  {"LINES", std::nullopt}, {"COLUMNS", std::nullopt},
    };
    // Changes apply in order and a later one replaces an earlier one of the same name, so the
    // caller's entries must come last: {"LANG", "C"} from a test leaves LANG=C and no C.UTF-8
    // entry.
    changes.insert(changes.end(), options.env.begin(), options.env.end());

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const auto& [name, value] : changes) {
        // The "=" belongs to the prefix, so removing LINES leaves a variable whose name merely
        // starts with LINES alone.
        std::string prefix = name + "=";
        std::erase_if(env, [&](const std::string& entry) { return entry.starts_with(prefix); });
        if (value) env.push_back(prefix + *value);
    }
    return env;
}

// The pointers refer into `strings`, which must outlive the result and stay unchanged until execve
// has used it; execve finds the end of the list by the final null.
std::vector<char*> c_strings(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Never negative, which poll would take as "wait forever": 3000 ms left gives 10, 4 ms gives 4, a
// deadline already past gives 0.
int millis_until(Clock::time_point end) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, POLL_SLICE_MS));
}

}  // namespace

std::string describe_status(int status) {
    // A program that catches SIGTERM and exits with 128 + 15 reads "exited with 143"; one that the
    // signal itself ends reads "killed by signal 15".
    if (WIFEXITED(status)) return "exited with " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "wait status " + std::to_string(status);
}

std::function<bool(const PtyTerminal&)> row_is(int row, std::string text) {
    // The text is held by value, so the predicate may outlive the caller's string.
    return [row, text = std::move(text)](const PtyTerminal& t) { return t.row_text(row) == text; };
}

std::function<bool(const PtyTerminal&)> rows_are(std::vector<std::pair<int, std::string>> rows) {
    return [rows = std::move(rows)](const PtyTerminal& t) {
        for (const auto& [row, text] : rows)
            if (t.row_text(row) != text) return false;
        return true;
    };
}

PtyTerminal::PtyTerminal(const std::string& path, PtyOptions options)
    : rows_(options.rows), cols_(options.cols) {
    // The path serves as argv[0] and as the file to execute. execve does not search PATH, and a
    // relative path is resolved after the chdir to `dir`.
    std::vector<std::string> argv_strings = {path};
    argv_strings.insert(argv_strings.end(), options.args.begin(), options.args.end());
    // The argument and environment arrays are built before the fork, leaving the child nothing to
    // allocate between fork and execve.
    std::vector<std::string> env_strings = child_environment(options);
    std::vector<char*> argv = c_strings(argv_strings);
    std::vector<char*> envp = c_strings(env_strings);

    vt_ = vterm_new(rows_, cols_);
    vterm_set_utf8(vt_, 1);
    // libvterm hands over encoded keys and its replies to the program's queries through this
    // callback, which writes them to the master side as terminal input.
    vterm_output_set_callback(vt_, &PtyTerminal::output_callback, this);
    screen_ = vterm_obtain_screen(vt_);
    // libvterm keeps the pointer to this table, not a copy, so the table is static and shared by
    // all instances; the user pointer tells them apart.
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks c{};
        c.settermprop = &PtyTerminal::settermprop;
        c.bell = &PtyTerminal::bell;
        return c;
    }();
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    // Without this libvterm has no alternate buffer to switch to, and altscreen() could not follow
    // the program.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);

    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows_);
    ws.ws_col = static_cast<unsigned short>(cols_);
    // The child starts as a session leader with the slave as its controlling terminal and standard
    // streams, and with the window size already set.
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
    if (pid_ == 0) {
        // _exit leaves out the exit handlers and buffered output copied from the test process. A
        // failed chdir shows up as status 126, a failed execve as 127.
        if (!options.dir.empty() && chdir(options.dir.c_str()) != 0) _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // Our own descriptor of the slave keeps the pty's termios readable after the child ends.
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    // A child forked later must not inherit the master: its copy would keep the pty alive after
    // hang_up closes ours.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    // drain reads until nothing is left, so a blocking master would stall it there and no deadline
    // would be checked.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyTerminal::~PtyTerminal() {
    // Once status_ is set the child has been reaped and its pid may belong to another process, so
    // no signal may be sent.
    if (pid_ > 0 && !status_) {
        kill(-pid_, SIGKILL);  // the child leads its own process group
        // Reaches a child that was forked a moment ago and does not lead a group yet.
        kill(pid_, SIGKILL);
        int st = 0;
        while (waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
        }
    }
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
    vterm_free(vt_);
}

void PtyTerminal::output_callback(const char* bytes, size_t len, void* user) {
    static_cast<PtyTerminal*>(user)->send_bytes(bytes, len);
}

int PtyTerminal::settermprop(VTermProp prop, VTermValue* val, void* user) {
    auto* t = static_cast<PtyTerminal*>(user);
    if (prop == VTERM_PROP_ALTSCREEN) t->altscreen_ = val->boolean;
    if (prop == VTERM_PROP_TITLE) {
        // A null string counts as an empty title; setting the same title again still raises the
        // count.
        t->title_ = val->string ? val->string : "";
        ++t->titles_;
    }
    return 1;
}

int PtyTerminal::bell(void* user) {
    ++static_cast<PtyTerminal*>(user)->bells_;
    return 1;
}

void PtyTerminal::send_bytes(const char* bytes, size_t len) {
    // A write may take only part of the bytes, so the loop goes on with the rest. After hang_up
    // master_ is -1 and the bytes are dropped.
    while (master_ >= 0 && len > 0) {
        ssize_t n = write(master_, bytes, len);
        if (n > 0) {
            bytes += n;
            len -= static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            // The pty's input queue is full: wait up to one slice for room, then try again.
            pollfd p{master_, POLLOUT, 0};
            poll(&p, 1, POLL_SLICE_MS);
        } else {
            return;  // the pty is gone; nothing will read the keys
        }
    }
}

// Feeds everything the child has written so far into the terminal.
bool PtyTerminal::drain(const std::function<bool(const PtyTerminal&)>* seen) {
    if (master_ < 0) return false;
    // With a condition to watch for, the output is fed in small pieces and the condition
    // checked after each, so a screen that stands only briefly (a banner during a short
    // pause) is seen even when what replaces it arrives in the same read.
    constexpr size_t PIECE = 32;
    bool matched = false;
    char buf[4096];
    for (;;) {
        ssize_t n = read(master_, buf, sizeof buf);
        if (n > 0) {
            bytes_received_ += static_cast<size_t>(n);
            // A read of 70 bytes is fed as 32, 32 and 6, with the condition checked after each
            // piece until it first holds.
            for (size_t at = 0; at < static_cast<size_t>(n); at += PIECE) {
                size_t len = std::min(PIECE, static_cast<size_t>(n) - at);
                vterm_input_write(vt_, buf + at, len);
                if (seen && !matched) {
                    vterm_screen_flush_damage(screen_);
                    // After a match the remaining output is still fed, so the screen may have
                    // moved on from the matched state by the time drain returns.
                    matched = (*seen)(*this);
                }
            }
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // EAGAIN: nothing more for now
        }
    }
    vterm_screen_flush_damage(screen_);
    return matched;
}

void PtyTerminal::pump(int timeout_ms) {
    pollfd p{master_, POLLIN, 0};  // after a hang-up only the timeout ends the poll
    if (poll(&p, master_ >= 0 ? 1 : 0, timeout_ms) > 0) drain();
}

void PtyTerminal::reap(int options) {
    // A child can be waited for only once; the stored status answers from then on.
    if (pid_ <= 0 || status_) return;
    int st = 0;
    pid_t r = waitpid(pid_, &st, options);
    // With WNOHANG waitpid returns 0 while the child runs, and status_ stays empty.
    if (r == pid_) status_ = st;
}

testing::AssertionResult PtyTerminal::wait_for_screen(
    const std::function<bool(const PtyTerminal&)>& done, std::chrono::milliseconds deadline) {
    const auto end = Clock::now() + deadline;
    for (;;) {
        // The second test covers a screen that already matches when no new output has arrived.
        if (drain(&done) || done(*this)) return testing::AssertionSuccess();
        reap(WNOHANG);
        if (status_) {
            // The child may have written its last output between the drain above and its exit, so
            // that output is read before failure is decided.
            if (drain(&done) || done(*this)) return testing::AssertionSuccess();
            return testing::AssertionFailure()
                   << "the child ended before the screen matched\n" << dump();
        }
        // Checked after the screen, so even a deadline of zero gets one look at it.
        if (Clock::now() >= end)
            return testing::AssertionFailure() << "the screen did not match within "
                                               << deadline.count() << " ms\n" << dump();
        pump(millis_until(end));
    }
}

testing::AssertionResult PtyTerminal::wait_for_row(int row, std::string_view text,
                                                   std::chrono::milliseconds deadline) {
    auto result = wait_for_screen(row_is(row, std::string(text)), deadline);
    if (!result) result << "expected row " << row << ": \"" << text << "\"";
    return result;
}

testing::AssertionResult PtyTerminal::wait_for_text(std::string_view text,
                                                    std::chrono::milliseconds deadline) {
    auto result = wait_for_screen(
        [&](const PtyTerminal& t) { return t.screen_contains(text); }, deadline);
    if (!result) result << "expected on the screen: \"" << text << "\"";
    return result;
}

std::optional<int> PtyTerminal::wait_for_exit(std::chrono::milliseconds deadline) {
    const auto end = Clock::now() + deadline;
    for (;;) {
        // Reading while waiting keeps a child with much output from blocking on a full pty and
        // never reaching its exit.
        drain();
        reap(WNOHANG);
        if (status_) {
            // Takes in what was written just before the exit, so the screen and altscreen state
            // checked afterwards are the final ones.
            drain();
            return status_;
        }
        // The child is left running here; the destructor kills it if nothing else ends it.
        if (Clock::now() >= end) return std::nullopt;
        pump(millis_until(end));
    }
}

std::string PtyTerminal::cell_text(int row, int col) const {
    VTermScreenCell cell{};
    // libvterm counts from 0. A position off the screen gives an empty string, unlike an empty
    // cell, which gives a blank.
    if (!vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell)) return "";
    if (cell.chars[0] == 0) return " ";
    std::string out;
    // A cell can hold a base character followed by combining ones; a zero ends the list unless the
    // cell is full.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
        append_utf8(out, cell.chars[i]);
    return out;
}

std::pair<int, int> PtyTerminal::cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return {pos.row + 1, pos.col + 1};
}

bool PtyTerminal::cell_reverse(int row, int col) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
    return cell.attrs.reverse;
}

std::string PtyTerminal::row_text(int row) const {
    std::string out;
    for (int col = 1; col <= cols_; ++col) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
        out += cell_text(row, col);
        if (cell.width == 2) ++col;  // a wide character covers the next cell too
    }
    // For a row of blanks find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
    // string is erased.
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}

bool PtyTerminal::screen_contains(std::string_view text) const {
    for (int row = 1; row <= rows_; ++row)
        if (row_text(row).find(text) != std::string::npos) return true;
    return false;
}

std::string PtyTerminal::dump() const {
    VTermPos cursor{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &cursor);
    std::string out = "screen " + std::to_string(rows_) + " x " + std::to_string(cols_) +
                      ", cursor at row " + std::to_string(cursor.row + 1) + " col " +
                      std::to_string(cursor.col + 1) + ", " +
                      (altscreen_ ? "alternate" : "normal") + " screen, child " +
                      (status_ ? describe_status(*status_) : std::string("running")) + "\n";
    for (int row = 1; row <= rows_; ++row) {
        char label[16];
        std::snprintf(label, sizeof label, "%2d|", row);
        out += label + row_text(row) + "\n";
    }
    return out;
}

void PtyTerminal::press(VTermKey key, VTermModifier mod) {
    // The bytes depend on the modes libvterm has seen so far, so output that switches a key mode
    // must have been drained before the key is pressed.
    vterm_keyboard_key(vt_, key, mod);
}

void PtyTerminal::type(char32_t ch, VTermModifier mod) {
    vterm_keyboard_unichar(vt_, static_cast<uint32_t>(ch), mod);
}

void PtyTerminal::type_text(std::string_view ascii) {
    // The cast keeps a char above 127 from being sign-extended: 0xE9 stays 0xE9 and does not
    // become 0xFFFFFFE9.
    for (char ch : ascii) type(static_cast<unsigned char>(ch));
}

void PtyTerminal::resize(int rows, int cols) {
    // Three sizes must agree: these members bound the row scans, libvterm lays out its cells by
    // its own, and the child reads the pty's.
    rows_ = rows;
    cols_ = cols;
    vterm_set_size(vt_, rows, cols);
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &ws);
}

void PtyTerminal::hang_up() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
    // With -1 in place drain, send_bytes and the destructor leave the closed descriptors alone,
    // and wait_for_exit goes on by polling the child's status.
    slave_ = master_ = -1;
}

void PtyTerminal::send_signal(int signo) {
    if (pid_ > 0 && !status_) kill(pid_, signo);
}

termios PtyTerminal::slave_termios() const {
    termios t{};
    // After hang_up this call fails and the zeroed struct is returned, so cooked_mode() then
    // reports false.
    tcgetattr(slave_, &t);
    return t;
}

bool PtyTerminal::cooked_mode() const {
    termios t = slave_termios();
    return (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
}
