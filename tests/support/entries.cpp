// The one entry builder of the tests.
#include "entries.h"

// Builds entry records field by field; the overload for a whole date goes through this one first.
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

EntryRecord make_entry(EntryDate date, uint16_t kind, int16_t check, const std::string& description, Amount amount,
                       uint16_t category) {
    EntryRecord e = make_entry(date.date, kind, check, description, amount, category);
    // This comes after the call above, which assigns the flags as a whole and would wipe out an
    // epoch set earlier.
    set_entry_date(e, date);
    return e;
}
