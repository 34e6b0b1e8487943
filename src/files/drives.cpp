// Drives as directories under the start directory, case-insensitive file lookup, the
// 8.3 directory search in directory order, free space from statvfs, whole-file reads.
#include "drives.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

Drives drive_state;

namespace {

char upper_ascii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper_ascii(a[i]) != upper_ascii(b[i])) return false;
    return true;
}

// A name of the 8.3 form: 1 to 8 name characters, then optionally '.' and at most
// 3 extension characters.
bool is_dos_name(std::string_view name) {
    std::size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    if (base.empty() || base.size() > DIRECTORY_NAME_FIELD || ext.size() > DIRECTORY_EXT_FIELD) return false;
    return std::all_of(base.begin(), base.end(), dos_name_character) &&
           std::all_of(ext.begin(), ext.end(), dos_name_character);
}

// One part of a pattern or name, blank-padded to its field width, upper case; a '*'
// in a pattern stands for '?' up to the end of the field.
std::string padded_field(std::string_view part, std::size_t width) {
    std::string field(width, ' ');
    for (std::size_t i = 0; i < part.size() && i < width; ++i) {
        if (part[i] == '*') {
            std::fill(field.begin() + static_cast<std::ptrdiff_t>(i), field.end(), '?');
            break;
        }
        field[i] = upper_ascii(part[i]);
    }
    return field;
}

// The 11-character name-and-extension form of a directory entry.
std::string fcb_form(std::string_view name) {
    std::size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    return padded_field(base, DIRECTORY_NAME_FIELD) + padded_field(ext, DIRECTORY_EXT_FIELD);
}

