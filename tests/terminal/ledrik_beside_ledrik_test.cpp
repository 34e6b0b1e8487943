// Two real ledrik on one drive: while the first has an account open, the second is
// turned away on row 25 (from the command line and from the chooser) with every file
// of the drive as the first one's save left it, can still use another drive, and opens
// the account once the first is killed with SIGKILL.
#include "drive_files.h"
#include "pty_terminal.h"

#include <csignal>

namespace {

namespace fs = std::filesystem;

const std::string IN_USE = "DRIVE C: IS IN USE BY ANOTHER LEDRIK - TYPE ANY KEY";
const std::string HEADING_C = "        The following LEDRIK files are on default disk C";
const std::string HEADING_B = "        The following LEDRIK files are on default disk B";
constexpr char REGISTER_OPEN[] = "RECONCILED BALANCE =";
const std::string CHOOSER_KEYS = "       F1RESET                   F5EXIT";

VTermKey function_key(int n) { return static_cast<VTermKey>(VTERM_KEY_FUNCTION(n)); }

TEST(LedrikBesideLedrik, TheSecondIsTurnedAwayUntilTheFirstIsGone) {
    TestDrive drive;
    fs::create_directory(drive.dir / "B");
    drive.put("HOUSE.CUR", current_file_of({deposit_entry(100)}));
    PtyOptions options;
    options.dir = drive.dir.string();

    // The first saves an entry with F4 and opens the account again.
    options.args = {"HOUSE"};
    PtyTerminal first(led_binary("ledrik"), options);
    ASSERT_TRUE(first.wait_for_text(REGISTER_OPEN));
    first.type_text("\rd\r5\r");
    ASSERT_TRUE(first.wait_for_text(deposit_register_row(5, 6)));
    first.press(function_key(4));
    // The whole chooser, down to its key bar: until row 25 is drawn the register's old
    // rows may still stand below the heading, and a wait for them would pass at once.
    ASSERT_TRUE(first.wait_for_screen(rows_are({{4, HEADING_C}, {25, CHOOSER_KEYS}})));
    const auto saved = drive.files();
    ASSERT_EQ(drive.bytes("HOUSE.CUR"), current_file_of({deposit_entry(100), deposit_entry(500)}));
    first.type_text("HOUSE\r");
    ASSERT_TRUE(first.wait_for_text(deposit_register_row(5, 6)));
    ASSERT_TRUE(first.wait_for_text(REGISTER_OPEN));
    EXPECT_EQ(drive.files(), saved) << "opening wrote nothing";

    // What opening the drive would change if the second got that far: a committed save
    // of HOUSE to finish.
    const std::vector<uint8_t> committed = current_file_of({deposit_entry(100), deposit_entry(500), deposit_entry(900)});
    drive.put("HOUSE.$00", committed);
    drive.put("HOUSE.$$C", "LEDRIK SAVE\nRENAME\tHOUSE.$00\tHOUSE.CUR\nEND\n");
    const auto held = drive.files();

    // The second, from the command line: the message, a key, the chooser.
    PtyTerminal second(led_binary("ledrik"), options);
    ASSERT_TRUE(second.wait_for_row(25, IN_USE));
    for (int r = 1; r < 25; ++r) EXPECT_EQ(second.row_text(r), "") << "row " << r;
    EXPECT_EQ(second.bells(), 1);
    EXPECT_EQ(drive.files(), held) << "nothing read-recovered, created or changed";
    second.type_text(" ");
    ASSERT_TRUE(second.wait_for_screen(rows_are({{4, HEADING_C}, {7, "        HOUSE"}})));

    // From the chooser the same.
    second.type_text("HOUSE\r");
    ASSERT_TRUE(second.wait_for_row(25, IN_USE));
    second.type_text(" ");
    ASSERT_TRUE(second.wait_for_screen(rows_are({{4, HEADING_C}, {25, CHOOSER_KEYS}})));
    EXPECT_EQ(drive.files(), held);

    // Drive B is free: its new-account questions come, and Ctrl-C leaves it empty.
    second.press(function_key(1));
    ASSERT_TRUE(second.wait_for_text("Please enter the new default drive?"));
    second.type_text("b");
    ASSERT_TRUE(second.wait_for_row(4, HEADING_B));
    second.type_text("HOUSE\r");
    ASSERT_TRUE(second.wait_for_text("WHAT TYPE OF FILE DO YOU WANT?"));
    second.type('c', VTERM_MOD_CTRL);
    ASSERT_TRUE(second.wait_for_row(4, HEADING_B));
    EXPECT_TRUE(fs::is_empty(drive.dir / "B"));
    second.press(function_key(1));
    ASSERT_TRUE(second.wait_for_text("Please enter the new default drive?"));
    second.type_text("c");
    ASSERT_TRUE(second.wait_for_row(4, HEADING_C));
    EXPECT_EQ(drive.files(), held);

    // The first is killed with the account open: its lock is gone with it, so the
    // second opens the account, finishing the committed save first.
    first.send_signal(SIGKILL);
    std::optional<int> status = first.wait_for_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(describe_status(*status), "killed by signal 9");
    second.type_text("HOUSE\r");
    ASSERT_TRUE(second.wait_for_text(deposit_register_row(9, 15))) << second.dump();
    ASSERT_TRUE(second.wait_for_text(REGISTER_OPEN));
    EXPECT_EQ(drive.bytes("HOUSE.CUR"), committed);
    EXPECT_FALSE(fs::exists(drive.dir / "HOUSE.$$C"));
    second.press(VTERM_KEY_END);
    status = second.wait_for_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(describe_status(*status), "exited with 0");
}

}  // namespace
