// ledrik on a real small file system (a tmpfs of 1 MiB, mounted for the test; skipped
// where mounting is refused) that another program fills during the session: F4 tells
// that the disk is full, the register comes back exactly as it was, the files are
// untouched, and F4 once there is room saves.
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

// A tmpfs mounted on a fresh directory for the test's lifetime.
struct SmallFileSystem {
    fs::path dir;
    std::string refused;   // why it could not be mounted; empty when mounted
    SmallFileSystem() {
        std::string pattern = (fs::temp_directory_path() / "ledrik-full-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            refused = std::strerror(errno);
            return;
        }
        dir = pattern;
        if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=1m") != 0) refused = std::strerror(errno);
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

}  // namespace
