// Dates and entries as tests write them: one date helper (the full year, month 1 to
// 12, day) and one entry builder, both giving the records the files hold.
#pragma once
#include "files/records.h"

#include <cstdint>
#include <string>

// The stored date of a calendar day: date_of(1986, 3, 15) is 15 March 1986.
constexpr PackedDate date_of(int year, int month, int day) {
    return pack_date(year - DATE_BASE_YEAR, month - 1, day);
}

// The whole date of a calendar day of any year to 2411: day_of(2028, 1, 2) is
// 2 January 2028, in epoch 1.
constexpr EntryDate day_of(int year, int month, int day) { return make_entry_date(year, month - 1, day); }

// An entry of the kind (FLAG_CREDIT, FLAG_DEBIT_PLAIN or FLAG_DEBIT_ITEM, with any
// other flag bits), check number, description, amount in cents as stored (signed) and
// category.
EntryRecord make_entry(PackedDate date, uint16_t kind, int16_t check, const std::string& description,
                       Amount amount = 0, uint16_t category = 0);
// The same for a date of any year: the epoch goes into the flags.
EntryRecord make_entry(EntryDate date, uint16_t kind, int16_t check, const std::string& description,
                       Amount amount = 0, uint16_t category = 0);
