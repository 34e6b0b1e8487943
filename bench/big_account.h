// The report benchmarks' big account: a year file of 32,767 entries of 1986 and a
// current file of 9,999, every kind, some with a check number and a category.
#pragma once
#include "entries.h"

#include <string>
#include <vector>

constexpr int YEAR_ENTRIES = 32767;
constexpr int CURRENT_ENTRIES = 9999;

// Entries spread over the days of 1986, every kind, some with a check number and a
// category.
inline std::vector<EntryRecord> entries_of_1986(int count, bool cleared) {
    std::vector<EntryRecord> out;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        long day = static_cast<long>(i) * 336 / count;
        PackedDate d = date_of(1986, static_cast<int>(day / 28) + 1, 1 + static_cast<int>(day % 28));
        uint16_t kind = i % 3 == 0 ? FLAG_CREDIT : i % 3 == 1 ? FLAG_DEBIT_ITEM : FLAG_DEBIT_PLAIN;
        EntryRecord e = make_entry(d, kind, static_cast<int16_t>(kind == FLAG_DEBIT_ITEM ? 100 + i % 9000 : 0),
                                   "ENTRY " + std::to_string(i), kind == FLAG_CREDIT ? 12345 : -4321,
                                   static_cast<uint16_t>(i % 4));
        if (cleared) e.flags |= FLAG_CLEARED;
        out.push_back(e);
    }
    return out;
}
