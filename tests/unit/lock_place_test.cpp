// The place of the commit locks, tried in a child process with a /tmp of its own (a
// fresh tmpfs in a mount namespace of its own), so that what a case plants at
// /tmp/ledrik-UID meets no other program: what is refused and why, what is made, and
// where the lock goes for each $XDG_RUNTIME_DIR.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "child_process.h"
#include "files/drive_lock.h"
#include "scratch_user.h"

namespace fs = std::filesystem;

namespace {

constexpr char SKIP_MARK[] = "skip: ";
const fs::path DRIVE = "/tmp/drive";
const fs::path MINE = "/tmp/mine";   // a private directory of the user's own
const fs::path RUN = "/tmp/run";     // what $XDG_RUNTIME_DIR names

std::string lock_dir() { return "/tmp/ledrik-" + std::to_string(::geteuid()); }

// Runs `body` in a child whose /tmp is an empty tmpfs seen by it alone; SKIP_MARK and
// the reason when the child cannot have one.
std::string in_private_tmp(const std::function<std::string()>& body) {
    return run_in_child([&]() -> std::string {
        if (::unshare(CLONE_NEWNS) != 0) return SKIP_MARK + std::string("unshare: ") + std::strerror(errno);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") != 0)
            return SKIP_MARK + std::string("mount: ") + std::strerror(errno);
        return body();
    });
}

// A directory of exactly this mode, whatever the umask.
void make_dir(const fs::path& dir, mode_t mode) {
    ::mkdir(dir.c_str(), mode);
    ::chmod(dir.c_str(), mode);
}

// What lock_commits came to: where the lock is held, or what it refused and why; and
// anything a link led it to make in the user's directory.
std::string outcome(const CommitLock& lock) {
    std::string text = lock.status == CommitLockStatus::held
                           ? "held in " + fs::path(lock.lock.lock_file).parent_path().string()
                           : "refused " + lock.place.string() + ": " + lock.reason;
    std::error_code ec;
    if (fs::exists(MINE, ec) && !fs::is_empty(MINE, ec)) text += " + made in " + MINE.string();
    return text;
}

// The expected text with {tmp} for the user's lock directory and {other} for the
// other user's id.
std::string expected(std::string text, uid_t other) {
    for (auto [mark, value] : {std::pair<std::string, std::string>{"{tmp}", lock_dir()},
                               std::pair<std::string, std::string>{"{other}", std::to_string(other)}})
        for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), value);
    return text;
}

struct PlaceCase {
    const char* name;
    void (*plant)(uid_t other_user);   // runs in the child, in its /tmp, before the lock is taken
    const char* outcome;
    bool needs_other_user = false;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

// The child starts without a runtime directory (a case sets one), and the test's own
// is given back.
class WithoutRuntimeDir : public ::testing::Test {
protected:
    std::optional<std::string> runtime_dir;
    void SetUp() override {
        if (const char* value = std::getenv("XDG_RUNTIME_DIR")) runtime_dir = value;
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    void TearDown() override {
        if (runtime_dir) ::setenv("XDG_RUNTIME_DIR", runtime_dir->c_str(), 1);
    }
};

class TheLockPlace : public WithoutRuntimeDir, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(TheLockPlace, IsPrivateOrRefusedWithTheReason) {
    const PlaceCase& c = GetParam();
    std::optional<ScratchUser> other;
    if (c.needs_other_user) {
        other.emplace();
        if (!other->made()) GTEST_SKIP() << other->refused;
    }
    uid_t other_uid = other ? other->uid : 0;
    std::string got = in_private_tmp([&] {
        ::mkdir(DRIVE.c_str(), 0700);
        c.plant(other_uid);
        return outcome(lock_commits(DRIVE, LockMode::exclusive));
    });
    if (got.rfind(SKIP_MARK, 0) == 0) GTEST_SKIP() << got;
    EXPECT_EQ(got, expected(c.outcome, other_uid));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TheLockPlace,
    ::testing::Values(
        PlaceCase{"Missing", [](uid_t) {}, "held in {tmp}"},
        PlaceCase{"GroupMayEnter", [](uid_t) { make_dir(lock_dir(), 0750); }, "refused {tmp}: not private (mode 0750)"},
        PlaceCase{"AnotherUsersDirectory",
                  [](uid_t other) {
                      make_dir(lock_dir(), 0700);
                      ::chown(lock_dir().c_str(), other, other);
                  },
                  "refused {tmp}: owned by user {other}", true},
        PlaceCase{"LinkToAPrivateDirectory",
                  [](uid_t) {
                      make_dir(MINE, 0700);
                      fs::create_symlink(MINE, lock_dir());
                  },
                  "refused {tmp}: a symbolic link"},
        PlaceCase{"File", [](uid_t) { std::ofstream(lock_dir()).put('x'); }, "refused {tmp}: not a directory"},
        PlaceCase{"ReadOnlyTmp", [](uid_t) { ::mount(nullptr, "/tmp", nullptr, MS_REMOUNT | MS_RDONLY, nullptr); },
                  "refused {tmp}: Read-only file system"},
        PlaceCase{"PrivateRuntimeDir",
                  [](uid_t) {
                      make_dir(RUN, 0700);
                      ::setenv("XDG_RUNTIME_DIR", RUN.c_str(), 1);
                  },
                  "held in /tmp/run"},
        PlaceCase{"RuntimeDirOthersMayEnter",
                  [](uid_t) {
                      make_dir(RUN, 0755);
                      ::setenv("XDG_RUNTIME_DIR", RUN.c_str(), 1);
                  },
                  "held in {tmp}"},
        PlaceCase{"AnotherUsersRuntimeDir",
                  [](uid_t other) {
                      make_dir(RUN, 0700);
                      ::chown(RUN.c_str(), other, other);
                      ::setenv("XDG_RUNTIME_DIR", RUN.c_str(), 1);
                  },
                  "held in {tmp}", true},
        PlaceCase{"RelativeRuntimeDir",
                  [](uid_t) {
                      make_dir(RUN, 0700);
                      ::chdir("/tmp");
                      ::setenv("XDG_RUNTIME_DIR", "run", 1);
                  },
                  "held in {tmp}"},
        PlaceCase{"RuntimeDirALink",
                  [](uid_t) {
                      make_dir(MINE, 0700);
                      fs::create_symlink(MINE, RUN);
                      ::setenv("XDG_RUNTIME_DIR", RUN.c_str(), 1);
                  },
                  "held in {tmp}"}),
    [](const auto& info) { return std::string(info.param.name); });

// Made where missing, private whatever the umask, and used by the next lock alike.
TEST_F(WithoutRuntimeDir, AMissingLockPlaceIsMadeOfTheUsersOwnWithMode0700) {
    std::string got = in_private_tmp([] {
        ::umask(0);
        ::mkdir(DRIVE.c_str(), 0700);
        CommitLock first = lock_commits(DRIVE, LockMode::exclusive);
        struct stat st;
        if (::lstat(lock_dir().c_str(), &st) != 0) return std::string("no ") + lock_dir();
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        std::string text = outcome(first) + ", mode " + mode + ", user " + std::to_string(st.st_uid);
        first = CommitLock{};
        return text + ", then " + outcome(lock_commits(DRIVE, LockMode::shared));
    });
    if (got.rfind(SKIP_MARK, 0) == 0) GTEST_SKIP() << got;
    EXPECT_EQ(got, expected("held in {tmp}, mode 0700, user " + std::to_string(::geteuid()) + ", then held in {tmp}", 0));
}

}  // namespace
