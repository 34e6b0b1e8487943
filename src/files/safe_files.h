// The file operations of a save: whole files written fresh and flushed to disk,
// renames, deletes and directory flushes, each giving a FileResult. A test build
// (LED_FILE_FAULTS) counts every operation, so tests can make the k-th one fail
// (fault injection) or kill the process there; the programs carry none of it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "files/file_result.h"

#ifdef LED_FILE_FAULTS
#include <cerrno>
#include <functional>
#include <vector>

struct FileFaults {
    long count = 0;          // operations so far
    long fail_at = -1;       // the operation (counted from 1) that fails; -1 none
    long kill_at = -1;       // the operation at which the process kills itself; -1 none
    long remove_at = -1;     // the operation before which another hand removes a file
    std::filesystem::path remove_path;
    int fail_errno = EIO;    // the reason the failing operation gives
    // The size of every file write_file_durably was asked to write, in order: the room
    // a save took at its peak.
    std::vector<std::size_t> sizes_written = {};
    long meddle_at = -1;     // the operation before which another hand changes the drive
    std::function<void()> meddle = {};   // what it does there
};

extern FileFaults file_faults;
#endif

// A failed operation's error names the path it was given and the system's reason.
// Creates the file anew, writes the bytes and flushes them to disk. Whatever had the
// name before is removed first, a link itself and never what it points to, and the
// file is created only where nothing is (O_EXCL, O_NOFOLLOW): no write goes through a
// link planted at the name.
FileResult<void> write_file_durably(const std::filesystem::path& path, std::span<const uint8_t> bytes);
// The error names `from`.
FileResult<void> rename_file(const std::filesystem::path& from, const std::filesystem::path& to);
// Done when the file is gone afterwards (a missing file counts as removed).
FileResult<void> remove_file(const std::filesystem::path& path);
// Flushes the directory itself, so renames and deletes in it survive a crash.
FileResult<void> sync_directory(const std::filesystem::path& dir);
