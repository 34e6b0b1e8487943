// The state of one ledrik, passed to the functions that use it: the buffers and tables
// allocated once at start-up, the two capacity budgets, the default drive, the
// command-keys switch with the editors' push-back stack, and the open account.
#pragma once
#include "command_keys.h"
#include "import_pending.h"
#include "files/drive_lock.h"
#include "files/drives.h"
#include "files/records.h"
#include "register_list.h"
#include "save_room.h"
#include "statement_session.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

// The entry table holds 10,000 slots: slot 0 anchors the balance, so 9,999 entries
// fit and LEFT keeps to its four-digit field.
constexpr uint16_t ENTRY_TABLE_SLOTS = 10000;
// Beyond the slots the memory budget counts the table holds one more, for the line
// typed after a current file that fills all of them: the entry typed there fills
// memory and is dropped, as the entry that takes the last slot always is, and every
// entry of the file is saved.
constexpr unsigned SPARE_SLOTS = 1;
constexpr unsigned MEMORY_RESERVE_BYTES = 3000;
constexpr unsigned ACCOUNT_NAME_SIZE = 15;   // 14 characters and the terminator
constexpr unsigned BALANCE_ROWS = 33;

inline constexpr char BANNER[] = "Ledrik  Ver 2.03\n";
// The terminal window's title: the program, and " - NAME" while an account is open.
inline constexpr char LEDRIK_TITLE[] = "ledrik";
inline constexpr char MSG_ALLOCATING_MEMORY[] = "ERROR: ALLOCATING MEMORY";
inline constexpr char MSG_NEED_DISK_SPACE[] = "SORRY - YOU NEED MORE SPACE ON DISK TO RUN PROGRAM.";

// How a run is set up: the programs use the defaults, tests choose a data directory
// and a smaller table.
struct LedrikConfig {
    std::string start_dir;   // drive C; empty: the working directory
    unsigned memory_bytes = ENTRY_TABLE_SLOTS * REGISTER_SLOT_BYTES + MEMORY_RESERVE_BYTES;
    std::optional<FreeSpace> free_space;   // what the drives report; empty: the real figure
    bool statement_first = false;          // --statement: the account opens into its statement
    std::string import_file = {};          // --import=FILE: the account opens into its import
};

// The key bar texts of the status line: while typing entries, and in browse mode.
inline constexpr char KEY_BAR_ENTRY[] = "  F4\x1bpMENU\x1bq   F5\x1bpEXIT\x1bq  ";
inline constexpr char KEY_BAR_BROWSE[] = "  F1\x1bpCATEGORY\x1bq       ";

// One line of the balance summary: the account key and its balance text. The
// balance field holds any amount text whole, so nothing spills into the next line.
struct BalanceRecord {
    char key[9] = {};
    char balance[13] = {};
};

// The state of the account that is open, reset each time one is opened.
struct OpenAccount {
    int16_t quit_flag = 0;   // the account was not opened (see open_account)
    int16_t keep_backup = 1;
    int16_t cleared_count = 0;
    int16_t deleted_count = 0;
    const char* key_bar = KEY_BAR_ENTRY;
    Amount reconciled_balance_shown = 0;
    AccountHeader header;   // held in memory until the save writes it
    StatementSession statement;   // the bank statement being balanced, once given
    PendingImport import;         // the import's files the next save writes
};

// One ledrik: main builds one and hands it down to the functions that use it, and each
// in-process test builds its own. Never copied, as its drive lock cannot be; a fresh
// one may be moved in.
struct LedrikState {
    char account_name[ACCOUNT_NAME_SIZE] = {};
    CategoryTable category_table;
    BalanceRecord balance_table[BALANCE_ROWS];
    Register reg;                 // entry_table with the list of the open account
    uint16_t capacity = 0;
    int16_t slots_left = 0;
    int32_t disk_records_left = 0;
    // The files the drive can still create beside those the save needs at once. An
    // entry takes none; a year that joins the save takes one.
    int32_t disk_inodes_left = INT32_MAX;
    // What both disk counts are worked out from.
    DiskBudget budget;
    char default_drive = 'C';
    int16_t commands_off = 0;
    // The keys an editor handed back for the next read of its caller.
    PushBackStack pushed_keys;
    unsigned memory_bytes = 0;   // what memory_budget works from
    OpenAccount account;
    // The drive of the open account, from open_account until run_account returns; apart
    // from OpenAccount, which a failed save copies back, since a lock is not copied.
    HeldLock drive_lock;
    // A save has told the user that no private place for the commit lock could be had;
    // said once a run, however often the saves meet it.
    bool told_no_lock_place = false;
    // The account named on the command line opens straight into the statement screen.
    bool statement_first = false;
    // The bank download the account named on the command line opens into; empty once
    // it was taken up (or when none was given).
    std::string import_file;
};

// The slots of the state's register, by short names.
inline RegisterEntry& slot(LedrikState& s, SlotRef i) { return s.reg.entry_table[i]; }
inline const RegisterEntry& slot(const LedrikState& s, SlotRef i) { return s.reg.entry_table[i]; }
inline EntryRecord& entry_at(LedrikState& s, SlotRef i) { return slot(s, i).entry; }
inline const EntryRecord& entry_at(const LedrikState& s, SlotRef i) { return slot(s, i).entry; }
// The disk budget LEFT and the full-disk question take: the entries that fit, no more
// than the files the drive can still create allow.
inline int32_t disk_left(const LedrikState& s) { return std::min(s.disk_records_left, s.disk_inodes_left); }
// open_account refused the account or the user left its questions.
inline bool quitting(const LedrikState& s) { return s.account.quit_flag != 0; }
