// The open account of ledrik's in-process tests.
#include "account_fixture.h"

#include "files/catalog.h"
#include "files/drives.h"
#include "register_list.h"
#include "files/save_commit.h"

#include <cstring>
#include <optional>
#include <vector>

// Sets up an account in memory from the files on the drive, so that tests can type and mark
// entries without the screen. Opening replaces the whole state, so it comes first; typing and
// marking then change the register table and the counters it left.
bool open_test_account(LedrikState& s, const std::string& name, AccountType type, Amount opening, int year,
                       unsigned slots) {
    s = LedrikState{};
    s.capacity = static_cast<uint16_t>(slots);
    s.slots_left = static_cast<int16_t>(slots);
    s.reg.entry_table.assign(slots, RegisterEntry{});
    std::string file = name + ".CUR";
    std::strncpy(s.account_name, file.c_str(), ACCOUNT_NAME_SIZE - 1);
    (void)finish_interrupted_save(name);   // a save left unfinished leaves the files as they are
    // An unreadable category file doesn't fail the opening; the account gets a cleared table
    // instead.
    if (read_catalog(s.category_table) != CategoryFileStatus::ok) clear_category_table(s.category_table);
    OpenAccount& a = s.account;
    FileResult<std::vector<uint8_t>> bytes = read_drive_file(file);
    std::vector<EntryRecord> records;
    if (bytes) {
        CurrentFileView v = parse_current_file(*bytes);
        if (v.status != DataFileStatus::ok || (v.header.version != DATA_FILE_VERSION && v.header.version != DATA_FILE_VERSION_EPOCH))
            return false;
        a.header = v.header;
        for (size_t i = 0; i < record_count(v.records); ++i) records.push_back(record_at(v.records, i));
    } else {
        a.header = AccountHeader{};
        a.header.account_type = type;
        a.header.opening_balance = a.header.reconciled_balance = opening;
        set_header_last_date(a.header, day_of(year, 1, 1));
    }
    a.reconciled_balance_shown = a.header.reconciled_balance;
    // A new account takes this path too, with no records.
    return register_load(s.reg, a.header, records) == RegisterLoadStatus::ok;
}

// The balance builds on the slot before in typing order, not date order: 1000 there and an amount
// of -7 give 993. The table isn't grown, so next_slot must lie below the slots given at opening.
int type_entry(LedrikState& s, const EntryRecord& e) {
    Register& reg = s.reg;
    int slot = reg.next_slot;
    reg.entry_table[slot].entry = e;
    reg.entry_table[slot].balance = reg.entry_table[slot - 1].balance + e.amount;
    if (slot > 1) register_insert(reg, slot);
    ++reg.next_slot;
    return slot;
}

// Call once per slot: a second call leaves the flag as it is but counts again.
void mark_cleared(LedrikState& s, int slot) {
    s.reg.entry_table[slot].entry.flags |= FLAG_CLEARED;
    ++s.account.cleared_count;
}

void mark_deleted(LedrikState& s, int slot) {
    s.reg.entry_table[slot].entry.flags |= FLAG_DELETED;
    ++s.account.deleted_count;
}
