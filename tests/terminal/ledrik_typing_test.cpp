// ledrik typed into in a real terminal: a new account created, three entries typed
// (one with a new category), the rendered screen compared row for row, then F4 to the
// chooser and F5 out, with the files checked byte for byte.
#include "entries.h"
#include "files/records.h"
#include "pty_terminal.h"
#include "temp_drive.h"

namespace {

// Drives ledrik as a user would, from creating an account through three entries to leaving, then
// checks the rendered screen, the terminal's state after the exit and the bytes of both files. The
// keys go in by stages, each sent once a prompt or a new balance shows that the stage before it
// was taken in, so a failed wait tells where the session stopped. The balances chain: 100.00 plus
// 50.00 is 150.00, less 12.34 is 137.66, less 20.00 is 117.66.
TEST(LedrikTyping, ANewAccountWithThreeEntries) {
    // Declared outside the inner block so that the terminal is destroyed first and the directory
    // still exists when the files are read.
    TempDrive drive;
    {
        PtyOptions options;
        options.dir = drive.dir.string();
        options.args = {"HOUSE"};
        PtyTerminal t(led_binary("ledrik"), options);
        ASSERT_TRUE(t.wait_for_text("WHAT TYPE OF FILE DO YOU WANT?"));
        t.type_text("0");
        ASSERT_TRUE(t.wait_for_text("WHAT IS THE OPENING BALANCE $"));
        t.type_text("100\r");
        ASSERT_TRUE(t.wait_for_text("WHAT IS THE YEAR?"));
        t.type_text("86\r");
        ASSERT_TRUE(t.wait_for_text("RECONCILED BALANCE ="));
        t.type_text("j 5\rd\r50\r");
        ASSERT_TRUE(t.wait_for_text("150.00"));
        // The leading Return keeps the date offered, so this entry is JAN 5 again.
        t.type_text("\rgrocer");
        t.press(static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)));
        ASSERT_TRUE(t.wait_for_text("CATEGORY ="));
        t.type_text("food\r");
        ASSERT_TRUE(t.wait_for_text("DO YOU WANT TO ADD IT (Y/N)?"));
        t.type_text("y\r101\r12.34\r");
        ASSERT_TRUE(t.wait_for_text("137.66"));
        t.type_text("f 1\rw\r20\r");
        const std::vector<std::pair<int, std::string>> rows = {
            {16, ""},
            {17, "┌────────┬─────────────────────────┬──────┬───┬──────────┬──────────┬──────────┐"},
            {18, "│ DATE   │  DESCRIPTION            │  C#  │ X │ DEBIT    │ CREDIT   │ BALANCE  │"},
            {19, "├────────┼─────────────────────────┼──────┼───┼──────────┼──────────┼──────────┤"},
            {20, "│ JAN  5 │ DEPOSIT                 │      │   │          │    50.00 │   150.00 │"},
            {21, "│ JAN  5 ┼ GROCER                  │  101 │   │    12.34 │          │   137.66 │"},
            {22, "│ FEB  1 │ WITHDRAWAL              │      │   │    20.00 │          │   117.66 │"},
            {23, "│"},
            {24, ""},
            {25, "LEFT = 9996       1986  F4MENU   F5EXIT      RECONCILED BALANCE =    100.00"},
        };
        ASSERT_TRUE(t.wait_for_screen(rows_are(rows)));
        for (int r = 1; r < 16; ++r) EXPECT_EQ(t.row_text(r), "") << r;
        std::string reverse;
        for (int c = 1; c <= 80; ++c) reverse += t.cell_reverse(25, c) ? 'R' : '.';
        // Reverse video covers columns 19-22, 27-30 and 36-39: the year, MENU and EXIT, but not
        // the F4 and F5 in front of them.
        EXPECT_EQ(reverse, std::string(18, '.') + "RRRR" + "...." + "RRRR" + "....." + "RRRR" + std::string(41, '.'));
        EXPECT_FALSE(t.cell_reverse(21, 10));

        t.press(static_cast<VTermKey>(VTERM_KEY_FUNCTION(4)));
        ASSERT_TRUE(t.wait_for_text("The following LEDRIK files are on default disk C"));
        ASSERT_TRUE(t.wait_for_row(7, "        HOUSE"));
        t.press(static_cast<VTermKey>(VTERM_KEY_FUNCTION(5)));
        std::optional<int> status = t.wait_for_exit();
        ASSERT_TRUE(status);
        EXPECT_EQ(describe_status(*status), "exited with 0");
        EXPECT_FALSE(t.altscreen());
        EXPECT_TRUE(t.cooked_mode());
    }
    // Amounts are in cents with debits negative, so 12.34 becomes -1234.
    const std::vector<EntryRecord> want = {
        make_entry(date_of(1986, 1, 5), FLAG_CREDIT, 0, "DEPOSIT", 5000),
        make_entry(date_of(1986, 1, 5), FLAG_DEBIT_ITEM, 101, "GROCER", -1234, 1),
        make_entry(date_of(1986, 2, 1), FLAG_DEBIT_PLAIN, 0, "WITHDRAWAL", -2000),
    };
    // The two 10000s are the opening 100.00 in cents; the entries leave them unchanged.
    EXPECT_EQ(file_bytes(drive, "HOUSE.CUR"),
              encode_current_file(AccountHeader{1, 3, 0, 10000, 10000, 0, 0, date_of(1986, 2, 1)}, want));
    // The category typed as "food" is stored in capitals and padded with zeros to 24 bytes in all.
    std::vector<uint8_t> catalog = {2, 0, 'F', 'O', 'O', 'D'};
    catalog.resize(2 + 22, 0);
    EXPECT_EQ(file_bytes(drive, "CATALOG.LST"), catalog);
}

}  // namespace
