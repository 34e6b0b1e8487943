// The program-wide state of ledrik: the buffers and tables allocated once at start-up,
// the two capacity budgets, the default drive and the command-keys switch.
#pragma once
#include "records.h"
#include "register_list.h"

#include <cstdint>
#include <string>
#include <vector>

// The entry table holds 10,000 slots: slot 0 anchors the balance, so 9,999 entries
// fit and LEFT keeps to its four-digit field.
constexpr uint16_t ENTRY_TABLE_SLOTS = 10000;
constexpr unsigned MEMORY_RESERVE_BYTES = 3000;
constexpr unsigned ACCOUNT_NAME_SIZE = 15;   // 14 characters and the terminator
constexpr unsigned AMOUNT_TEXT_SIZE = 20;
constexpr unsigned BALANCE_ROWS = 33;
constexpr unsigned BALANCE_ROW_SIZE = 19;

inline constexpr char BANNER[] = "Ledrik  Ver 2.03\n";
inline constexpr char MSG_ALLOCATING_MEMORY[] = "ERROR: ALLOCATING MEMORY";
inline constexpr char MSG_NEED_DISK_SPACE[] = "SORRY - YOU NEED MORE SPACE ON DISK TO RUN PROGRAM.";

// How a run is set up: the programs use the defaults, tests choose a data directory
// and a smaller table.
struct LedrikConfig {
    std::string start_dir;   // drive C; empty: the working directory
    unsigned memory_bytes = ENTRY_TABLE_SLOTS * REGISTER_SLOT_BYTES + MEMORY_RESERVE_BYTES;
};

struct LedrikState {
    char amount_text[AMOUNT_TEXT_SIZE] = {};
    char account_name[ACCOUNT_NAME_SIZE] = {};
    CategoryTable category_table;
    char balance_table[BALANCE_ROWS][BALANCE_ROW_SIZE] = {};
    Register reg;                 // entry_table with the list of the open account
    uint16_t capacity = 0;
    int16_t slots_left = 0;
    int32_t disk_records_left = 0;
    char default_drive = 'C';
    int16_t commands_off = 0;
    unsigned memory_bytes = 0;   // what memory_budget works from
};

extern LedrikState ledrik_state;
