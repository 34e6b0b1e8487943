// The account audit: a sound account with two year files, a gap year and a statement
// history holds (no fault); then one crafted fault of each kind the audit checks, each
// told in its one line naming the file and the entry.
#include "account_audit.h"
#include "entries.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds the files of a small account in memory, damages them one way at a time and compares the
// audit's whole list of messages with the expected one. The year files come from a helper that
// takes a starting balance and entries, and the sound account chains them so that each year starts
// where the one before it ended. Each fault case gets a new copy of that account, changes it
// through its own function and hands it to the audit. The balances depend on one another, so a
// change to the sound account's amounts also touches the expected texts.
std::vector<uint8_t> year(int16_t type, Amount start, const std::vector<EntryRecord>& entries) {
    std::vector<EntryRecord> stored;
    for (EntryRecord e : entries) {
        // Entries of a year file carry the cleared mark, while the audit faults the same mark in
        // the current file. The callers can therefore pass plain entries.
        e.flags |= FLAG_CLEARED;
        stored.push_back(e);
    }
    return encode_year_file(ReconciledHeader{1, 0, type, start}, stored);
}

// HOUSE: opened at 100.00; 2024 holds +50.00 and -20.00, 2025 is a gap year, 2026
// holds +10.00; the current file holds two entries of 2027.
AuditFiles sound_house() {
    AuditFiles f;
    f.account = "HOUSE";
    // The balances chain in cents: 10000 + 5000 - 2000 = 13000 starts 2025, which has no entries
    // and so passes 13000 on to 2026, and 13000 + 1000 = 14000 is the reconciled balance in the
    // header below.
    f.years[2024] = year(0, 10000, {make_entry(date_of(2024, 3, 1), FLAG_CREDIT, 0, "DEP", 5000),
                                    make_entry(date_of(2024, 4, 1), FLAG_DEBIT_ITEM, 101, "CHECK", -2000)});
    f.years[2025] = year(0, 13000, {});
    f.years[2026] = year(0, 13000, {make_entry(date_of(2026, 1, 5), FLAG_CREDIT, 0, "DEP", 1000)});
    // The messages name year files this way, 2024 as HOUSE.24. A case that adds a year has to add
    // its name too.
    for (auto& [y, bytes] : f.years) f.year_names[y] = "HOUSE." + std::to_string(y - 2000);
    AccountHeader h{1, 2, 0, 10000, 14000, 2024, 2026, date_of(2027, 1, 2)};
    f.current = encode_current_file(h, std::vector<EntryRecord>{make_entry(date_of(2027, 1, 1), FLAG_CREDIT, 0, "DEP", 700),
                                                                 make_entry(date_of(2027, 1, 2), FLAG_DEBIT_PLAIN, 0, "WD", -300)});
    f.statements = "2026-01-31,140.00,2026-02-02,F,1,0.00\r\n2026-12-31,140.00,2027-01-02,F,0,0.00\r\n";
    return f;
}

TEST(AccountAudit, ASoundAccountHolds) {
    EXPECT_EQ(audit_account(sound_house()), std::vector<std::string>{});
    AuditFiles fresh;
    fresh.account = "NEW";
    // A new account has no year files and no statements: both years are 0, and the opening and
    // reconciled balances are equal.
    fresh.current = encode_current_file(AccountHeader{1, 0, 1, 500, 500, 0, 0, date_of(2027, 1, 1)}, {});
    EXPECT_EQ(audit_account(fresh), std::vector<std::string>{});
}

