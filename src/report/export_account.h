// An account's entries as an export takes them: every year file from the first to the
// last, then the current file, each in stored order, the running balance carried
// from the opening balance across them; or one year's file and the current entries
// of that year, from that year's starting balance.
#pragma once
#include "files/records.h"
#include "report_state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ExportEntry {
    EntryRecord entry;
    int64_t balance = 0;   // the running balance after the entry, as the register's BALANCE
};

struct AccountExport {
    std::string name;              // the account name, as the report titles show it
    AccountType type = ACCOUNT_CHECKING;
    int opening_year = 0;          // the year whose 1 January the opening balance stands on
    int64_t opening_balance = 0;   // the balance before the first entry exported
    std::vector<ExportEntry> entries;
};

// Reads the account named by the settings of rep, its names taken and its files read
// as a report takes and reads them. False when a file cannot be read or is damaged:
// its message has been shown (a year file missing in the range included).
bool read_account_export(Ledrep& rep, std::optional<int> year, AccountExport& out);
