// A reader's look at a drive that a save may be changing beside it. It reads each file
// as the last committed save left it (from the fresh files of a commit record still
// being finished) and notes what it read: the directory, every commit record and every
// file by identity, size and change times. Noted again after the reading, they tell
// whether anything moved meanwhile; a reader that finds so reads again. So no reader
// lists a mix of two saves, whatever lock it could or could not take.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "files/file_result.h"
#include "files/records.h"

// What a name stood for when it was looked at: nothing, or one file's state.
struct FileMark {
    std::filesystem::path path;
    bool present = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec changed{};    // ctime
    timespec modified{};   // mtime
};

struct SteadyRead {
    std::map<std::string, std::string> fresh_for; // upper-case target name -> fresh file
    FileMark directory;
    std::vector<FileMark> records;                // the commit records at the start
    std::vector<FileMark> files;                  // what each read found
};

// Starts a reading of the current drive. The error names a commit record on the drive
// that cannot be read: the save it stands for cannot be seen whole.
FileResult<SteadyRead> begin_steady_read();
// The bytes of a data file (at most max_bytes), as the last committed save left it;
// the error when there is none or it is no regular file. Noted for the check.
FileResult<std::vector<uint8_t>> steady_read_file(SteadyRead& read, std::string_view name,
                                                  std::size_t max_bytes = MAX_DATA_FILE_BYTES);
// Whether a name stands for anything on the drive (any kind of file), as
// drive_file_exists; noted for the check.
bool steady_file_exists(SteadyRead& read, std::string_view name);
// Whether everything noted is as it was: the reading saw one state of the drive.
bool steady_read_held(const SteadyRead& read);
