// A resize that arrives after the presenter's last read of the keys and before its wait
// for more: the program runs under strace, which holds it after every write (the last
// one is the repaint, just before the wait), so each resize lands in that gap.
#include "pty_terminal.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace {

// strace on the PATH, or empty when there is none.
std::string find_strace() {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        std::filesystem::path p = std::filesystem::path(dir) / "strace";
        if (!dir.empty() && access(p.c_str(), X_OK) == 0) return p.string();
    }
    return {};
}

TEST(ResizeRace, AResizeBetweenTheLastReadAndTheWaitIsSeen) {
    std::string strace = find_strace();
    if (strace.empty()) GTEST_SKIP() << "no strace on the PATH";
    if (std::system((strace + " -o /dev/null true >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "strace may not trace here";
    PtyOptions options;
    options.rows = 20;
    options.cols = 60;
    // Every write returns 100 ms late: the test sees the repaint and resizes meanwhile.
    options.args = {"-o", "/dev/null", "-e", "inject=write:delay_exit=100000", led_binary("cp437_demo")};
    PtyTerminal t(strace, options);
    ASSERT_TRUE(t.wait_for_text("(now 60 x 20)"));
    const int sizes[][2] = {{19, 59}, {18, 58}, {21, 62}};
    for (const auto& [rows, cols] : sizes) {
        t.resize(rows, cols);
        ASSERT_TRUE(t.wait_for_text("(now " + std::to_string(cols) + " x " + std::to_string(rows) + ")"));
    }
    t.resize(25, 80);
    ASSERT_TRUE(t.wait_for_text("CP437 DEMO"));
    EXPECT_FALSE(t.screen_contains("80 x 25")) << t.dump();
}

}  // namespace