bool names_regular_file(const std::filesystem::path& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool names_directory(const std::filesystem::path& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool names_anything(const std::filesystem::path& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

// The names in a directory, in directory order ("." and ".." left out).
std::vector<std::string> directory_names(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (const dirent* e = ::readdir(d)) {
        std::string_view n = e->d_name;
        if (n != "." && n != "..") names.emplace_back(n);
    }
    ::closedir(d);
    return names;
}

}  // namespace

void drives_reset(const std::filesystem::path& start_dir) {
    drive_state = Drives{};
    drive_state.start_dir = start_dir;
    drive_state.current_dir = start_dir;
    drive_state.current_letter = START_DRIVE_LETTER;
}

bool dos_name_character(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u > ' ' && u < 127 && DOS_ILLEGAL_CHARACTERS.find(c) == std::string_view::npos;
}

char drive_letter_for(char c) {
    int code = static_cast<unsigned char>(c);
    return static_cast<char>('A' + ((code - 1) & (DRIVE_COUNT - 1)));
}

bool select_drive(char c) {
    char letter = drive_letter_for(c);
    std::filesystem::path dir =
        letter == START_DRIVE_LETTER ? drive_state.start_dir : drive_state.start_dir / std::string(1, letter);
    if (!names_directory(dir)) return false;
    drive_state.current_dir = dir;
    drive_state.current_letter = letter;
    return true;
}

char current_drive_letter() { return drive_state.current_letter; }

std::optional<std::filesystem::path> resolve_file(std::string_view name) {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
        return std::nullopt;
    std::filesystem::path exact = drive_state.current_dir / std::string(name);
    if (names_anything(exact)) return exact;
    // Of several spellings that match, the lowest in byte order, so the choice does
    // not depend on the directory order.
    std::optional<std::string> found;
    for (const std::string& n : directory_names(drive_state.current_dir))
        if (equal_ignoring_case(n, name) && (!found || n < *found)) found = n;
    return found ? drive_state.current_dir / *found : exact;
}

bool dos_pattern_matches(std::string_view pattern, std::string_view name) {
    if (!is_dos_name(name)) return false;
    std::string want = fcb_form(pattern), have = fcb_form(name);
    for (std::size_t i = 0; i < want.size(); ++i)
        if (want[i] != '?' && want[i] != have[i]) return false;
    return true;
}

std::vector<std::string> search_directory(std::string_view pattern) {
    std::vector<std::string> found;
    for (const std::string& n : directory_names(drive_state.current_dir)) {
        if (!dos_pattern_matches(pattern, n) || !names_regular_file(drive_state.current_dir / n)) continue;
        found.push_back(fcb_form(n).substr(0, DIRECTORY_NAME_FIELD));
    }
    return found;
}

FreeSpace free_space_of(const struct statvfs& vfs) {
    FreeSpace space;
    space.free_units = vfs.f_bavail;
    space.unit_size = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
    // A file system without a fixed table of inodes (btrfs, for one) reports none at all.
    space.free_inodes = vfs.f_files == 0 ? UNLIMITED_INODES : vfs.f_favail;
    return space;
}

FileResult<FreeSpace> drive_free_space() {
    if (drive_state.free_space_override) return *drive_state.free_space_override;
    struct statvfs vfs;
    if (::statvfs(drive_state.current_dir.c_str(), &vfs) != 0) return error_from_errno(drive_state.current_dir.string());
    return free_space_of(vfs);
}

uint64_t free_bytes(const FreeSpace& space) {
    constexpr uint64_t top = std::numeric_limits<uint64_t>::max();
    if (space.unit_size != 0 && space.free_units > top / space.unit_size) return top;
    return space.free_units * space.unit_size;
}

namespace {

// A regular file open for reading, and its size as it is now.
struct OpenFile {
    int fd = -1;
    std::size_t size = 0;
};

// The file at the path opened for reading; the error when it cannot be opened or is
// not a regular file (FileReason::not_a_regular_file). Non-blocking, so a pipe that
// happens to carry the name cannot hang the open.
FileResult<OpenFile> open_regular_file(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return error_from_errno(path.string());
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        FileError error = error_from_errno(path.string());
        ::close(fd);
        return error;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileError{path.string(), FileReason::not_a_regular_file};
    }
    return OpenFile{fd, static_cast<std::size_t>(st.st_size)};
}

}  // namespace

FileResult<std::vector<uint8_t>> read_whole_file(const std::filesystem::path& path, std::size_t max_bytes) {
    FileResult<OpenFile> file = open_regular_file(path);
    if (!file) return file.error();
    // A read error ends the data where it happened: the caller sees a short file.
    std::vector<uint8_t> bytes;
    // Room for the size the file has now, so a big data file is not copied as it grows.
    bytes.reserve(std::min(file->size, max_bytes));
    uint8_t chunk[65536];
    while (bytes.size() < max_bytes) {
        std::size_t want = std::min(sizeof chunk, max_bytes - bytes.size());
        ssize_t got = ::read(file->fd, chunk, want);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(file->fd);
    return bytes;
}

FileResult<std::string> read_whole_text(const std::filesystem::path& path, std::size_t max_bytes) {
    FileResult<OpenFile> file = open_regular_file(path);
    if (!file) return file.error();
    // Room for the size the file has now and a byte more, so the read that finds its
    // end needs no more room; a file that grows meanwhile gets room as it goes.
    std::string text;
    std::size_t size = 0;
    text.resize(std::min(file->size + 1, max_bytes));
    while (size < max_bytes) {
        if (size == text.size()) text.resize(std::min(max_bytes, std::max<std::size_t>(2 * size, 4096)));
        ssize_t got = ::read(file->fd, text.data() + size, text.size() - size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        size += static_cast<std::size_t>(got);
    }
    ::close(file->fd);
    text.resize(size);
    return text;
}

bool drive_file_exists(std::string_view name) {
    std::optional<std::filesystem::path> p = resolve_file(name);
    std::error_code ec;
    return p && std::filesystem::symlink_status(*p, ec).type() != std::filesystem::file_type::not_found && !ec;
}

FileResult<std::vector<uint8_t>> read_drive_file(std::string_view name, std::size_t max_bytes) {
    std::optional<std::filesystem::path> path = resolve_file(name);
    if (!path) return FileError{std::string(name), std::make_error_code(std::errc::invalid_argument)};
    return read_whole_file(*path, max_bytes);
}

FileResult<std::string> read_drive_text_if_there(std::string_view name) {
    if (!drive_file_exists(name)) return std::string();
    std::optional<std::filesystem::path> path = resolve_file(name);
    if (!path) return FileError{std::string(name), std::make_error_code(std::errc::invalid_argument)};
    FileResult<std::string> text = read_whole_text(*path, SIZE_MAX);
    if (!text) return FileError{path->filename().string(), text.error().reason};
    return text;
}
