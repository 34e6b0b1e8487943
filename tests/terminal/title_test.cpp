// The window title: set where terminfo says the terminal has a status line (tmux's
// entries do, with OSC 0), never elsewhere (xterm-256color has none), emptied when the
// program ends; the screen is the same either way.
#include "drive_files.h"
#include "pty_terminal.h"

namespace {

VTermKey function_key(int n) { return static_cast<VTermKey>(VTERM_KEY_FUNCTION(n)); }

TEST(WindowTitle, LedrepNamesItselfWhereTheTerminalHasAStatusLine) {
    PtyOptions options;
    options.env = {{"TERM", "tmux-256color"}};
    PtyTerminal t(led_binary("ledrep"), options);
    ASSERT_TRUE(t.wait_for_row(5, "What is todays date?"));
    EXPECT_EQ(t.title(), "ledrep");
    t.type_text("12/31/86\r");
    ASSERT_TRUE(t.wait_for_text("F5EXIT"));
    t.press(function_key(5));
    ASSERT_TRUE(t.wait_for_exit());
    EXPECT_EQ(t.title(), "") << "emptied at the end";
    EXPECT_EQ(t.titles(), 2);
}

TEST(WindowTitle, LedrikNamesTheOpenAccount) {
    TestDrive drive;
    drive.put("HOUSE.CUR", current_file_of({deposit_entry(100)}));
    PtyOptions options;
    options.dir = drive.dir.string();
    options.env = {{"TERM", "tmux-256color"}};
    PtyTerminal t(led_binary("ledrik"), options);
    ASSERT_TRUE(t.wait_for_text("The following LEDRIK files are on default disk C"));
    EXPECT_EQ(t.title(), "ledrik");
    t.type_text("house\r");
    ASSERT_TRUE(t.wait_for_text("RECONCILED BALANCE ="));
    EXPECT_EQ(t.title(), "ledrik - HOUSE");
    t.press(function_key(4));
    ASSERT_TRUE(t.wait_for_text("The following LEDRIK files are on default disk C"));
    EXPECT_EQ(t.title(), "ledrik") << "the account is closed";
    t.press(function_key(5));
    ASSERT_TRUE(t.wait_for_exit());
    EXPECT_EQ(t.title(), "");
}

TEST(WindowTitle, NoTitleWithoutAStatusLine) {
    PtyTerminal t(led_binary("ledrep"));   // xterm-256color
    ASSERT_TRUE(t.wait_for_row(5, "What is todays date?"));
    t.type_text("12/31/86\r");
    ASSERT_TRUE(t.wait_for_text("F5EXIT"));
    t.press(function_key(5));
    ASSERT_TRUE(t.wait_for_exit());
    EXPECT_EQ(t.titles(), 0);
}

}  // namespace
