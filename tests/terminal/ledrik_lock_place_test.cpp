// The real ledrik with no private place for the commit lock: run in a mount namespace
// of its own whose /tmp is an empty read-only tmpfs, with no runtime directory, it says
// so on row 25 at the first save and waits for a key with nothing written, then saves;
// the next save of the same run says nothing and saves.
#include "drive_files.h"
#include "pty_terminal.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr char REGISTER_OPEN[] = "RECONCILED BALANCE =";
const std::string LEDRIK_CHOOSER = "The following LEDRIK files are on default disk C";
constexpr char UNSHARE[] = "/usr/bin/unshare";
// Outside /tmp, which the namespace hides.
const fs::path DRIVE_BASE = "/var/tmp";

VTermKey function_key(int n) { return static_cast<VTermKey>(VTERM_KEY_FUNCTION(n)); }

// Whether this process may have a mount namespace with a read-only /tmp of its own,
// tried in a child so that nothing of this process changes.
bool read_only_tmp_permitted() {
    if (::access(UNSHARE, X_OK) != 0) return false;
    pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                        ::mount("tmpfs", "/tmp", "tmpfs", MS_RDONLY, nullptr) == 0
                    ? 0
                    : 1);
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// ledrik on the drive with an empty read-only /tmp of its own and no runtime directory.
PtyOptions ledrik_with_read_only_tmp(const TestDrive& drive) {
    PtyOptions options;
    options.dir = drive.dir.string();
    options.args = {"--mount", "--propagation", "private", "/bin/sh", "-c",
                    "mount -t tmpfs -o ro tmpfs /tmp && exec \"$0\" \"$@\"", led_binary("ledrik"), "HOUSE"};
    options.env = {{"XDG_RUNTIME_DIR", std::nullopt}};
    return options;
}

TEST(LedrikWithoutALockPlace, SaysSoOnceAndSaves) {
    if (!read_only_tmp_permitted()) GTEST_SKIP() << "no mount namespace with a read-only /tmp here";
    if (led_binary("ledrik").rfind("/tmp/", 0) == 0) GTEST_SKIP() << "the build lies in /tmp, which the test hides";
    const std::string told = "NO PRIVATE LOCK PLACE, SAVING ANYWAY - /tmp/ledrik-" + std::to_string(::geteuid()) +
                             ": Read-only file system";
    TestDrive drive(DRIVE_BASE);
    drive.put("HOUSE.CUR", current_file_of({deposit_entry(100)}));
    PtyTerminal ledrik(UNSHARE, ledrik_with_read_only_tmp(drive));
    ASSERT_TRUE(ledrik.wait_for_text(REGISTER_OPEN));
    ledrik.type_text("\rd\r5\r");
    ASSERT_TRUE(ledrik.wait_for_text(deposit_register_row(5, 6)));
    const auto before = drive.files();

    ledrik.press(function_key(4));
    ASSERT_TRUE(ledrik.wait_for_row(25, told));
    EXPECT_EQ(drive.files(), before) << "written before the key";
    ledrik.type_text(" ");
    ASSERT_TRUE(ledrik.wait_for_text(LEDRIK_CHOOSER));
    EXPECT_EQ(drive.bytes("HOUSE.CUR"), current_file_of({deposit_entry(100), deposit_entry(500)}));
    EXPECT_TRUE(drive.files().count("BALANCE.DAT")) << "the summary goes without the lock too";

    // Said once a run: the next save goes straight back to the chooser.
    ledrik.type_text("HOUSE\r");
    ASSERT_TRUE(ledrik.wait_for_text(REGISTER_OPEN));
    ledrik.type_text("\rd\r7\r");
    ASSERT_TRUE(ledrik.wait_for_text(deposit_register_row(7, 13)));
    ledrik.press(function_key(4));
    ASSERT_TRUE(ledrik.wait_for_text(LEDRIK_CHOOSER));
    EXPECT_EQ(drive.bytes("HOUSE.CUR"),
              current_file_of({deposit_entry(100), deposit_entry(500), deposit_entry(700)}));
    ledrik.press(function_key(5));
    std::optional<int> status = ledrik.wait_for_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(describe_status(*status), "exited with 0");
}

}  // namespace
