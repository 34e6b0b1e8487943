// Exports in a loop beside saves whose renames the kernel is made to hold up, by readers
// that cannot share the saving ledrik's commit lock: a ledrep of another user on one
// group-writable drive, and a ledrep of the same user while something is planted at the
// lock's old name in /tmp. Every export must list the account exactly as before or as
// after the save it met: the reader checks its own reading, whatever lock it had.
#include "detached.h"
#include "deposit_rounds.h"
#include "drive_files.h"
#include "pty_terminal.h"
#include "scratch_user.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>

namespace {

namespace fs = std::filesystem;

constexpr char LEDRIK_CHOOSER[] = "The following LEDRIK files are on default disk C";
constexpr int ROUNDS = 12;
// Each rename of the saving ledrik returns this late (microseconds).
constexpr char RENAME_DELAY_US[] = "25000";

VTermKey function_key(int n) { return static_cast<VTermKey>(VTERM_KEY_FUNCTION(n)); }

bool strace_can_trace() { return std::system("strace -o /dev/null true >/dev/null 2>&1") == 0; }

enum class Reader { other_user, planted_old_lock_name };

struct MixCount {
    int exports = 0, mixes = 0, failures = 0;
};

// Rounds of: mark the last deposit cleared, type one more, F4; from each F4 until the
// chooser is back, exports one after another, each compared with the export before and
// after that save.
MixCount exports_beside_saves(const TestDrive& drive, const std::string& ledrep, const std::optional<RunAs>& reader) {
    MixCount count;
    auto exported = [&] {
        return run_detached(ledrep, {"--export=csv", "HOUSE"}, drive.dir, {"PATH=/usr/bin:/bin"}, reader);
    };
    PtyOptions options;
    options.dir = drive.dir.string();
    options.args = {"-f", "-qq", "-o", "/dev/null", "-e", "trace=rename,renameat,renameat2",
                    "-e", std::string("inject=rename,renameat,renameat2:delay_exit=") + RENAME_DELAY_US, led_binary("ledrik")};
    PtyTerminal ledrik("/usr/bin/strace", options);
    EXPECT_TRUE(ledrik.wait_for_text(LEDRIK_CHOOSER));
    Ran settled = exported();
    EXPECT_EQ(settled.status, 0) << settled.err;
    for (int round = 1; round <= ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_TRUE(clear_last_and_deposit_next(ledrik, round));
        ledrik.press(function_key(4));
        std::vector<Ran> met;
        auto saved = [](const PtyTerminal& t) { return t.screen_contains(LEDRIK_CHOOSER); };
        do met.push_back(exported());
        while (!ledrik.wait_for_screen(saved, 0ms) && !ledrik.exited());
        EXPECT_TRUE(ledrik.wait_for_text(LEDRIK_CHOOSER));
        Ran now = exported();
        EXPECT_EQ(now.status, 0) << now.err;
        EXPECT_NE(now.out, settled.out);
        for (const Ran& r : met) {
            ++count.exports;
            if (r.status != 0) {
                ++count.failures;
                ADD_FAILURE() << "an export failed: " << r.err;
            } else if (r.out != settled.out && r.out != now.out) {
                ++count.mixes;
            }
        }
        settled = now;
    }
    ledrik.press(function_key(5));
    EXPECT_TRUE(ledrik.wait_for_exit());
    return count;
}

class ExportsBesideSlowedSaves : public ::testing::TestWithParam<Reader> {};

TEST_P(ExportsBesideSlowedSaves, NeverListAMix) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root: another user, a name in /tmp";
    if (!strace_can_trace()) GTEST_SKIP() << "strace may not trace here";
    TestDrive drive;
    drive.put("HOUSE.CUR", current_file_of({deposit_entry(100)}));
    std::optional<ScratchUser> user;
    std::optional<RunAs> reader;
    fs::path planted;
    // The build may lie under a directory only its owner may enter: the other user
    // runs a copy of ledrep from a directory everyone may.
    TempDir bin;
    std::string ledrep = led_binary("ledrep");
    if (GetParam() == Reader::other_user) {
        ASSERT_EQ(chmod(bin.dir.c_str(), 0755), 0);
        fs::copy_file(ledrep, bin.dir / "ledrep");
        ledrep = (bin.dir / "ledrep").string();
        user.emplace();
        ASSERT_TRUE(user->made()) << user->refused;
        reader = RunAs{user->uid, user->gid};
        // One drive for both users: the group's, writable by it.
        ASSERT_EQ(chown(drive.dir.c_str(), 0, user->gid), 0);
        ASSERT_EQ(chmod(drive.dir.c_str(), 02775), 0);
    } else {
        struct stat st;
        ASSERT_EQ(stat(drive.dir.c_str(), &st), 0);
        planted = fs::path("/tmp") / ("ledrik-" + std::to_string(geteuid()) + "-" + std::to_string(st.st_dev) + "-" +
                                      std::to_string(st.st_ino) + ".lock");
        fs::remove_all(planted);   // a lock file an older ledrik left at the name
        fs::create_directory(planted);
    }
    MixCount count = exports_beside_saves(drive, ledrep, reader);
    if (!planted.empty()) fs::remove(planted);
    std::cout << count.exports << " exports during " << ROUNDS << " saves: " << count.mixes << " mixes, "
              << count.failures << " failures\n";
    // A reader that shares the saver's lock waits for each save: one export meets it.
    EXPECT_GE(count.exports, ROUNDS) << "exports met the saves";
    EXPECT_EQ(count.mixes, 0);
}

INSTANTIATE_TEST_SUITE_P(Readers, ExportsBesideSlowedSaves,
                         ::testing::Values(Reader::other_user, Reader::planted_old_lock_name),
                         [](const auto& info) { return info.param == Reader::other_user ? "AnotherUser" : "PlantedOldLockName"; });

}  // namespace
