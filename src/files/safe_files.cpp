// The counted file operations of a save, with the fault and kill seam for tests.
#include "safe_files.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

FileFaults file_faults;

namespace {

// Counts one operation; false when it is the one that is to fail.
bool allowed() {
    long k = ++file_faults.count;
    if (k == file_faults.kill_at) raise(SIGKILL);
    if (k == file_faults.remove_at) unlink(file_faults.remove_path.c_str());
    if (k == file_faults.meddle_at && file_faults.meddle) file_faults.meddle();
    if (k != file_faults.fail_at) return true;
    errno = file_faults.fail_errno;
    return false;
}

// Closes a file whose writing failed, keeping the failure's reason in errno.
WriteResult closed_after(int fd, WriteResult result) {
    int reason = errno;
    close(fd);
    errno = reason;
    return result;
}

}  // namespace

WriteResult write_file_durably(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    file_faults.sizes_written.push_back(bytes.size());
    if (!allowed()) return WriteResult::create_failed;
    // The removal is part of the creation, one counted operation as before. Should
    // anything take the name again in between, the creation fails rather than follow it.
    if (unlink(path.c_str()) != 0 && errno != ENOENT) return WriteResult::create_failed;
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return WriteResult::create_failed;
    if (!allowed()) return closed_after(fd, WriteResult::write_failed);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;   // a write that takes nothing: no room
        if (n <= 0) return closed_after(fd, WriteResult::write_failed);
        done += static_cast<size_t>(n);
    }
    if (!allowed() || fsync(fd) != 0) return closed_after(fd, WriteResult::flush_failed);
    return close(fd) == 0 ? WriteResult::ok : WriteResult::flush_failed;
}

bool rename_file(const std::filesystem::path& from, const std::filesystem::path& to) {
    return allowed() && std::rename(from.c_str(), to.c_str()) == 0;
}

bool remove_file(const std::filesystem::path& path) {
    if (!allowed()) return false;
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool sync_directory(const std::filesystem::path& dir) {
    if (!allowed()) return false;
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0;
    int reason = errno;
    close(fd);
    errno = reason;
    return ok;
}
