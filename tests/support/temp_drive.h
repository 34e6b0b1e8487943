// The self-cleaning temporary drive every kind of test runs on: a fresh directory made
// drive C, removed in its destructor however the test ends, and its files read and
// written by name.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A fresh directory of its own, removed with all it holds in the destructor, so a
// failed assertion leaves nothing behind.
struct TempDir {
    std::filesystem::path dir;
    TempDir();
    // In `base` rather than the temporary directory, for a test that hides /tmp.
    explicit TempDir(const std::filesystem::path& base);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

// A temporary directory made drive C of this process (a terminal test runs its
// program in it instead), and forgotten as drive C when it goes.
struct TempDrive : TempDir {
    TempDrive();
    ~TempDrive();
    // A name on the drive; "B/HOUSE.CUR" is in the directory of drive B.
    std::filesystem::path file(const std::string& name) const { return dir / name; }
};

// A file's bytes, nullopt when it is missing.
std::optional<std::vector<uint8_t>> file_bytes(const TempDrive& drive, const std::string& name);
// Writes the file afresh with exactly these bytes, or this text.
void put_file(const TempDrive& drive, const std::string& name, const std::vector<uint8_t>& bytes);
void put_text(const TempDrive& drive, const std::string& name, std::string_view text = "");
// A file's whole text, empty when it is missing.
std::string read_text_file(const std::filesystem::path& path);
// The names in the directory, sorted.
std::vector<std::string> file_names(const TempDrive& drive);

// Every file of the drive by name, with its bytes.
using Snapshot = std::map<std::string, std::vector<uint8_t>>;
Snapshot snapshot(const TempDrive& drive);
// Puts the drive back as the snapshot holds it: every other file removed.
void restore_snapshot(const TempDrive& drive, const Snapshot& s);
