// The drive lock on the drive directory's descriptor and the commit lock on a file in
// /tmp. The lock file is the user's own: a name or file another user planted there is
// never used, so no one else can hold a save up or have it write anywhere. The last
// holder removes the file; whoever waited on it meanwhile finds it gone and takes the
// lock again on the file now at the name.
#include "drive_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace fs = std::filesystem;

namespace {

// One place every session of the user finds alike, whatever its environment, and that
// the system empties at boot; the user id in the name keeps users apart.
constexpr char LOCK_FILE_DIR[] = "/tmp";
constexpr std::chrono::milliseconds RETRY_STEP{10};
// Lock files removed under a waiter again and again: given up rather than tried for ever.
constexpr int LOCK_FILE_TRIES = 100;

// Created when missing (only the user can use it), never through a link, never a fifo
// that would block the open, never another user's file.
int open_lock_file(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the name still stands for the file the descriptor holds.
bool names_held_file(int fd, const std::string& path) {
    struct stat held, named;
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

void release(HeldLock& lock) {
    if (lock.fd < 0) return;
    // Only a holder alone may remove the file: the exclusive try fails while anyone
    // else holds it.
    if (!lock.lock_file.empty() && ::flock(lock.fd, LOCK_EX | LOCK_NB) == 0 && names_held_file(lock.fd, lock.lock_file))
        ::unlink(lock.lock_file.c_str());
    ::close(lock.fd);
    lock.fd = -1;
}

// Waits for the lock on fd. While `tell` is set, short tries (flock has no time limit)
// until `tell_at`; then `tell` runs once and is cleared, and the wait goes on.
bool wait_for_lock(int fd, int operation, std::function<void()>& tell, std::chrono::steady_clock::time_point tell_at) {
    if (tell) {
        for (;;) {
            if (::flock(fd, operation | LOCK_NB) == 0) return true;
            if (errno != EWOULDBLOCK) return false;
            if (std::chrono::steady_clock::now() >= tell_at) break;
            std::this_thread::sleep_for(RETRY_STEP);
        }
        std::exchange(tell, {})();
    }
    while (::flock(fd, operation) != 0)
        if (errno != EINTR) return false;
    return true;
}

}  // namespace

HeldLock& HeldLock::operator=(HeldLock&& other) noexcept {
    if (this != &other) {
        release(*this);
        fd = std::exchange(other.fd, -1);
        lock_file = std::move(other.lock_file);
    }
    return *this;
}

HeldLock::~HeldLock() { release(*this); }

DriveLock try_lock_drive(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return {DriveLockStatus::held, HeldLock(fd)};
    bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return {busy ? DriveLockStatus::in_use : DriveLockStatus::unavailable, {}};
}

std::optional<fs::path> commit_lock_path(const fs::path& dir) {
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    std::string name = "ledrik-" + std::to_string(::geteuid()) + "-" + std::to_string(st.st_dev) + "-" +
                       std::to_string(st.st_ino) + ".lock";
    return fs::path(LOCK_FILE_DIR) / name;
}

HeldLock lock_commits(const fs::path& dir, LockMode mode, const std::function<void()>& on_long_wait) {
    std::optional<fs::path> path = commit_lock_path(dir);
    if (!path) return {};
    int operation = mode == LockMode::shared ? LOCK_SH : LOCK_EX;
    std::function<void()> tell = on_long_wait;
    auto tell_at = std::chrono::steady_clock::now() + LONG_LOCK_WAIT;
    for (int tries = 0; tries < LOCK_FILE_TRIES; ++tries) {
        HeldLock lock(open_lock_file(*path));
        if (!lock.held() || !wait_for_lock(lock.fd, operation, tell, tell_at)) return {};
        if (names_held_file(lock.fd, path->string())) {
            lock.lock_file = path->string();
            return lock;
        }
    }
    return {};
}
