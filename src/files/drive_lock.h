// Locks between the programs working on one drive, with flock(2): the kernel drops a
// lock when its program ends, however it ends, so none outlives a kill. Neither lock
// adds a file to the drive: the drive lock is the drive directory's own descriptor,
// the commit lock a file in a directory of the user's own that no one else can enter.
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

// A lock held for as long as the object lives; an empty one holds nothing. A commit
// lock's file goes with the last holder, so none is left lying in the lock place.
struct HeldLock {
    int fd = -1;
    std::string lock_file;   // the commit lock's file; empty for the drive lock
    HeldLock() = default;
    explicit HeldLock(int descriptor) : fd(descriptor) {}
    HeldLock(HeldLock&& other) noexcept : fd(std::exchange(other.fd, -1)), lock_file(std::move(other.lock_file)) {}
    HeldLock& operator=(HeldLock&& other) noexcept;
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    ~HeldLock();
    bool held() const { return fd >= 0; }
};

enum class DriveLockStatus {
    held,          // this program now holds the drive
    in_use,        // another program holds it
    unavailable,   // the directory cannot be locked at all: nothing is held
};

struct DriveLock {
    DriveLockStatus status = DriveLockStatus::unavailable;
    HeldLock lock;
};

// Takes the drive exclusively, never waiting: ledrik for as long as an account is open
// (accounts of a drive share the catalog and the summary), ledrep only for the moment
// it finishes an interrupted save of a drive no ledrik holds.
DriveLock try_lock_drive(const std::filesystem::path& dir);

// The directory that holds the user's commit locks: $XDG_RUNTIME_DIR when it is an
// absolute path to a directory (not a link) of the user's own with no access for group
// or others; otherwise /tmp/ledrik-UID, made with mode 0700 when missing and held to
// the same test. ledrik and ledrep find the same place from the same environment.
struct LockPlace {
    std::filesystem::path dir;   // the directory; when refused, the last one tried
    std::string refused;         // why `dir` cannot hold the locks; empty when it can
};

LockPlace commit_lock_place();

enum class LockMode { shared, exclusive };

enum class CommitLockStatus {
    held,               // the lock is held
    no_private_place,   // no private lock place, or no lock to be had there: nothing is held
};

struct CommitLock {
    CommitLockStatus status = CommitLockStatus::no_private_place;
    HeldLock lock;
    std::filesystem::path place;   // what could not be used: the directory or the lock file
    std::string reason;            // why, in plain words; empty when held
};

// How long a wait for the commit lock goes on before the waiter is told.
constexpr std::chrono::milliseconds LONG_LOCK_WAIT{1000};

// Waits for the drive's commit lock: exclusive while a save puts files in place, shared
// while a report reads them, so a report sees each save whole or not at all. The lock
// is only ever held over file operations, never over a key wait. `on_long_wait`, when
// given, runs once after `long_wait` and the wait goes on; the programs wait
// LONG_LOCK_WAIT, a test of the waiting itself less. When no lock can be had in a
// private place the status says why, and the caller goes on without it.
[[nodiscard]] CommitLock lock_commits(const std::filesystem::path& dir, LockMode mode,
                                      const std::function<void()>& on_long_wait = {},
                                      std::chrono::milliseconds long_wait = LONG_LOCK_WAIT);

// The commit lock file of a drive directory (DEVICE-INODE.lock in the lock place);
// empty when there is no private lock place or the directory cannot be examined.
std::optional<std::filesystem::path> commit_lock_path(const std::filesystem::path& dir);
