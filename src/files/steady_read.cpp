// The reader's notes of a drive and their check, and files read through a commit
// record that is still being finished.
#include "steady_read.h"

#include "files/drives.h"
#include "files/save_commit.h"

#include <cctype>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string upper(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

FileMark mark_of(const fs::path& path, const struct stat& st) {
    return {path, true, st.st_dev, st.st_ino, st.st_size, st.st_ctim, st.st_mtim};
}

// The name as it is now, links followed as a read follows them.
FileMark mark_now(const fs::path& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return {path};
    return mark_of(path, st);
}

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool same_mark(const FileMark& a, const FileMark& b) {
    if (a.present != b.present) return false;
    return !a.present || (a.device == b.device && a.inode == b.inode && a.size == b.size &&
                          same_time(a.changed, b.changed) && same_time(a.modified, b.modified));
}

// The path a read of the name takes: the fresh file of a commit left to be finished,
// else the file of that name.
std::optional<fs::path> committed_path(const SteadyRead& read, std::string_view name) {
    auto it = read.fresh_for.find(upper(name));
    if (it != read.fresh_for.end()) {
        std::optional<fs::path> fresh = resolve_file(it->second);
        std::error_code ec;
        if (fresh && fs::symlink_status(*fresh, ec).type() == fs::file_type::regular) return fresh;
    }
    return resolve_file(name);
}

// Up to `size` bytes from the descriptor; a read error ends them where it happened.
std::vector<uint8_t> read_up_to(int fd, std::size_t size) {
    std::vector<uint8_t> bytes(size);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

// Reads a regular file whole through one descriptor, noting the file it read.
FileResult<std::vector<uint8_t>> read_noted(const fs::path& path, std::size_t max_bytes, FileMark& mark) {
    mark = {path};
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        FileError error = error_from_errno(path.string());
        mark = mark_now(path);
        return error;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        FileError error = error_from_errno(path.string());
        ::close(fd);
        return error;
    }
    mark = mark_of(path, st);
    FileResult<std::vector<uint8_t>> bytes = FileError{path.string(), FileReason::not_a_regular_file};
    if (S_ISREG(st.st_mode)) bytes = read_up_to(fd, std::min<std::size_t>(static_cast<std::size_t>(st.st_size), max_bytes));
    ::close(fd);
    return bytes;
}

}  // namespace

FileResult<SteadyRead> begin_steady_read() {
    SteadyRead read;
    std::optional<FileError> unreadable;   // the last record that cannot be read
    read.directory = mark_now(drive_state.current_dir);
    for (const fs::path& record : commit_records_on_drive()) {
        read.records.push_back(mark_now(record));
        FileResult<std::vector<CommittedRename>> renames = read_commit_record(record);
        // A record gone meanwhile was a save finishing: the check finds it moved.
        if (!renames && !mark_now(record).present) continue;
        if (!renames) {
            unreadable = FileError{record.filename().string(), renames.error().reason};
            continue;
        }
        for (const CommittedRename& r : *renames) read.fresh_for[upper(r.target)] = r.fresh;
    }
    if (unreadable) return *unreadable;
    return read;
}

FileResult<std::vector<uint8_t>> steady_read_file(SteadyRead& read, std::string_view name, std::size_t max_bytes) {
    std::optional<fs::path> path = committed_path(read, name);
    if (!path) return FileError{std::string(name), std::make_error_code(std::errc::invalid_argument)};
    FileMark mark;
    FileResult<std::vector<uint8_t>> bytes = read_noted(*path, max_bytes, mark);
    // A fresh file that went between the look and the read was just put in place.
    std::optional<fs::path> named = resolve_file(name);
    if (!bytes && !mark.present && named && *named != *path) {
        read.files.push_back(mark);
        bytes = read_noted(*named, max_bytes, mark);
    }
    read.files.push_back(mark);
    return bytes;
}

bool steady_file_exists(SteadyRead& read, std::string_view name) {
    std::optional<fs::path> path = committed_path(read, name);
    if (!path) return false;
    read.files.push_back(mark_now(*path));
    std::error_code ec;
    return fs::symlink_status(*path, ec).type() != fs::file_type::not_found && !ec;
}

bool steady_read_held(const SteadyRead& read) {
    if (!same_mark(read.directory, mark_now(read.directory.path))) return false;
    std::vector<fs::path> records = commit_records_on_drive();
    if (records.size() != read.records.size()) return false;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i] != read.records[i].path || !same_mark(read.records[i], mark_now(records[i]))) return false;
    for (const FileMark& mark : read.files)
        if (!same_mark(mark, mark_now(mark.path))) return false;
    return true;
}
