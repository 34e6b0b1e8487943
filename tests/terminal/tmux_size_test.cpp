// The size notice under tmux, whose window keeps what a shrink leaves of the screen
// (libvterm clears it, so the fault does not show there): shrunk under an open
// register, the terminal shows the notice alone, and enlarged again the register.
#include "drive_files.h"
#include "pty_terminal.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace {

// A tmux server of its own (its socket named for this process), one window.
struct TmuxSession {
    std::string socket = "ledtest" + std::to_string(::getpid());
    bool started = false;

    std::string tmux(const std::string& args) const { return "tmux -L " + socket + " " + args; }
    bool run(const std::string& args) const { return std::system((tmux(args) + " >/dev/null 2>&1").c_str()) == 0; }
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        FILE* p = ::popen(tmux("capture-pane -p -t s").c_str(), "r");
        if (!p) return out;
        std::string text;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) text.append(buffer, n);
        ::pclose(p);
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            line.erase(line.find_last_not_of(' ') + 1);
            out.push_back(line);
        }
        return out;
    }
    // Waits for the window to show the text on one of its rows; the rows at the end.
    std::vector<std::string> wait_for(const std::string& text) const {
        auto deadline = std::chrono::steady_clock::now() + PTY_DEADLINE;
        for (;;) {
            std::vector<std::string> now = rows();
            for (const std::string& r : now)
                if (r.find(text) != std::string::npos) return now;
            if (std::chrono::steady_clock::now() > deadline) return now;
            std::this_thread::yield();
        }
    }
    ~TmuxSession() {
        if (started) run("kill-server");
    }
};

bool has_text(const std::vector<std::string>& rows, const std::string& text) {
    for (const std::string& r : rows)
        if (r.find(text) != std::string::npos) return true;
    return false;
}

TEST(TerminalSizeUnderTmux, ShrinkingUnderTheRegisterShowsTheNoticeAlone) {
    if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "no tmux";
    TestDrive drive;
    drive.put("HOUSE.CUR", current_file_of({deposit_entry(100)}));
    TmuxSession tmux;
    tmux.started = tmux.run("new-session -d -s s -x 80 -y 25 'cd " + drive.dir.string() +
                            " && TERM=xterm-256color LANG=C.UTF-8 " + led_binary("ledrik") + " HOUSE'");
    ASSERT_TRUE(tmux.started);
    ASSERT_TRUE(has_text(tmux.wait_for("RECONCILED BALANCE ="), "RECONCILED BALANCE ="));
    for (auto [rows, cols] : {std::pair{22, 80}, std::pair{25, 70}}) {
        SCOPED_TRACE(std::to_string(cols) + " x " + std::to_string(rows));
        ASSERT_TRUE(tmux.run("resize-window -t s -x " + std::to_string(cols) + " -y " + std::to_string(rows)));
        std::string now = "(now " + std::to_string(cols) + " x " + std::to_string(rows) + ")";
        std::vector<std::string> shown = tmux.wait_for(now);
        ASSERT_TRUE(has_text(shown, now));
        ASSERT_GE(shown.size(), 3u);
        EXPECT_EQ(shown[0], "Please enlarge the terminal");
        for (std::size_t r = 3; r < shown.size(); ++r) EXPECT_EQ(shown[r], "") << "row " << r + 1;
        ASSERT_TRUE(tmux.run("resize-window -t s -x 80 -y 25"));
        shown = tmux.wait_for("RECONCILED BALANCE =");
        ASSERT_GE(shown.size(), 22u);
        EXPECT_EQ(shown[21], deposit_register_row(1, 1));
    }
}

}  // namespace
