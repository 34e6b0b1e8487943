// The account fixture of the save tests.
#include "account_fixture.h"

#include "files/catalog.h"
#include "files/drives.h"
#include "register_list.h"
#include "files/save_commit.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

TempDrive::TempDrive() {
    static int serial = 0;
    dir = fs::temp_directory_path() / ("ledrik_drive_" + std::to_string(getpid()) + "_" + std::to_string(serial++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    drives_reset(dir);
}

TempDrive::~TempDrive() {
    std::error_code ec;
    fs::remove_all(dir, ec);
}

bool open_test_account(const std::string& name, AccountType type, Amount opening, int year, unsigned slots) {
    ledrik_state = LedrikState{};
    LedrikState& s = ledrik_state;
    s.capacity = static_cast<uint16_t>(slots);
    s.slots_left = static_cast<int16_t>(slots);
    s.reg.entry_table.assign(slots, RegisterEntry{});
    std::string file = name + ".CUR";
    std::strncpy(s.account_name, file.c_str(), ACCOUNT_NAME_SIZE - 1);
    finish_interrupted_save(name);
    if (read_catalog(s.category_table) != CategoryFileStatus::ok) clear_category_table(s.category_table);
    OpenAccount& a = s.account;
    std::optional<std::vector<uint8_t>> bytes = read_drive_file(file);
    std::vector<EntryRecord> records;
    if (bytes) {
        CurrentFileView v = parse_current_file(*bytes);
        if (v.status != DataFileStatus::ok || v.header.version != DATA_FILE_VERSION) return false;
        a.header = v.header;
        for (size_t i = 0; i < record_count(v.records); ++i) records.push_back(record_at(v.records, i));
    } else {
        a.header = AccountHeader{};
        a.header.account_type = type;
        a.header.opening_balance = a.header.reconciled_balance = opening;
        a.header.last_date = pack_date(year - 1900, 0, 1);
    }
    a.reconciled_balance_shown = a.header.reconciled_balance;
    return register_load(s.reg, a.header, records) == RegisterLoadStatus::ok;
}

EntryRecord make_entry(PackedDate date, uint16_t kind, int16_t check, const std::string& description, Amount amount,
                       uint16_t category) {
    EntryRecord e;
    e.date = date;
    e.flags = static_cast<uint16_t>(kind | category);
    e.check_number = check;
    e.amount = amount;
    set_entry_description(e, description);
    return e;
}

int type_entry(const EntryRecord& e) {
    Register& reg = ledrik_state.reg;
    int slot = reg.next_slot;
    reg.entry_table[slot].entry = e;
    reg.entry_table[slot].balance = reg.entry_table[slot - 1].balance + e.amount;
    if (slot > 1) register_insert(reg, slot);
    ++reg.next_slot;
    return slot;
}

void mark_cleared(int slot) {
    ledrik_state.reg.entry_table[slot].entry.flags |= FLAG_CLEARED;
    ++ledrik_state.account.cleared_count;
}

void mark_deleted(int slot) {
    ledrik_state.reg.entry_table[slot].entry.flags |= FLAG_DELETED;
    ++ledrik_state.account.deleted_count;
}

std::optional<std::vector<uint8_t>> file_bytes(const TempDrive& drive, const std::string& name) {
    return read_whole_file(drive.file(name), SIZE_MAX);
}

void put_file(const TempDrive& drive, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(drive.file(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Snapshot snapshot(const TempDrive& drive) {
    Snapshot s;
    for (const std::string& name : file_names(drive)) s[name] = *file_bytes(drive, name);
    return s;
}

std::vector<std::string> file_names(const TempDrive& drive) {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(drive.dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
