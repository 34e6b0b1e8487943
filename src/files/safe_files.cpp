// The counted file operations of a save; in a test build, the fault and kill seam.
#include "safe_files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#ifdef LED_FILE_FAULTS
#include <csignal>

FileFaults file_faults;
#endif

namespace {

#ifdef LED_FILE_FAULTS
// Counts one operation and plays the part the test gave it there; the error when it
// is the one that is to fail.
FileResult<void> counted(const std::filesystem::path& path) {
    long k = ++file_faults.count;
    if (k == file_faults.kill_at) raise(SIGKILL);
    if (k == file_faults.remove_at) unlink(file_faults.remove_path.c_str());
    if (k == file_faults.meddle_at && file_faults.meddle) file_faults.meddle();
    if (k != file_faults.fail_at) return {};
    errno = file_faults.fail_errno;   // read as the failed call would leave it
    return error_from_errno(path.string());
}

void note_write_size(std::size_t size) { file_faults.sizes_written.push_back(size); }
#else
// Nothing is counted in the programs.
FileResult<void> counted(const std::filesystem::path&) { return {}; }
void note_write_size(std::size_t) {}
#endif

// The error of a call that has just failed on a file whose descriptor is still open:
// the reason is taken before the close can change it.
FileError closed_after(int fd, const std::filesystem::path& path) {
    FileError error = error_from_errno(path.string());
    close(fd);
    return error;
}

// Writes all the bytes, trying again where a signal cut a write short.
FileResult<void> write_all(int fd, const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;   // a write that takes nothing: no room
        if (n <= 0) return closed_after(fd, path);
        done += static_cast<size_t>(n);
    }
    return {};
}

}  // namespace

FileResult<void> write_file_durably(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    note_write_size(bytes.size());
    if (FileResult<void> allowed = counted(path); !allowed) return allowed;
    // The removal is part of the creation, one counted operation as before. Should
    // anything take the name again in between, the creation fails rather than follow it.
    if (unlink(path.c_str()) != 0 && errno != ENOENT) return error_from_errno(path.string());
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return error_from_errno(path.string());
    if (FileResult<void> allowed = counted(path); !allowed) {
        close(fd);
        return allowed;
    }
    if (FileResult<void> written = write_all(fd, path, bytes); !written) return written;
    if (FileResult<void> allowed = counted(path); !allowed) {
        close(fd);
        return allowed;
    }
    if (fsync(fd) != 0) return closed_after(fd, path);
    if (close(fd) != 0) return error_from_errno(path.string());
    return {};
}

FileResult<void> rename_file(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (FileResult<void> allowed = counted(from); !allowed) return allowed;
    if (std::rename(from.c_str(), to.c_str()) != 0) return error_from_errno(from.string());
    return {};
}

FileResult<void> remove_file(const std::filesystem::path& path) {
    if (FileResult<void> allowed = counted(path); !allowed) return allowed;
    if (unlink(path.c_str()) != 0 && errno != ENOENT) return error_from_errno(path.string());
    return {};
}

FileResult<void> sync_directory(const std::filesystem::path& dir) {
    if (FileResult<void> allowed = counted(dir); !allowed) return allowed;
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return error_from_errno(dir.string());
    if (fsync(fd) != 0) return closed_after(fd, dir);
    close(fd);   // nothing was written through it: only the flush counts
    return {};
}
