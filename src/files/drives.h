// Drives as directories: drive C is the directory the program starts in, the letters
// A to P name its one-letter subdirectories. File lookup by name, the directory
// search by pattern, free space, and reading a whole file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <sys/statvfs.h>

#include "files/file_result.h"
#include "files/records.h"

constexpr char START_DRIVE_LETTER = 'C';
constexpr int DRIVE_COUNT = 16;
constexpr std::size_t DIRECTORY_NAME_FIELD = 8;   // the name part of an 8.3 name
constexpr std::size_t DIRECTORY_EXT_FIELD = 3;

// A drive that sets no limit on its number of files (some file systems report none).
constexpr uint64_t UNLIMITED_INODES = UINT64_MAX;

// Free allocation units of a drive, the size of one unit in bytes, and how many more
// files (inodes) can be created on it.
struct FreeSpace {
    uint64_t free_units = 0;
    uint64_t unit_size = 0;
    uint64_t free_inodes = UNLIMITED_INODES;
};

struct Drives {
    std::filesystem::path start_dir;      // drive C
    std::filesystem::path current_dir;    // the current drive's directory
    char current_letter = START_DRIVE_LETTER;
    // Set by tests to fix what drive_free_space reports.
    std::optional<FreeSpace> free_space_override;
};

extern Drives drive_state;

// A clean state: start_dir is drive C and current, no free-space override.
void drives_reset(const std::filesystem::path& start_dir);

// The drive a character selects: (code - 1) mod 16, A = 0 ... P = 15, as its letter.
char drive_letter_for(char c);
// Makes the drive that c selects current when its directory exists; otherwise the
// current drive stays. Returns whether the selected drive is now current.
bool select_drive(char c);
char current_drive_letter();

// The path a file name stands for on the current drive: an existing file whose name
// matches ignoring case (the exact spelling first), else the name as given. A name
// that is empty, ".", "..", or holds '/', '\\' or NUL stands for nothing.
std::optional<std::filesystem::path> resolve_file(std::string_view name);

// Characters a DOS file name cannot hold, besides blanks and control characters.
inline constexpr std::string_view DOS_ILLEGAL_CHARACTERS = "\"*+,/:;<=>?[\\]|";
// Whether a character may stand in the name or extension of an 8.3 name: above the
// blank, below DEL, and none of DOS_ILLEGAL_CHARACTERS. The directory search lists
// only names made of these, so a name of anything else is never listed.
bool dos_name_character(char c);
// Whether a DOS pattern such as "????????.CUR" matches a name, ignoring case; the
// name must have the 8.3 form.
bool dos_pattern_matches(std::string_view pattern, std::string_view name);
// The regular files of the current drive matching the pattern, in directory order,
// each as its 8-character name field in upper case padded with blanks.
std::vector<std::string> search_directory(std::string_view pattern);

// Free space of the current drive (the override when set), or why it cannot be had.
FileResult<FreeSpace> drive_free_space();
// The free space a file system's figures give: the units an unprivileged user may take,
// the fragment size (the block size when none), and the inodes such a user may take.
FreeSpace free_space_of(const struct statvfs& vfs);
// free_units * unit_size, held at the top of the 64-bit range instead of overflowing.
uint64_t free_bytes(const FreeSpace& space);

// Whether a name stands for an existing entry of the current drive (any kind of file).
bool drive_file_exists(std::string_view name);

// The first max_bytes bytes of a regular file, or all of a shorter one; the error when
// it cannot be opened or is not a regular file (FileReason::not_a_regular_file). A read
// error ends the data where it happened: the caller sees a short file.
FileResult<std::vector<uint8_t>> read_whole_file(const std::filesystem::path& path,
                                                 std::size_t max_bytes = MAX_DATA_FILE_BYTES);
// read_whole_file's bytes as text, read straight into the string that holds them.
FileResult<std::string> read_whole_text(const std::filesystem::path& path, std::size_t max_bytes);
// read_whole_file of a name resolved on the current drive; a name that stands for no
// file (see resolve_file) is an invalid argument.
FileResult<std::vector<uint8_t>> read_drive_file(std::string_view name,
                                                 std::size_t max_bytes = MAX_DATA_FILE_BYTES);
// A file of the current drive as text, empty when there is none: the error, naming the
// file as the drive spells it, when one is there that cannot be read (a directory, a
// file the user may not read).
FileResult<std::string> read_drive_text_if_there(std::string_view name);
