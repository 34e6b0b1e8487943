// The drive lock on the drive directory's descriptor and the commit lock on a file in a
// directory only the user can enter, so no one else can plant a name there, hold a save
// up or have it write anywhere. The last holder removes the file; whoever waited on it
// meanwhile finds it gone and takes the lock again on the file now at the name.
#include "drive_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr char RUNTIME_DIR_VARIABLE[] = "XDG_RUNTIME_DIR";
// The fallback, in a place every session of the user finds alike and that the system
// empties at boot; the user id in the name keeps users apart.
constexpr char SHARED_TMP_DIR[] = "/tmp";
constexpr char LOCK_DIR_PREFIX[] = "ledrik-";
constexpr mode_t PRIVATE_DIR_MODE = 0700;
constexpr mode_t GROUP_AND_OTHER_BITS = 077;
constexpr std::chrono::milliseconds RETRY_STEP{10};
// Lock files removed under a waiter again and again: given up rather than tried for ever.
constexpr int LOCK_FILE_TRIES = 100;

std::string system_reason(int error) { return std::error_code(error, std::generic_category()).message(); }

std::string octal_mode(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Why the directory cannot hold the user's locks (empty when it can): it must be a
// directory itself, not a link to one, the user's own, and closed to everyone else.
std::string private_dir_refusal(const fs::path& dir) {
    struct stat st;
    if (::lstat(dir.c_str(), &st) != 0) return system_reason(errno);
    if (S_ISLNK(st.st_mode)) return "a symbolic link";
    if (!S_ISDIR(st.st_mode)) return "not a directory";
    if (st.st_uid != ::geteuid()) return "owned by user " + std::to_string(st.st_uid);
    if ((st.st_mode & GROUP_AND_OTHER_BITS) != 0) return "not private (mode " + octal_mode(st.st_mode) + ")";
    return {};
}

// /tmp/ledrik-UID, made when missing. mkdir never follows a link at the name, and what
// stands there afterwards, made now or planted before, is checked as it stands.
LockPlace tmp_lock_place() {
    fs::path dir = fs::path(SHARED_TMP_DIR) / (LOCK_DIR_PREFIX + std::to_string(::geteuid()));
    if (::mkdir(dir.c_str(), PRIVATE_DIR_MODE) != 0 && errno != EEXIST) return {dir, system_reason(errno)};
    return {dir, private_dir_refusal(dir)};
}

// Created when missing (only the user can use it), never through a link, never a fifo
// that would block the open, never another user's file. Only the user's own programs
// can put anything in the lock place, but the file is checked all the same. On failure
// `reason` says why.
int open_lock_file(const fs::path& path, std::string& reason) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        reason = system_reason(errno);
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        reason = "not a file of the user's own";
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

// The lock file of a drive directory in the lock place, or what stands in the way.
struct LockFileName {
    fs::path path;
    fs::path refused_place;   // with no name: the directory refused, and why
    std::string reason;
};

LockFileName lock_file_name(const fs::path& dir) {
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0) return {{}, dir, system_reason(errno)};
    if (!S_ISDIR(st.st_mode)) return {{}, dir, "not a directory"};
    LockPlace place = commit_lock_place();
    if (!place.refused.empty()) return {{}, place.dir, place.refused};
    return {place.dir / (std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino) + ".lock"), {}, {}};
}

CommitLock not_held(fs::path place, std::string reason) {
    return {CommitLockStatus::no_private_place, HeldLock{}, std::move(place), std::move(reason)};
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

LockPlace commit_lock_place() {
    const char* runtime_dir = std::getenv(RUNTIME_DIR_VARIABLE);
    if (runtime_dir && runtime_dir[0] == '/' && private_dir_refusal(runtime_dir).empty()) return {runtime_dir, {}};
    return tmp_lock_place();
}

std::optional<fs::path> commit_lock_path(const fs::path& dir) {
    LockFileName name = lock_file_name(dir);
    if (name.path.empty()) return std::nullopt;
    return name.path;
}

CommitLock lock_commits(const fs::path& dir, LockMode mode, const std::function<void()>& on_long_wait,
                        std::chrono::milliseconds long_wait) {
    LockFileName name = lock_file_name(dir);
    if (name.path.empty()) return not_held(name.refused_place, name.reason);
    const fs::path& path = name.path;
    int operation = mode == LockMode::shared ? LOCK_SH : LOCK_EX;
    std::function<void()> tell = on_long_wait;
    auto tell_at = std::chrono::steady_clock::now() + long_wait;
    for (int tries = 0; tries < LOCK_FILE_TRIES; ++tries) {
        std::string reason;
        HeldLock lock(open_lock_file(path, reason));
        if (!lock.held()) return not_held(path, reason);
        if (!wait_for_lock(lock.fd, operation, tell, tell_at)) return not_held(path, system_reason(errno));
        if (names_held_file(lock.fd, path.string())) {
            lock.lock_file = path.string();
            return {CommitLockStatus::held, std::move(lock), path, {}};
        }
    }
    return not_held(path, "removed at every try");
}
