// ledrik itself in a terminal: its banner, the terminal given back as it was found
// (normal screen, cooked mode with echo) on End, Ctrl-B, SIGTERM and SIGHUP, and its end
// when the terminal goes away.
#include "pty_terminal.h"
#include "temp_drive.h"

#include <csignal>

namespace {

// ledrik runs in an empty directory of its own, its drive C; the program ends before
// the drive goes.
struct LedrikTerminal : testing::Test {
    TempDrive drive;
    std::optional<PtyTerminal> t;

    void SetUp() override {
        PtyOptions options;
        options.dir = drive.dir.string();
        t.emplace(led_binary("ledrik"), options);
    }
};

TEST_F(LedrikTerminal, ShowsTheBanner) {
    ASSERT_TRUE(t->wait_for_row(1, "Ledrik  Ver 2.03"));
}

// How the program is told to end, and the status it ends with.
struct EndingCase {
    const char* name;
    void (*end)(PtyTerminal&);
    int exit_status;
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

class LedrikEnding : public LedrikTerminal, public testing::WithParamInterface<EndingCase> {};

TEST_P(LedrikEnding, RestoresTheTerminal) {
    ASSERT_TRUE(t->wait_for_text("Please enter the filename you want?"));
    ASSERT_TRUE(t->altscreen());
    ASSERT_FALSE(t->cooked_mode());
    GetParam().end(*t);
    auto status = t->wait_for_exit();
    ASSERT_TRUE(status) << "still running\n" << t->dump();
    EXPECT_EQ(describe_status(*status), "exited with " + std::to_string(GetParam().exit_status));
    EXPECT_FALSE(t->altscreen()) << t->dump();
    termios left = t->slave_termios();
    EXPECT_TRUE(left.c_lflag & ICANON);
    EXPECT_TRUE(left.c_lflag & ECHO);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LedrikEnding,
    testing::Values(
        EndingCase{"End", [](PtyTerminal& t) { t.press(VTERM_KEY_END); }, 0},
        EndingCase{"CtrlB", [](PtyTerminal& t) { t.type('b', VTERM_MOD_CTRL); }, 0},
        EndingCase{"Sigterm", [](PtyTerminal& t) { t.send_signal(SIGTERM); }, 128 + SIGTERM},
        EndingCase{"Sighup", [](PtyTerminal& t) { t.send_signal(SIGHUP); }, 128 + SIGHUP}),
    [](const auto& info) { return std::string(info.param.name); });

// A terminal that goes away ends the program instead of leaving it reading nothing.
TEST_F(LedrikTerminal, EndsWhenTheTerminalIsHungUp) {
    ASSERT_TRUE(t->wait_for_text("Please enter the filename you want?"));
    t->hang_up();
    auto status = t->wait_for_exit();
    ASSERT_TRUE(status) << "still running after the hang-up";
    EXPECT_EQ(describe_status(*status), "exited with " + std::to_string(128 + SIGHUP));
}

}  // namespace
