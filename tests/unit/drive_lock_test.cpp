// The drive lock and the commit lock between descriptors of one test process (flock
// locks of two opens exclude each other as those of two programs do): exclusion, the
// wait that is told once it goes on long, no file in the drive and none left in the lock
// place, and a save locked against readers whatever was planted at the old name in /tmp.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "child_process.h"
#include "files/drive_lock.h"
#include "scratch_user.h"
#include "temp_drive.h"

namespace fs = std::filesystem;

namespace {

class DriveLockTest : public ::testing::Test {
protected:
    TempDir dir;
    fs::path drive = dir.dir;
    std::optional<std::string> runtime_dir;
    // The lock place is /tmp/ledrik-UID here, whatever the session's runtime directory.
    // The lock name is the directory's device and inode: a directory removed earlier,
    // by this run or a test beside it, may have had this one's inode and left its lock
    // file behind. Each test starts and ends with the name free.
    void SetUp() override {
        if (const char* value = std::getenv("XDG_RUNTIME_DIR")) runtime_dir = value;
        ::unsetenv("XDG_RUNTIME_DIR");
        remove_lock_file();
    }
    void TearDown() override {
        remove_lock_file();
        if (runtime_dir) ::setenv("XDG_RUNTIME_DIR", runtime_dir->c_str(), 1);
    }
    void remove_lock_file() const {
        std::error_code ec;
        if (std::optional<fs::path> p = commit_lock_path(drive)) fs::remove_all(*p, ec);
    }
    bool drive_is_empty() const { return fs::is_empty(drive); }
    fs::path lock_file() const { return *commit_lock_path(drive); }
};

ino_t inode_of(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 ? st.st_ino : 0;
}

ino_t inode_of(const fs::path& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(DriveLockTest, ADriveIsHeldByOneAtATimeAndFreeOnceLetGo) {
    fs::create_directory(drive / "B");
    {
        DriveLock first = try_lock_drive(drive);
        ASSERT_EQ(first.status, DriveLockStatus::held);
        DriveLock second = try_lock_drive(drive);
        EXPECT_EQ(second.status, DriveLockStatus::in_use);
        EXPECT_FALSE(second.lock.held());
        EXPECT_EQ(try_lock_drive(drive / "B").status, DriveLockStatus::held) << "drive B is a drive of its own";
        // The same directory by another path is the same drive.
        EXPECT_EQ(try_lock_drive(drive / "B" / "..").status, DriveLockStatus::in_use);
    }
    EXPECT_EQ(try_lock_drive(drive).status, DriveLockStatus::held);
    EXPECT_EQ(try_lock_drive(drive / "MISSING").status, DriveLockStatus::unavailable);
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(drive)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"B"}) << "no lock file joins the drive";
}

TEST_F(DriveLockTest, TheCommitLockFileIsOutsideTheDriveAndGoesWithItsLastHolder) {
    struct stat st;
    ASSERT_EQ(::stat(drive.c_str(), &st), 0);
    EXPECT_EQ(lock_file(), fs::path("/tmp/ledrik-" + std::to_string(::geteuid())) /
                               (std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino) + ".lock"));
    {
        HeldLock a = lock_commits(drive, LockMode::shared).lock;
        HeldLock b = lock_commits(drive, LockMode::shared).lock;
        ASSERT_TRUE(a.held());
        ASSERT_TRUE(b.held()) << "readers share the lock";
        EXPECT_TRUE(drive_is_empty());
        a = HeldLock{};
        EXPECT_TRUE(fs::exists(lock_file())) << "still held by the second reader";
        EXPECT_EQ(inode_of(b.fd), inode_of(lock_file()));
    }
    EXPECT_FALSE(fs::exists(lock_file()));
    {
        CommitLock c = lock_commits(drive, LockMode::exclusive);
        EXPECT_EQ(c.status, CommitLockStatus::held);
        EXPECT_EQ(c.reason, "");
    }
    EXPECT_FALSE(fs::exists(lock_file()));
    EXPECT_TRUE(drive_is_empty());
}

