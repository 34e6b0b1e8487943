// A data directory and an open account for in-process tests of saving: entries typed
// into the register as the entry loop does, marks set as browse mode does, and the
// files of the drive read back.
#pragma once
#include "ledrik_state.h"
#include "files/records.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A fresh temporary directory as drive C, removed again at the end.
struct TempDrive {
    std::filesystem::path dir;
    TempDrive();
    ~TempDrive();
    TempDrive(const TempDrive&) = delete;
    TempDrive& operator=(const TempDrive&) = delete;
    std::filesystem::path file(const std::string& name) const { return dir / name; }
};

// Starts ledrik_state afresh with a table of the given slots and opens the account:
// its current file when it exists (after finishing an interrupted save), else a new
// account of the given type, opening balance and year. False when the current file
// cannot be loaded.
bool open_test_account(const std::string& name, AccountType type = ACCOUNT_CHECKING, Amount opening = 0,
                       int year = 1986, unsigned slots = 200);

EntryRecord make_entry(PackedDate date, uint16_t kind, int16_t check, const std::string& description,
                       Amount amount, uint16_t category = 0);
// Types the entry into slot next_slot as the entry loop does: balance from the slot
// before, linked into date order (but for the first of an empty account).
int type_entry(const EntryRecord& e);
void mark_cleared(int slot);
void mark_deleted(int slot);

std::optional<std::vector<uint8_t>> file_bytes(const TempDrive& drive, const std::string& name);
void put_file(const TempDrive& drive, const std::string& name, const std::vector<uint8_t>& bytes);
// The names in the directory, sorted.
std::vector<std::string> file_names(const TempDrive& drive);

// Every file of the drive by name, with its bytes.
using Snapshot = std::map<std::string, std::vector<uint8_t>>;
Snapshot snapshot(const TempDrive& drive);
