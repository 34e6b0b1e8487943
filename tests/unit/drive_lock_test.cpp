// The drive lock and the commit lock between descriptors of one test process (flock
// locks of two opens exclude each other as those of two programs do): exclusion, the
// wait that is told after a second, no file in the drive and none left in /tmp, and
// nothing planted at the lock file's name ever used.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "files/drive_lock.h"
#include "temp_drive.h"

namespace fs = std::filesystem;

namespace {

class DriveLockTest : public ::testing::Test {
protected:
    TempDir dir;
    fs::path drive = dir.dir;
    // The lock name is the directory's device and inode: a directory removed earlier,
    // by this run or a test beside it, may have had this one's inode and left its lock
    // file behind. Each test starts and ends with the name free.
    void SetUp() override { remove_lock_file(); }
    void TearDown() override { remove_lock_file(); }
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
    EXPECT_EQ(lock_file().parent_path(), "/tmp");
    EXPECT_EQ(lock_file().filename().string().rfind("ledrik-" + std::to_string(::geteuid()) + "-", 0), 0u);
    {
        HeldLock a = lock_commits(drive, LockMode::shared);
        HeldLock b = lock_commits(drive, LockMode::shared);
        ASSERT_TRUE(a.held());
        ASSERT_TRUE(b.held()) << "readers share the lock";
        EXPECT_TRUE(drive_is_empty());
        a = HeldLock{};
        EXPECT_TRUE(fs::exists(lock_file())) << "still held by the second reader";
        EXPECT_EQ(inode_of(b.fd), inode_of(lock_file()));
    }
    EXPECT_FALSE(fs::exists(lock_file()));
    { HeldLock c = lock_commits(drive, LockMode::exclusive); }
    EXPECT_FALSE(fs::exists(lock_file()));
    EXPECT_TRUE(drive_is_empty());
}

// A reader holds the lock; a save waits, is told after LONG_LOCK_WAIT, and gets the lock
// (on a fresh file at the name, since the reader removed the old one) once it is free.
TEST_F(DriveLockTest, AWaitIsToldAfterASecondAndEndsWhenTheLockIsFree) {
    HeldLock reader = lock_commits(drive, LockMode::shared);
    ASSERT_TRUE(reader.held());
    std::promise<void> told;
    std::atomic<bool> got{false};
    HeldLock saver;
    auto start = std::chrono::steady_clock::now();
    std::thread waiter([&] {
        saver = lock_commits(drive, LockMode::exclusive, [&] { told.set_value(); });
        got = true;
    });
    told.get_future().wait();
    EXPECT_GE(std::chrono::steady_clock::now() - start, LONG_LOCK_WAIT);
    EXPECT_FALSE(got) << "the save must wait for the reader";
    reader = HeldLock{};
    waiter.join();
    ASSERT_TRUE(saver.held());
    EXPECT_EQ(inode_of(saver.fd), inode_of(lock_file())) << "the lock held is the one at the name";
}

// What may stand at the lock file's name before a program comes: none of it is used,
// nothing is created through it, and the caller goes on without the lock.
struct PlantedCase {
    const char* name;
    void (*plant)(const fs::path& at, const fs::path& elsewhere);
};

void PrintTo(const PlantedCase& c, std::ostream* os) { *os << c.name; }

class PlantedLockFile : public DriveLockTest, public ::testing::WithParamInterface<PlantedCase> {};

TEST_P(PlantedLockFile, IsNeverUsed) {
    fs::path elsewhere = drive.string() + "_target";
    GetParam().plant(lock_file(), elsewhere);
    if (::testing::Test::IsSkipped()) return;
    struct stat before;
    ASSERT_EQ(::lstat(lock_file().c_str(), &before), 0);
    EXPECT_FALSE(lock_commits(drive, LockMode::exclusive).held());
    EXPECT_FALSE(lock_commits(drive, LockMode::shared, [] {}).held());
    struct stat after;
    ASSERT_EQ(::lstat(lock_file().c_str(), &after), 0) << "what was planted stays";
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_FALSE(fs::exists(elsewhere)) << "nothing created through a link";
    EXPECT_TRUE(drive_is_empty());
    std::error_code ec;
    fs::remove_all(lock_file(), ec);
}

INSTANTIATE_TEST_SUITE_P(
    Things, PlantedLockFile,
    ::testing::Values(
        PlantedCase{"DanglingLink", [](const fs::path& at, const fs::path& elsewhere) { fs::create_symlink(elsewhere, at); }},
        PlantedCase{"Fifo", [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
        PlantedCase{"Directory", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }},
        PlantedCase{"AnotherUsersFile",
                    [](const fs::path& at, const fs::path&) {
                        if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file away";
                        std::ofstream(at).put('x');
                        ASSERT_EQ(::chown(at.c_str(), 1, 1), 0);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
