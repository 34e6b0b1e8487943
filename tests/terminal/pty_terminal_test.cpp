// The harness itself, against plain shell programs: rendered cells and attributes, key
// bytes in the cursor-key mode the program set, the state a program leaves behind, the
// window size after a resize, and waits that fail rather than hang.
#include "pty_terminal.h"

#include <sys/wait.h>

namespace {

// The script travels as one argument after -c, so it needs no quoting of its own. Anything already
// in options.args is replaced; the size and the other options pass through.
PtyTerminal shell(const std::string& script, PtyOptions options = {}) {
    options.args = {"-c", script};
    return PtyTerminal("/bin/sh", std::move(options));
}

TEST(PtyTerminal, RendersTextAttributesAndUtf8Cells) {
    // The raw string leaves the backslashes for the shell's printf. The octal bytes 342 224 200
    // are one UTF-8 character and fill one cell, so the bar after it stands in column 9, not 11.
    auto t = shell(R"(printf 'ab\033[7mCD\033[0mef \342\224\200|\n'; exit 3)");
    ASSERT_TRUE(t.wait_for_row(1, "abCDef ─|"));
    EXPECT_FALSE(t.cell_reverse(1, 2));
    EXPECT_TRUE(t.cell_reverse(1, 3));
    EXPECT_TRUE(t.cell_reverse(1, 4));
    EXPECT_FALSE(t.cell_reverse(1, 5));
    EXPECT_EQ(t.cell_text(1, 8), "─");
    EXPECT_EQ(t.cell_text(1, 9), "|");
    auto status = t.wait_for_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(describe_status(*status), "exited with 3");
}

// The bytes of one key as the program reads them, in hexadecimal.
struct KeyBytesCase {
    const char* mode_setup;  // what the program writes before reading
    VTermKey key;
    const char* bytes;
};

void PrintTo(const KeyBytesCase& c, std::ostream* os) { *os << c.bytes; }

class PtyKeyBytes : public testing::TestWithParam<KeyBytesCase> {};

TEST_P(PtyKeyBytes, FollowTheModeTheProgramSet) {
    const KeyBytesCase& c = GetParam();
    // Raw mode comes before READY, so a key sent once READY shows is neither echoed nor held until
    // a newline. dd takes three bytes, the length of the sequences tested here. Raw mode also
    // stops a newline from returning the cursor, hence the \r that starts row 2 at its first
    // column.
    auto t = shell(std::string("stty raw -echo; printf '") + c.mode_setup +
                   "READY'; printf \"\\r\\n%s\" \"$(dd bs=1 count=3 2>/dev/null | od -An -tx1)\"");
    ASSERT_TRUE(t.wait_for_text("READY"));
    // The mode string went out ahead of READY, so the emulator has taken it in before it has to
    // choose the bytes for the key.
    t.press(c.key);
    ASSERT_TRUE(t.wait_for_row(2, c.bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PtyKeyBytes,
    testing::Values(KeyBytesCase{"", VTERM_KEY_UP, " 1b 5b 41"},
                    KeyBytesCase{"\\033[?1h", VTERM_KEY_UP, " 1b 4f 41"},
                    KeyBytesCase{"\\033[?1h", VTERM_KEY_HOME, " 1b 4f 48"}));

struct LeftStateCase {
    const char* name;
    const char* script;
    bool altscreen;
    bool cooked;
};

void PrintTo(const LeftStateCase& c, std::ostream* os) { *os << c.name; }

class PtyLeftState : public testing::TestWithParam<LeftStateCase> {};

TEST_P(PtyLeftState, IsSeenAfterTheChildEnds) {
    const LeftStateCase& c = GetParam();
    auto t = shell(c.script);
    auto status = t.wait_for_exit();
    ASSERT_TRUE(status) << t.dump();
    EXPECT_EQ(describe_status(*status), "exited with 0");
    EXPECT_EQ(t.altscreen(), c.altscreen);
    EXPECT_EQ(t.cooked_mode(), c.cooked);
}

// LeftNoEcho expects cooked to be false although only echo is off: line input alone does not count
// as cooked.
INSTANTIATE_TEST_SUITE_P(
    States, PtyLeftState,
    testing::Values(LeftStateCase{"Untouched", "printf x", false, true},
                    LeftStateCase{"Restored", "printf '\\033[?1049h'; stty raw -echo; "
                                               "stty sane; printf '\\033[?1049l'", false, true},
                    LeftStateCase{"LeftRaw", "stty raw", false, false},
                    LeftStateCase{"LeftNoEcho", "stty -echo", false, false},
                    LeftStateCase{"LeftOnAlternateScreen", "printf '\\033[?1049h'", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PtyTerminal, ResizeReachesTheChild) {
    PtyOptions small;
    small.rows = 20;
    small.cols = 60;
    // The first read holds the shell until the new size is set. The echo of Enter uses up row 2,
    // so the second size appears on row 3; the last read keeps the child alive for the checks.
    auto t = shell("stty size; read x; stty size; read x", small);
    ASSERT_TRUE(t.wait_for_row(1, "20 60"));
    t.resize(25, 80);
    t.press(VTERM_KEY_ENTER);
    ASSERT_TRUE(t.wait_for_row(3, "25 80"));
    EXPECT_EQ(t.rows(), 25);
    EXPECT_EQ(t.cols(), 80);
}

TEST(PtyTerminal, WaitsFailInsteadOfHanging) {
    auto t = shell("printf here; read x");
    ASSERT_TRUE(t.wait_for_row(1, "here"));
    auto missed = t.wait_for_row(1, "elsewhere", 100ms);
    ASSERT_FALSE(missed);
    EXPECT_NE(std::string(missed.message()).find(" 1|here\n"), std::string::npos)
        << missed.message();
    // The shell is still blocked in read, so there is no status to return.
    EXPECT_FALSE(t.wait_for_exit(100ms));

    auto ended = shell("exit 0");
    auto early = ended.wait_for_row(1, "never", 60s);  // returns when the child ends
    ASSERT_FALSE(early);
    EXPECT_NE(std::string(early.message()).find("child exited with 0"), std::string::npos)
        << early.message();
}

}  // namespace
