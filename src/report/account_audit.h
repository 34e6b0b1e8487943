// The audit of an account's files, as `ledrep --check` makes it: what the header says
// against the year files on the drive, each year's starting balance against the end of
// the year before, the reconciled balance against the end of the last year, each entry
// against the file it is in, and the statement history. A pure pass over the bytes the
// caller read; every fault is one line naming the file and, where there is one, the
// entry (counted from 1) or the line.
#pragma once
#include "files/records.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct AuditFiles {
    std::string account;                                    // the account name (HOUSE)
    std::vector<uint8_t> current;                           // NAME.CUR's bytes
    std::map<int, std::vector<uint8_t>> years;              // every year file on the drive, by year
    std::map<int, std::string> year_names;                  // each one's name as on the drive
    std::optional<std::string> statements;                  // NAME.STM's text, when there is one
};

std::vector<std::string> audit_account(const AuditFiles& files);
