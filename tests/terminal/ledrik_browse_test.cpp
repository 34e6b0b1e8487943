// Browse and edit mode of the real ledrik in a terminal: an account of 25 deposits is
// browsed, two entries are marked cleared and one deleted, and F4 saves it; the rows
// while browsing and the files afterwards, byte for byte.
#include "account_files.h"
#include "entries.h"
#include "files/records.h"
#include "pty_terminal.h"
#include "temp_drive.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

constexpr Amount OPENING = 10000;   // 100.00

std::string padded(const std::string& s, size_t width) { return s + std::string(width - s.size(), ' '); }
std::string right_aligned(const std::string& s, size_t width) { return std::string(width - s.size(), ' ') + s; }

// Deposit k of 1.00, dated January k of 1986.
EntryRecord deposit(int k) { return make_entry(date_of(1986, 1, k), FLAG_CREDIT, 0, "DEPOSIT " + std::to_string(k), 100); }

// The register line of deposit k with its mark, its credit (or the mask of a deleted
// entry) and the balance.
std::string deposit_row(int k, char mark, const std::string& balance) {
    std::string date = "JAN " + right_aligned(std::to_string(k), 2);
    std::string description = mark == 'D' ? "DELETED" : "DEPOSIT " + std::to_string(k);
    std::string credit = mark == 'D' ? " *****.**" : "     1.00";
    return "│ " + date + " │ " + padded(description, 23) + " │      │ " + std::string(1, mark) + " │          │" +
           credit + " │" + right_aligned(balance, 9) + " │";
}

struct LedrikBrowseTerminal : testing::Test {
    TempDrive drive;
    std::vector<EntryRecord> entries;

    void SetUp() override {
        for (int k = 1; k <= 25; ++k) entries.push_back(deposit(k));
        put_current_file(drive, "HOME", AccountHeader{1, 25, ACCOUNT_CHECKING, OPENING, OPENING, 0, 0, entries.back().date},
                         entries);
    }
};

TEST_F(LedrikBrowseTerminal, MarksTwoClearedAndOneDeletedAndSavesThemWithF4) {
    PtyOptions options;
    options.dir = drive.dir.string();
    options.args = {"HOME"};
    PtyTerminal t(led_binary("ledrik"), options);
    const std::string entry_status = "LEFT = 9974       1986  F4MENU   F5EXIT      RECONCILED BALANCE =    100.00";
    ASSERT_TRUE(t.wait_for_row(25, entry_status));
    ASSERT_TRUE(t.wait_for_row(22, deposit_row(25, ' ', "125.00")));

    // Into browse mode, up to deposit 23 on row 20, Tab to its mark column, two X.
    t.press(VTERM_KEY_UP);
    ASSERT_TRUE(t.wait_for_row(25, "LEFT = 9974       1986  F1CATEGORY           RECONCILED BALANCE =    100.00"));
    t.press(VTERM_KEY_UP);
    t.press(VTERM_KEY_UP);
    t.press(VTERM_KEY_TAB);
    t.type_text("xx");
    ASSERT_TRUE(t.wait_for_screen(rows_are({{20, deposit_row(23, 'X', "123.00")},
                                            {21, deposit_row(24, 'X', "124.00")},
                                            {25, "LEFT = 9974       1986  F1CATEGORY           RECONCILED BALANCE =    102.00"}})));
    // Five up to deposit 20 on row 17, deleted: the lines below it lose its 1.00.
    for (int k = 0; k < 5; ++k) t.press(VTERM_KEY_UP);
    t.type_text("d");
    ASSERT_TRUE(t.wait_for_screen(rows_are({{16, deposit_row(19, ' ', "119.00")},
                                            {17, deposit_row(20, 'D', "119.00")},
                                            {18, deposit_row(21, ' ', "120.00")},
                                            {20, deposit_row(23, 'X', "122.00")},
                                            {22, deposit_row(25, ' ', "124.00")},
                                            {23, "│"}})));
    for (int col = 19; col <= 22; ++col) EXPECT_TRUE(t.cell_reverse(25, col)) << "the year, column " << col;
    for (int col = 27; col <= 34; ++col) EXPECT_TRUE(t.cell_reverse(25, col)) << "CATEGORY, column " << col;
    EXPECT_FALSE(t.cell_reverse(17, 45));
    EXPECT_EQ(t.bells(), 0);

    // ESC back to the new entry, then F4 saves and closes the account.
    t.press(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(t.wait_for_row(25, "LEFT = 9974       1986  F4MENU   F5EXIT      RECONCILED BALANCE =    102.00"));
    t.press(static_cast<VTermKey>(VTERM_KEY_FUNCTION(4)));
    ASSERT_TRUE(t.wait_for_text("The following LEDRIK files are on default disk C"));
    t.press(VTERM_KEY_END);
    std::optional<int> status = t.wait_for_exit();
    ASSERT_TRUE(status) << t.dump();
    EXPECT_EQ(describe_status(*status), "exited with 0");

    std::vector<EntryRecord> kept;
    for (int k = 1; k <= 25; ++k)
        if (k != 20 && k != 23 && k != 24) kept.push_back(entries[k - 1]);
    AccountHeader saved{1, 22, ACCOUNT_CHECKING, OPENING, OPENING + 200, 1986, 1986, entries.back().date};
    EXPECT_EQ(file_bytes(drive, "HOME.CUR"), encode_current_file(saved, kept));
    std::vector<EntryRecord> reconciled = {entries[22], entries[23]};
    for (EntryRecord& e : reconciled) e.flags |= FLAG_CLEARED;
    EXPECT_EQ(file_bytes(drive, "HOME.986"), encode_year_file(ReconciledHeader{1, 2, ACCOUNT_CHECKING, OPENING}, reconciled));
    EXPECT_EQ(file_bytes(drive, "CATALOG.LST"), (std::vector<uint8_t>{1, 0}));
    std::string summary = "HOME    \r\n  124.00\r\n";
    EXPECT_EQ(file_bytes(drive, "BALANCE.DAT"), std::vector<uint8_t>(summary.begin(), summary.end()));
    EXPECT_FALSE(fs::exists(drive.file("TEMP.$$$")));
}

}  // namespace
