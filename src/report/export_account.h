// An account's entries as an export takes them, left in the bytes its files were read
// into: every year file, then the current file, each in stored order; or one year's
// file and the current entries of that year, and those dated before it.
#pragma once
#include "files/records.h"
#include "report_state.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// One entry's record as it stands in the bytes of its file.
using RecordBytes = std::span<const uint8_t, ENTRY_RECORD_SIZE>;

// The running balance goes from the opening balance across all the entries taken; with
// a year, from that year's starting balance, which does not hold the current entries
// dated before the year.
struct AccountExport {
    std::string name;              // the account name, as the report titles show it
    AccountType type = ACCOUNT_CHECKING;
    int opening_year = 0;          // the year whose 1 January the opening balance stands on
    int64_t opening_balance = 0;   // the balance before the first entry exported, as the
                                   // register runs it: with a year, the year's starting one
    std::vector<RecordBytes> entries;           // in the order taken, into files
    std::vector<RecordBytes> earlier;           // with a year, current entries dated before it
    std::vector<std::vector<uint8_t>> files;    // the bytes of the files read

    AccountExport() = default;
    // The entries point into the files' bytes, which move with them but never copy.
    AccountExport(AccountExport&&) = default;
    AccountExport& operator=(AccountExport&&) = default;
    AccountExport(const AccountExport&) = delete;
    AccountExport& operator=(const AccountExport&) = delete;
};

// Reads the account named by the settings of rep, its names taken and its files read
// as a report takes and reads them. False when a file cannot be read or is damaged:
// its message has been shown (a year file missing in the range included).
bool read_account_export(Ledrep& rep, std::optional<int> year, AccountExport& out);
