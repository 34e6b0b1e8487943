// Account files written with the record encoders.
#include "account_files.h"

#include "entries.h"

void put_current_file(const TempDrive& drive, const std::string& name, const AccountHeader& header,
                      const std::vector<EntryRecord>& entries) {
    put_file(drive, name + ".CUR", encode_current_file(header, entries));
}

void put_current_file(const TempDrive& drive, const std::string& name, AccountType type, Amount brought_forward,
                      const std::vector<EntryRecord>& entries) {
    AccountHeader h;
    h.account_type = type;
    h.opening_balance = brought_forward;
    h.reconciled_balance = brought_forward;
    put_current_file(drive, name, h, entries);
}

void put_reconciled_account(const TempDrive& drive, const std::string& name, AccountType type, Amount opening,
                            Amount reconciled, int first_year, int last_year, const std::vector<EntryRecord>& entries) {
    AccountHeader h;
    h.account_type = type;
    h.opening_balance = opening;
    h.reconciled_balance = reconciled;
    h.first_year = static_cast<int16_t>(first_year);
    h.last_year = static_cast<int16_t>(last_year);
    // This takes the date of the vector's last entry, not the latest date in it, so the order of
    // the entries matters. With no entries, a first_year of 1986 gives 1 January 1986 and a
    // first_year of 0 gives 1 January 1990.
    h.last_date = entries.empty() ? date_of(first_year ? first_year : 1990, 1, 1) : entries.back().date;
    put_current_file(drive, name, h, entries);
}

void put_year_file(const TempDrive& drive, const std::string& name, int year, AccountType type,
                   Amount starting_balance, std::vector<EntryRecord> entries) {
    ReconciledHeader h;
    h.account_type = type;
    h.starting_balance = starting_balance;
    // The entries came by value, so the marks do not reach the caller's own records.
    for (EntryRecord& e : entries) e.flags |= FLAG_CLEARED;
    // The year's name is derived from the current file's full name: HOUSE.CUR with 1986 gives
    // HOUSE.986.
    put_file(drive, year_file_name(name + ".CUR", year), encode_year_file(h, entries));
}

void put_categories(const TempDrive& drive, const std::vector<std::string>& names) {
    CategoryTable t;
    // The old count is the index and the count then grows, so the first name goes to index 0 and
    // two names leave a count of 2.
    for (const std::string& n : names) set_category_name(t, t.category_count++, n);
    put_file(drive, "CATALOG.LST", encode_category_file(t));
}

void put_deposits(const TempDrive& drive, const std::string& name, int count) {
    std::vector<EntryRecord> entries;
    for (int i = 1; i <= count; ++i)
        entries.push_back(make_entry(date_of(1986, 2, 1), FLAG_CREDIT, 0, "DEPOSIT " + std::to_string(i), 100));
    put_current_file(drive, name, ACCOUNT_CHECKING, 0, entries);
}

EntryRecord cleared(EntryRecord e) {
    e.flags |= FLAG_CLEARED;
    return e;
}

std::vector<uint8_t> year_file(Amount start, const std::vector<EntryRecord>& records, AccountType type) {
    return encode_year_file(ReconciledHeader{1, 0, type, start}, records);
}