// A reader holds the lock; a save waits, is told once its long wait is over and not
// before, and gets the lock (on a fresh file at the name, since the reader removed the
// old one) once it is free. The long wait is made short: the events and their order
// are what is tested, and the programs' second only makes the suite slow.
TEST_F(DriveLockTest, AWaitIsToldAfterTheLongWaitAndEndsWhenTheLockIsFree) {
    constexpr std::chrono::milliseconds long_wait{50};
    // Far beyond the long wait: only a waiter that is never told meets it.
    constexpr std::chrono::seconds never_told{10};
    HeldLock reader = lock_commits(drive, LockMode::shared).lock;
    ASSERT_TRUE(reader.held());
    std::promise<void> told;
    std::future<void> was_told = told.get_future();
    std::atomic<bool> got{false};
    HeldLock saver;
    auto start = std::chrono::steady_clock::now();
    std::thread waiter([&] {
        saver = lock_commits(drive, LockMode::exclusive, [&] { told.set_value(); }, long_wait).lock;
        got = true;
    });
    EXPECT_EQ(was_told.wait_for(never_told), std::future_status::ready) << "the waiter was never told";
    EXPECT_GE(std::chrono::steady_clock::now() - start, long_wait) << "told before the long wait was over";
    EXPECT_FALSE(got) << "the save must wait for the reader";
    reader = HeldLock{};
    waiter.join();
    ASSERT_TRUE(saver.held()) << "the wait gave up once it was told";
    EXPECT_EQ(inode_of(saver.fd), inode_of(lock_file())) << "the lock held is the one at the name";
}

// What another user may have planted at the name the commit lock once had in /tmp
// (/tmp/ledrik-UID-DEVICE-INODE.lock): a save takes the lock all the same, in another
// process than the test's, and holds it against a reader; what was planted stays as it
// was and nothing is created through it.
struct PlantedCase {
    const char* name;
    void (*plant)(const fs::path& at, const fs::path& elsewhere, uid_t other_user);
    bool needs_other_user = false;
};

void PrintTo(const PlantedCase& c, std::ostream* os) { *os << c.name; }

fs::path old_lock_name(const fs::path& drive) {
    struct stat st;
    EXPECT_EQ(::stat(drive.c_str(), &st), 0);
    return "/tmp/ledrik-" + std::to_string(::geteuid()) + "-" + std::to_string(st.st_dev) + "-" +
           std::to_string(st.st_ino) + ".lock";
}

// Whether a reader of another process is kept out: its shared try meets an exclusive
// holder (and not some failure to open the file).
bool shared_try_is_refused(const std::string& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    bool refused = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return refused;
}

class PlantedAtTheOldName : public DriveLockTest, public ::testing::WithParamInterface<PlantedCase> {};

TEST_P(PlantedAtTheOldName, TheSaveHoldsTheLockAllTheSame) {
    const PlantedCase& c = GetParam();
    std::optional<ScratchUser> other;
    if (c.needs_other_user) {
        other.emplace();
        if (!other->made()) GTEST_SKIP() << other->refused;
    }
    const fs::path old_name = old_lock_name(drive);
    const fs::path elsewhere = drive.string() + "_target";
    // A drive directory's inode is soon reused, so a lock file an older ledrik left
    // (or another test's plant) may stand at the name already.
    std::error_code stale;
    fs::remove_all(old_name, stale);
    c.plant(old_name, elsewhere, other ? other->uid : 0);
    struct PlantRemoval {
        fs::path at;
        ~PlantRemoval() {
            std::error_code ec;
            fs::remove_all(at, ec);
        }
    } removal{old_name};
    struct stat before;
    ASSERT_EQ(::lstat(old_name.c_str(), &before), 0);

    {
        CommitLock saving;
        StayingChild saver([&] {
            saving = lock_commits(drive, LockMode::exclusive);
            return saving.lock.lock_file;
        }, [&] { saving = CommitLock{}; });
        ASSERT_FALSE(saver.report().empty()) << "the save holds no lock";
        EXPECT_NE(saver.report(), old_name.string());
        EXPECT_TRUE(shared_try_is_refused(saver.report())) << "a reader got in beside the save";
    }
    struct stat after;
    ASSERT_EQ(::lstat(old_name.c_str(), &after), 0) << "what was planted stays";
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_FALSE(fs::exists(elsewhere)) << "nothing created through a link";
    EXPECT_TRUE(drive_is_empty());
}

INSTANTIATE_TEST_SUITE_P(
    Things, PlantedAtTheOldName,
    ::testing::Values(
        PlantedCase{"DanglingLink", [](const fs::path& at, const fs::path& elsewhere, uid_t) { fs::create_symlink(elsewhere, at); }},
        PlantedCase{"Fifo", [](const fs::path& at, const fs::path&, uid_t) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
        PlantedCase{"Directory", [](const fs::path& at, const fs::path&, uid_t) { fs::create_directory(at); }},
        PlantedCase{"AnotherUsersFile",
                    [](const fs::path& at, const fs::path&, uid_t other) {
                        std::ofstream(at).put('x');
                        ASSERT_EQ(::chown(at.c_str(), other, other), 0);
                    },
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
