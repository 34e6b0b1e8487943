// Locks between the programs working on one drive, with flock(2): the kernel drops a
// lock when its program ends, however it ends, so none outlives a kill. Neither lock
// adds a file to the drive: the drive lock is the drive directory's own descriptor,
// the commit lock a file of the user's own in /tmp named by the directory's identity.
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

// A lock held for as long as the object lives; an empty one holds nothing. A commit
// lock's file goes with the last holder, so none is left lying in /tmp.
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

enum class LockMode { shared, exclusive };

// How long a wait for the commit lock goes on before the waiter is told.
constexpr std::chrono::milliseconds LONG_LOCK_WAIT{1000};

// Waits for the drive's commit lock: exclusive while a save puts files in place, shared
// while a report reads them, so a report sees each save whole or not at all. The lock
// is only ever held over file operations, never over a key wait. `on_long_wait`, when
// given, runs once after LONG_LOCK_WAIT and the wait goes on. Empty when the lock file
// cannot be had safely; the caller then goes on without it.
HeldLock lock_commits(const std::filesystem::path& dir, LockMode mode,
                      const std::function<void()>& on_long_wait = {});

// The commit lock file of a drive directory (/tmp/ledrik-UID-DEVICE-INODE.lock); empty
// when the directory cannot be examined.
std::optional<std::filesystem::path> commit_lock_path(const std::filesystem::path& dir);
