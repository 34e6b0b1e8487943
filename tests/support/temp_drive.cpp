// The self-cleaning temporary drive and its files by name.
#include "temp_drive.h"

#include "files/drives.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <stdlib.h>

namespace fs = std::filesystem;

TempDir::TempDir() : TempDir(fs::temp_directory_path()) {}

TempDir::TempDir(const fs::path& base) {
    // mkdtemp gives a name no other test, run or process holds at the same time.
    std::string pattern = (base / "ledtest_drive_XXXXXX").string();
    // mkdtemp writes the name it made over the six X's in place, so pattern holds the real path
    // afterwards. A throw here leaves no object, so the destructor never runs on an unset dir.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory from " + pattern);
    dir = pattern;
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure instead of throwing; an exception leaving a
    // destructor would end the whole test program.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// The TempDir base is built first, so dir already exists here.
TempDrive::TempDrive() { drives_reset(dir); }

TempDrive::~TempDrive() {
    // Drive C is forgotten only while it is still this directory: when a later TempDrive has taken
    // it over, that one stays. This runs before the base destructor deletes the directory.
    if (drive_state.start_dir == dir) drives_reset({});
}

std::optional<std::vector<uint8_t>> file_bytes(const TempDrive& drive, const std::string& name) {
    // SIZE_MAX sets no practical limit on the size.
    return read_whole_file(drive.file(name), SIZE_MAX).to_optional();
}

void put_file(const TempDrive& drive, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(drive.file(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void put_text(const TempDrive& drive, const std::string& name, std::string_view text) {
    std::ofstream(drive.file(name), std::ios::binary | std::ios::trunc) << text;
}

std::string read_text_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> file_names(const TempDrive& drive) {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(drive.dir)) names.push_back(e.path().filename().string());
    // Directory iteration has no defined order; sorting makes lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

Snapshot snapshot(const TempDrive& drive) {
    Snapshot s;
    // Anything but a regular file (a directory planted by a test) stands as its kind.
    for (const std::string& name : file_names(drive)) s[name] = file_bytes(drive, name).value_or(std::vector<uint8_t>{'<', 'n', 'o', 't', ' ', 'a', ' ', 'f', 'i', 'l', 'e', '>'});
    return s;
}

void restore_snapshot(const TempDrive& drive, const Snapshot& s) {
    // The names are collected before the first removal, so the directory does not change while it
    // is being read.
    for (const std::string& name : file_names(drive)) std::filesystem::remove(drive.file(name));
    for (const auto& [name, bytes] : s) put_file(drive, name, bytes);
}