TEST(AccountAudit, EachFaultIsToldInOneLine) {
    struct Case {
        const char* name;
        std::function<void(AuditFiles&)> craft;
        std::string fault;
    };
    // Replaces the header and keeps the entries, which are copied out before the file is
    // overwritten. The count is taken from them, so the cases can pass 0 for it.
    auto header = [](AuditFiles& f, AccountHeader h) {
        CurrentFileView v = parse_current_file(f.current);
        std::vector<EntryRecord> entries;
        for (std::size_t i = 0; i < record_count(v.records); ++i) entries.push_back(record_at(v.records, i));
        h.entry_count = static_cast<int16_t>(entries.size());
        f.current = encode_current_file(h, entries);
    };
    // Each case must break one rule and leave the others whole, since a second message would fail
    // the comparison. The file cut short by one byte, for example, has to give its count fault
    // without a balance fault beside it.
    const Case cases[] = {
        {"a year file missing in the years", [](AuditFiles& f) { f.years.erase(2025); },
         "HOUSE.25: MISSING: THE CURRENT FILE NAMES THE YEARS 2024 TO 2026"},
        {"a year file outside the years", [](AuditFiles& f) { f.years[2023] = year(0, 10000, {}); f.year_names[2023] = "HOUSE.23"; },
         "HOUSE.23: OUTSIDE THE YEARS 2024 TO 2026 OF THE CURRENT FILE"},
        {"years that run backwards", [&](AuditFiles& f) { header(f, AccountHeader{1, 0, 0, 10000, 14000, 2026, 2024, date_of(2027, 1, 2)}); },
         "HOUSE.CUR: NAMES YEAR FILES FROM 2026 TO 2024"},
        {"a starting balance off the year before", [](AuditFiles& f) {
             // The entry shrinks to 9.00 as the start grows to 131.00, so the year still ends at
             // 140.00 and the reconciled balance raises no second fault.
             f.years[2026] = year(0, 13100, {make_entry(date_of(2026, 1, 5), FLAG_CREDIT, 0, "DEP", 900)}); },
         "HOUSE.26: STARTING BALANCE 131.00, NOT 130.00 (THE END OF 2025)"},
        {"a first year off the opening balance", [&](AuditFiles& f) { header(f, AccountHeader{1, 0, 0, 9000, 14000, 2024, 2026, date_of(2027, 1, 2)}); },
         "HOUSE.24: STARTING BALANCE 100.00, NOT 90.00 (THE OPENING BALANCE)"},
        {"a reconciled balance off the last year", [&](AuditFiles& f) { header(f, AccountHeader{1, 0, 0, 10000, 14100, 2024, 2026, date_of(2027, 1, 2)}); },
         "HOUSE.CUR: RECONCILED BALANCE 141.00, NOT 140.00 (THE END OF 2026)"},
        {"an entry of another year", [](AuditFiles& f) { f.years[2026] = year(0, 13000, {make_entry(date_of(2025, 12, 31), FLAG_CREDIT, 0, "DEP", 1000)}); },
         "HOUSE.26 ENTRY 1 (2025-12-31): NOT OF 2026"},
        {"entries out of date order", [](AuditFiles& f) {
             // The same two entries swapped: their sum still brings the year to 130.00, so the
             // order is the one thing wrong.
             f.years[2024] = year(0, 10000, {make_entry(date_of(2024, 4, 1), FLAG_DEBIT_ITEM, 101, "CHECK", -2000),
                                             make_entry(date_of(2024, 3, 1), FLAG_CREDIT, 0, "DEP", 5000)}); },
         "HOUSE.24 ENTRY 2 (2024-03-01): DATED BEFORE THE ENTRY ABOVE IT"},
        {"a year file of another account type", [](AuditFiles& f) { f.years[2025] = year(2, 13000, {}); },
         "HOUSE.25: ACCOUNT TYPE 2, NOT 0 AS THE CURRENT FILE'S"},
        {"a year file cut short", [](AuditFiles& f) { f.years[2026].resize(f.years[2026].size() - 1); },
         "HOUSE.26: HOLDS FEWER ENTRIES THAN ITS COUNT OF 1"},
        {"a current entry marked cleared", [&](AuditFiles& f) {
             // Encoded afresh because the header helper would keep the old unmarked entries; the
             // count and last date are those of the single entry.
             f.current = encode_current_file(AccountHeader{1, 1, 0, 10000, 14000, 2024, 2026, date_of(2027, 1, 1)},
                 std::vector<EntryRecord>{make_entry(date_of(2027, 1, 1), FLAG_CREDIT | FLAG_CLEARED, 0, "DEP", 700)}); },
         "HOUSE.CUR ENTRY 1 (2027-01-01): MARKED CLEARED IN THE CURRENT FILE"},
        {"a statement line that cannot be read", [](AuditFiles& f) { *f.statements += "2027-01-31,1.0,2027-02-01,F,0,0.00\r\n"; },
         "HOUSE.STM LINE 3: CANNOT BE READ"},
        {"statements out of date order", [](AuditFiles& f) { *f.statements += "2026-06-30,140.00,2027-01-02,F,0,0.00\r\n"; },
         "HOUSE.STM LINE 3: DATED BEFORE THE STATEMENT ABOVE IT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AuditFiles f = sound_house();
        c.craft(f);
        // Comparing the whole list also catches a fault reported twice or an unexpected one beside
        // it.
        EXPECT_EQ(audit_account(f), std::vector<std::string>{c.fault});
    }
}

}  // namespace
