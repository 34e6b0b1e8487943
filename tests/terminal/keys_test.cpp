// Real terminal keys through the keyboard layer: each key as the terminal sends it must
// come out of kbd_key as exactly one code, and End and Ctrl-B end the program.
// Expected codes are written out as numbers, not taken from keys.h.
#include "pty_terminal.h"

#include <sys/wait.h>

namespace {

// A key the terminal sends: a named key, or a character (with its modifiers).
struct TermInput {
    VTermKey key = VTERM_KEY_NONE;
    char32_t ch = 0;
    VTermModifier mod = VTERM_MOD_NONE;
    std::string raw;   // bytes sent as they stand
};

TermInput named(VTermKey key) { return {key, 0, VTERM_MOD_NONE, {}}; }
TermInput fkey(int n) { return named(static_cast<VTermKey>(VTERM_KEY_FUNCTION(n))); }
TermInput plain(char32_t ch) { return {VTERM_KEY_NONE, ch, VTERM_MOD_NONE, {}}; }
TermInput ctrl(char32_t ch) { return {VTERM_KEY_NONE, ch, VTERM_MOD_CTRL, {}}; }
TermInput raw(std::string bytes) { return {VTERM_KEY_NONE, 0, VTERM_MOD_NONE, std::move(bytes)}; }

void send(PtyTerminal& t, const TermInput& in) {
    if (!in.raw.empty())
        t.send_raw(in.raw);
    else if (in.key != VTERM_KEY_NONE)
        t.press(in.key, in.mod);
    else
        t.type(in.ch, in.mod);
}

struct KeyCase {
    const char* name;
    TermInput input;
    int code;  // what kbd_key returns
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyCodes : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyCodes, ArriveAsOneCode) {
    const KeyCase& c = GetParam();
    PtyTerminal t(led_binary("key_echo"));
    ASSERT_TRUE(t.wait_for_row(2, "COUNT 0"));
    send(t, c.input);
    ASSERT_TRUE(t.wait_for_screen(rows_are({{1, "KEY " + std::to_string(c.code)}, {2, "COUNT 1"}})));
    // A plain letter next: had the key left a second code behind, it would count too.
    send(t, plain('x'));
    EXPECT_TRUE(t.wait_for_screen(rows_are({{1, "KEY 120"}, {2, "COUNT 2"}})));
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, KeyCodes,
    testing::Values(KeyCase{"F1", fkey(1), -12}, KeyCase{"F2", fkey(2), -13},
                    KeyCase{"F3", fkey(3), -14}, KeyCase{"F4", fkey(4), -15},
                    KeyCase{"F5", fkey(5), -16}, KeyCase{"F6", fkey(6), -17},
                    KeyCase{"F7", fkey(7), -18}, KeyCase{"F8", fkey(8), -19},
                    KeyCase{"F9", fkey(9), 0}, KeyCase{"F10", fkey(10), 0},
                    KeyCase{"Up", named(VTERM_KEY_UP), -4},
                    KeyCase{"Down", named(VTERM_KEY_DOWN), -10},
                    KeyCase{"Left", named(VTERM_KEY_LEFT), -8},
                    KeyCase{"Right", named(VTERM_KEY_RIGHT), -6},
                    KeyCase{"Home", named(VTERM_KEY_HOME), -7},
                    KeyCase{"PgUp", named(VTERM_KEY_PAGEUP), -11},
                    KeyCase{"PgDn", named(VTERM_KEY_PAGEDOWN), -9},
                    KeyCase{"Ins", named(VTERM_KEY_INS), -5},
                    KeyCase{"Del", named(VTERM_KEY_DEL), -3},
                    KeyCase{"Backspace", named(VTERM_KEY_BACKSPACE), 8},
                    KeyCase{"Enter", named(VTERM_KEY_ENTER), 13},
                    KeyCase{"Escape", named(VTERM_KEY_ESCAPE), 27},
                    KeyCase{"Tab", named(VTERM_KEY_TAB), 9},
                    KeyCase{"CtrlC", ctrl('c'), 3},
                    // Keys that a cooked terminal would turn into signals, and a typed
                    // character outside ASCII, which arrives as its code page 437 byte.
                    KeyCase{"CtrlZ", ctrl('z'), 26}, KeyCase{"CtrlBackslash", ctrl('\\'), 28},
                    KeyCase{"EAcute", plain(U'\u00e9'), -126},
                    // The numeric keypad, which the terminal sends in its application
                    // mode, types its digits and Enter.
                    KeyCase{"Keypad7", named(VTERM_KEY_KP_7), '7'}, KeyCase{"Keypad0", named(VTERM_KEY_KP_0), '0'},
                    KeyCase{"KeypadPoint", named(VTERM_KEY_KP_PERIOD), '.'},
                    KeyCase{"KeypadEnter", named(VTERM_KEY_KP_ENTER), 13},
                    // A NUL from the terminal (Ctrl-@) and a sequence curses does not
                    // know are one key without meaning, never a scan code or letters.
                    KeyCase{"Nul", raw(std::string(1, '\0')), 0},
                    KeyCase{"ShiftUp", raw("\x1b[1;2A"), 0}, KeyCase{"UnknownSs3", raw("\x1bOZ"), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A vt220-family terminal calls its Home and End keys find and select.
TEST(TerminalVt220, HomeAndEndUnderTheirOtherNames) {
    PtyOptions options;
    options.env = {{"TERM", "vt220"}};
    PtyTerminal t(led_binary("key_echo"), options);
    ASSERT_TRUE(t.wait_for_row(2, "COUNT 0"));
    t.send_raw("\x1b[1~");
    ASSERT_TRUE(t.wait_for_screen(rows_are({{1, "KEY -7"}, {2, "COUNT 1"}})));
    t.send_raw("\x1b[4~");
    auto status = t.wait_for_exit();
    ASSERT_TRUE(status) << "End did not end the program\n" << t.dump();
    EXPECT_EQ(describe_status(*status), "exited with 0");
}

struct EndCase {
    const char* name;
    TermInput input;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class EndingKeys : public testing::TestWithParam<EndCase> {};

TEST_P(EndingKeys, EndTheProgramWithStatusZero) {
    PtyTerminal t(led_binary("key_echo"));
    ASSERT_TRUE(t.wait_for_row(2, "COUNT 0"));
    send(t, GetParam().input);
    auto status = t.wait_for_exit();
    ASSERT_TRUE(status) << "still running\n" << t.dump();
    EXPECT_EQ(describe_status(*status), "exited with 0");
}

INSTANTIATE_TEST_SUITE_P(Terminal, EndingKeys,
                         testing::Values(EndCase{"End", named(VTERM_KEY_END)},
                                         EndCase{"CtrlB", ctrl('b')},
                                         EndCase{"ProgramsOwnQuitKey", plain('q')}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
