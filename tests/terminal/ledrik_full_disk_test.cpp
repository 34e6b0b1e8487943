// ledrik on a real small file system (a tmpfs mounted for the test; skipped where
// mounting is refused): one of 1 MiB that another program fills during the session,
// where F4 tells that the disk is full, the register comes back exactly as it was, the
// files are untouched, and F4 once there is room saves; one with few inodes, where LEFT
// counts the files a save creates; and one of 512 KiB that holds an account of three
// years, where LEFT counts only the room that account's save takes.
#include "entries.h"
#include "pty_terminal.h"
#include "files/records.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A tmpfs mounted on a fresh directory for the test's lifetime, with the given mount
// options (its size, its number of inodes).
struct SmallFileSystem {
    fs::path dir;
    std::string refused;   // why it could not be mounted; empty when mounted
    explicit SmallFileSystem(const char* options = "size=1m") {
        std::string pattern = (fs::temp_directory_path() / "ledrik-full-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            refused = std::strerror(errno);
            return;
        }
        dir = pattern;
        if (mount("tmpfs", dir.c_str(), "tmpfs", 0, options) != 0) refused = std::strerror(errno);
    }
    ~SmallFileSystem() {
        if (dir.empty()) return;
        if (refused.empty()) umount2(dir.c_str(), MNT_DETACH);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// Another program takes every byte left.
void fill(const fs::path& file) {
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    std::vector<char> block(4096, 'F');
    for (size_t size = block.size(); size > 0; size /= 2)
        while (write(fd, block.data(), size) == static_cast<ssize_t>(size)) {}
    ASSERT_EQ(write(fd, block.data(), 1), -1);
    EXPECT_EQ(errno, ENOSPC);
    close(fd);
}

std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// F4 saves and the chooser comes; F5 there ends ledrik with status 0.
void save_and_leave(PtyTerminal& t) {
    t.press(static_cast<VTermKey>(VTERM_KEY_FUNCTION(4)));
    ASSERT_TRUE(t.wait_for_text("The following LEDRIK files are on default disk C")) << t.dump();
    t.press(static_cast<VTermKey>(VTERM_KEY_FUNCTION(5)));
    std::optional<int> status = t.wait_for_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(describe_status(*status), "exited with 0");
}

TEST(LedrikFullDisk, ARealFileSystemFilledDuringTheSessionKeepsIt) {
    SmallFileSystem small;
    if (!small.refused.empty()) GTEST_SKIP() << "a tmpfs cannot be mounted here: " << small.refused;
    auto date = [](int m, int d) { return date_of(1986, m, d); };
    std::vector<EntryRecord> entries(2);
    for (int i = 0; i < 2; ++i) {
        entries[i].date = date(1, 5 + i);
        set_entry_description(entries[i], "DEPOSIT");
        entries[i].flags = FLAG_CREDIT;
        entries[i].amount = 1000;
    }
    std::vector<uint8_t> house = encode_current_file(AccountHeader{1, 2, 0, 0, 0, 0, 0, date(1, 6)}, entries);
    write_bytes(small.dir / "HOUSE.CUR", house);

    PtyOptions options;
    options.dir = small.dir.string();
    options.args = {"HOUSE"};
    PtyTerminal t(led_binary("ledrik"), options);
    ASSERT_TRUE(t.wait_for_text("RECONCILED BALANCE ="));
    t.type_text("\rw\r3\r");   // a withdrawal of 3.00
    // The new entry's line and the status line drawn after the withdrawal's: the
    // screen the failed save must give back, read only once it stands whole.
    ASSERT_TRUE(t.wait_for_screen(rows_are({{23, "\u2502"}, {25, "LEFT = 9996       1986  F4MENU   F5EXIT      RECONCILED BALANCE =       .00"}})));
    fill(small.dir / "filler");
    std::vector<std::pair<int, std::string>> before;
    for (int r = 1; r <= 25; ++r) before.push_back({r, t.row_text(r)});

    t.press(static_cast<VTermKey>(VTERM_KEY_FUNCTION(4)));
    ASSERT_TRUE(t.wait_for_row(25, "THE DISK IS FULL - THE ACCOUNT WAS NOT SAVED. MAKE ROOM, THEN PRESS F4 AGAIN."));
    EXPECT_EQ(names_in(small.dir), (std::vector<std::string>{"HOUSE.CUR", "filler"})) << "no fresh file left";
    EXPECT_EQ(read_bytes(small.dir / "HOUSE.CUR"), house);
    t.type_text(" ");
    ASSERT_TRUE(t.wait_for_screen(rows_are(before))) << "the register as before F4";

    fs::remove(small.dir / "filler");
    t.press(static_cast<VTermKey>(VTERM_KEY_FUNCTION(4)));
    ASSERT_TRUE(t.wait_for_text("The following LEDRIK files are on default disk C"));
    t.press(static_cast<VTermKey>(VTERM_KEY_FUNCTION(5)));
    std::optional<int> status = t.wait_for_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(describe_status(*status), "exited with 0");
    EntryRecord withdrawal;
    withdrawal.date = date(1, 6);
    set_entry_description(withdrawal, "WITHDRAWAL");
    withdrawal.flags = FLAG_DEBIT_PLAIN;
    withdrawal.amount = -300;
    entries.push_back(withdrawal);
    EXPECT_EQ(read_bytes(small.dir / "HOUSE.CUR"), encode_current_file(AccountHeader{1, 3, 0, 0, 0, 0, 0, date(1, 6)}, entries));
    EXPECT_EQ(names_in(small.dir), (std::vector<std::string>{"BALANCE.DAT", "CATALOG.LST", "HOUSE.CUR"}));
}

std::string right_aligned(const std::string& s, size_t width) { return std::string(width - s.size(), ' ') + s; }

// The status line while entries are typed.
std::string entry_status(int left, int year, const std::string& reconciled) {
    return "LEFT = " + right_aligned(std::to_string(left), 4) + "       " + std::to_string(year) +
           "  F4MENU   F5EXIT      RECONCILED BALANCE = " + right_aligned(reconciled, 9);
}

EntryRecord entry(PackedDate date, uint16_t flags, const char* description, Amount amount) {
    EntryRecord e;
    e.date = date;
    e.flags = flags;
    e.amount = amount;
    set_entry_description(e, description);
    return e;
}

struct statvfs drive_figures(const fs::path& dir) {
    struct statvfs vfs{};
    EXPECT_EQ(statvfs(dir.c_str(), &vfs), 0);
    return vfs;
}

// Nine inodes: the root directory and HOUSE.CUR take two, so 7 more files can be
// created. A save of HOUSE, whose dates are all of 1986, creates at once at most the
// year file of 1986, the catalog and the current file, the commit record and the
// summary: 5, so LEFT is 2, though the bytes would take thousands of entries. A further
// entry of 1986 needs no file; one of 1987 brings that year's file into the save and
// LEFT is 1. With one entry of each year marked, F4 saves and both year files are there.
TEST(LedrikFullDisk, LeftCountsTheFilesASaveCreates) {
    SmallFileSystem small("size=1m,nr_inodes=9");
    if (!small.refused.empty()) GTEST_SKIP() << "a tmpfs cannot be mounted here: " << small.refused;
    std::vector<EntryRecord> deposits = {entry(date_of(1986, 1, 5), FLAG_CREDIT, "DEPOSIT", 1000),
                                         entry(date_of(1986, 1, 6), FLAG_CREDIT, "DEPOSIT", 1000)};
    write_bytes(small.dir / "HOUSE.CUR",
                encode_current_file(AccountHeader{1, 2, 0, 0, 0, 0, 0, date_of(1986, 1, 6)}, deposits));
    ASSERT_EQ(drive_figures(small.dir).f_favail, 7u);

    PtyOptions options;
    options.dir = small.dir.string();
    options.args = {"HOUSE"};
    PtyTerminal t(led_binary("ledrik"), options);
    ASSERT_TRUE(t.wait_for_row(25, entry_status(2, 1986, ".00")));
    t.type_text("\rw\r3\r");          // a withdrawal of 3.00 on 6 January 1986
    ASSERT_TRUE(t.wait_for_row(25, entry_status(2, 1986, ".00")));
    t.type_text("j 5 87\rw\r4\r");    // one of 4.00 on 5 January 1987
    ASSERT_TRUE(t.wait_for_row(25, entry_status(1, 1987, ".00")));

    // Both withdrawals marked cleared in browse mode, then back and F4.
    t.press(VTERM_KEY_UP);
    t.press(VTERM_KEY_TAB);
    t.type_text("x");
    t.press(VTERM_KEY_UP);
    t.type_text("x");
    t.press(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(t.wait_for_row(25, entry_status(1, 1987, "-7.00")));
    save_and_leave(t);
    if (HasFatalFailure()) return;

    EXPECT_EQ(names_in(small.dir),
              (std::vector<std::string>{"BALANCE.DAT", "CATALOG.LST", "HOUSE.986", "HOUSE.987", "HOUSE.CUR"}));
    EntryRecord w86 = entry(date_of(1986, 1, 6), FLAG_DEBIT_PLAIN | FLAG_CLEARED, "WITHDRAWAL", -300);
    EntryRecord w87 = entry(date_of(1987, 1, 5), FLAG_DEBIT_PLAIN | FLAG_CLEARED, "WITHDRAWAL", -400);
    EXPECT_EQ(read_bytes(small.dir / "HOUSE.986"), encode_year_file(ReconciledHeader{1, 1, 0, 0}, std::vector<EntryRecord>{w86}));
    EXPECT_EQ(read_bytes(small.dir / "HOUSE.987"), encode_year_file(ReconciledHeader{1, 1, 0, -300}, std::vector<EntryRecord>{w87}));
    EXPECT_EQ(read_bytes(small.dir / "HOUSE.CUR"),
              encode_current_file(AccountHeader{1, 2, 0, 0, -700, 1986, 1987, date_of(1986, 1, 6)}, deposits));
}

// A tmpfs of 512 KiB (128 units of 4096 bytes), of which another program's file takes
// 300 KiB, holds CHECK: 1000 entries of 2026 in its current file, and year files of
// 2024 (120 entries, 4089 bytes) and 2025 (150 entries, 5109 bytes). A save of it can
// write only the year files 2024 to 2026, so beside its entries it needs
//   19 (the current file's header) + 684 (the largest catalog) + 792 (the largest
//   summary) + 4089 + 5109 + 9 (the three year files) + 195 (the commit record of six
//   files, the summary's among them) + 7 x 4096 (a unit each file may waste, record
//   and summary included) = 39569 bytes,
// and LEFT counts what is free beyond that. The disk is not full, and F4 saves.
TEST(LedrikFullDisk, LeftHoldsBackOnlyTheRoomOfTheAccountsOwnSave) {
    SmallFileSystem small("size=512k");
    if (!small.refused.empty()) GTEST_SKIP() << "a tmpfs cannot be mounted here: " << small.refused;
    std::vector<EntryRecord> y24, y25, current;
    for (int i = 0; i < 120; ++i) y24.push_back(entry(date_of(2024, 1 + i / 10, 1 + i % 10), FLAG_CREDIT | FLAG_CLEARED, "OLD", 100));
    for (int i = 0; i < 150; ++i) y25.push_back(entry(date_of(2025, 1 + i / 13, 1 + i % 13), FLAG_CREDIT | FLAG_CLEARED, "OLD", 100));
    for (int i = 0; i < 1000; ++i) current.push_back(entry(date_of(2026, 1 + i / 84, 1 + i % 84 / 3), FLAG_CREDIT, "DEPOSIT", 100));
    write_bytes(small.dir / "CHECK.24", encode_year_file(ReconciledHeader{1, 0, 0, 0}, y24));
    write_bytes(small.dir / "CHECK.25", encode_year_file(ReconciledHeader{1, 0, 0, 12000}, y25));
    AccountHeader header{1, 1000, 0, 0, 27000, 2024, 2025, current.back().date};
    write_bytes(small.dir / "CHECK.CUR", encode_current_file(header, current));
    write_bytes(small.dir / "OTHER", std::vector<uint8_t>(300 * 1024, 'O'));
    struct statvfs vfs = drive_figures(small.dir);
    ASSERT_EQ(vfs.f_frsize, 4096u);
    const uint64_t held_back = 39569;
    const int left = static_cast<int>(((vfs.f_bavail - 2) * 4096 - held_back) / ENTRY_RECORD_SIZE) - 1001;
    ASSERT_LT(left, 8999) << "the disk, not the memory, is what LEFT shows";

    PtyOptions options;
    options.dir = small.dir.string();
    options.args = {"CHECK"};
    PtyTerminal t(led_binary("ledrik"), options);
    ASSERT_TRUE(t.wait_for_row(25, entry_status(left, 2026, "270.00")));
    t.type_text("\rw\r3\r");   // a withdrawal of 3.00 on the last date
    ASSERT_TRUE(t.wait_for_row(25, entry_status(left - 1, 2026, "270.00")));
    save_and_leave(t);
    if (HasFatalFailure()) return;

    current.push_back(entry(current.back().date, FLAG_DEBIT_PLAIN, "WITHDRAWAL", -300));
    header.entry_count = 1001;
    EXPECT_EQ(read_bytes(small.dir / "CHECK.CUR"), encode_current_file(header, current));
    EXPECT_EQ(read_bytes(small.dir / "CHECK.24"), encode_year_file(ReconciledHeader{1, 0, 0, 0}, y24));
    EXPECT_EQ(names_in(small.dir),
              (std::vector<std::string>{"BALANCE.DAT", "CATALOG.LST", "CHECK.24", "CHECK.25", "CHECK.CUR", "OTHER"}));
}

}  // namespace
