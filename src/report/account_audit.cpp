// The audit's checks, file by file, in the order the account is read: the current
// file's header, the year files from the first to the last, the current file's
// entries, the statement history.
#include "account_audit.h"

#include "files/iso_text.h"
#include "files/statement_file.h"

#include <algorithm>

namespace {

// Compares the bytes of one account's files with one another and gathers the disagreements as
// lines of text. audit_account starts from the current file's header, because the range of years
// and the opening balance that the rest is judged by come from it. A balance is then carried from
// the opening balance through check_year, year by year, and what comes out is held against the
// header's reconciled balance. The helpers share one Audit and append to its fault list, so the
// order of the calls is the order of the lines. An unreadable header or an impossible range of
// years ends the audit early.
constexpr uint16_t KIND_FLAGS = FLAG_CREDIT | FLAG_DEBIT_PLAIN | FLAG_DEBIT_ITEM;

// Refers to the caller's files instead of copying them, so it must not outlive them.
struct Audit {
    const AuditFiles& files;
    std::vector<std::string> faults;
    void fault(const std::string& file, const std::string& what) { faults.push_back(file + ": " + what); }
    void entry_fault(const std::string& file, std::size_t i, const EntryRecord& e, const std::string& what) {
        faults.push_back(file + " ENTRY " + std::to_string(i + 1) + " (" + iso_date(entry_date(e)) + "): " + what);
    }
};

// Takes the name found on the drive; without one the name is built from the account and the year,
// so a missing file can still be named in its fault.
std::string year_name(const AuditFiles& f, int year) {
    auto it = f.year_names.find(year);
    return it != f.year_names.end() ? it->second : year_file_name(f.account + ".CUR", year);
}

// Exactly one kind on every stored entry; never a deleted mark on disk.
void check_flags(Audit& a, const std::string& file, std::size_t i, const EntryRecord& e) {
    uint16_t kinds = e.flags & KIND_FLAGS;
    // Comparing with one flag at a time refuses an entry with no kind as well as one with two:
    // credit and plain debit together equal none of the three.
    if (kinds != FLAG_CREDIT && kinds != FLAG_DEBIT_PLAIN && kinds != FLAG_DEBIT_ITEM)
        a.entry_fault(file, i, e, "NOT EXACTLY ONE KIND OF ENTRY");
    if (e.flags & FLAG_DELETED) a.entry_fault(file, i, e, "MARKED DELETED ON DISK");
}

// One year file: whole, of the account's type, starting where the year before ended
// (as that year's file has it, so one fault is told once), its entries cleared, of its
// own year and in date order. Gives the balance at its end; none when a file missing
// or cut short leaves it unknown, and then the next year's start is not judged.
std::optional<int64_t> check_year(Audit& a, const AccountHeader& h, int year, std::optional<int64_t> expected_start,
                                  const std::string& before) {
    const std::string name = year_name(a.files, year);
    auto it = a.files.years.find(year);
    if (it == a.files.years.end()) {
        a.fault(name, "MISSING: THE CURRENT FILE NAMES THE YEARS " + std::to_string(h.first_year) + " TO " +
                          std::to_string(h.last_year));
        return std::nullopt;
    }
    YearFileView v = parse_year_file(it->second);
    if (v.status == DataFileStatus::short_header || v.status == DataFileStatus::negative_count) {
        a.fault(name, "ITS HEADER CANNOT BE READ");
        return std::nullopt;
    }
    // A file with too few records goes on from here, so the entries it does hold are still
    // checked.
    const bool whole = v.status != DataFileStatus::short_record;
    if (!whole) a.fault(name, "HOLDS FEWER ENTRIES THAN ITS COUNT OF " + std::to_string(v.header.entry_count));
    if (v.header.account_type != h.account_type)
        a.fault(name, "ACCOUNT TYPE " + std::to_string(v.header.account_type) + ", NOT " + std::to_string(h.account_type) +
                          " AS THE CURRENT FILE'S");
    if (expected_start && v.header.starting_balance != *expected_start)
        a.fault(name, "STARTING BALANCE " + decimal_amount(v.header.starting_balance) + ", NOT " +
                          decimal_amount(*expected_start) + " (" + before + ")");
    // Counts from the file's own starting balance even when that was just faulted. If 1000 was
    // expected, the file starts at 900 and its entries add 50, then 950 is handed on, and a next
    // year starting at 950 gets no fault.
    int64_t balance = v.header.starting_balance;
    std::optional<EntryDate> previous;
    for (std::size_t i = 0; i < record_count(v.records); ++i) {
        EntryRecord e = record_at(v.records, i);
        check_flags(a, name, i, e);
        if (!(e.flags & FLAG_CLEARED)) a.entry_fault(name, i, e, "NOT MARKED CLEARED");
        if (entry_date(e).full_year() != year) a.entry_fault(name, i, e, "NOT OF " + std::to_string(year));
        if (previous && entry_date(e) < *previous) a.entry_fault(name, i, e, "DATED BEFORE THE ENTRY ABOVE IT");
        // Moves on even after a fault: of entries dated the 5th, 2nd and 3rd, the 2nd is told and
        // the 3rd is not.
        previous = entry_date(e);
        balance += e.amount;
    }
    if (!whole) return std::nullopt;
    return balance;
}

void check_statements(Audit& a) {
    if (!a.files.statements) return;
    const std::string name = a.files.account + STATEMENT_FILE_EXTENSION;
    StatementFile history = parse_statement_file(*a.files.statements);
    for (int line : history.damaged) a.fault(name + " LINE " + std::to_string(line), "CANNOT BE READ");
    std::optional<EntryDate> previous;
    for (std::size_t i = 0; i < history.lines.size(); ++i) {
        // A line without a record leaves `previous` alone, so the dates on either side of it are
        // still compared.
        if (!history.lines[i].record) continue;
        EntryDate date = history.lines[i].record->statement_date;
        if (previous && date < *previous)
            a.fault(name + " LINE " + std::to_string(i + 1), "DATED BEFORE THE STATEMENT ABOVE IT");
        previous = date;
    }
}

}  // namespace

std::vector<std::string> audit_account(const AuditFiles& files) {
    Audit a{files, {}};
    const std::string current = files.account + ".CUR";
    CurrentFileView v = parse_current_file(files.current);
    if (v.status == DataFileStatus::short_header || v.status == DataFileStatus::negative_count) {
        a.fault(current, "ITS HEADER CANNOT BE READ");
        return a.faults;
    }
    const AccountHeader& h = v.header;
    if (v.status == DataFileStatus::short_record)
        a.fault(current, "HOLDS FEWER ENTRIES THAN ITS COUNT OF " + std::to_string(h.entry_count));
    const bool has_years = h.first_year != 0;
    // Has to come before the loop over the years, which would otherwise look for a file for every
    // year of a senseless range.
    if (has_years && (h.first_year < DATE_FIRST_YEAR || h.last_year > DATE_LAST_YEAR || h.last_year < h.first_year)) {
        a.fault(current, "NAMES YEAR FILES FROM " + std::to_string(h.first_year) + " TO " + std::to_string(h.last_year));
        return a.faults;
    }
    for (const auto& [year, bytes] : files.years)
        if (!has_years || year < h.first_year || year > h.last_year)
            a.fault(year_name(files, year), has_years ? "OUTSIDE THE YEARS " + std::to_string(h.first_year) + " TO " +
                                                             std::to_string(h.last_year) + " OF THE CURRENT FILE"
                                                       : "THERE, BUT THE CURRENT FILE NAMES NO YEAR FILE");
    std::optional<int64_t> balance = h.opening_balance;
    std::string before = "THE OPENING BALANCE";
    // Without year files the loop does not run, and the opening balance itself is held against the
    // reconciled balance below.
    for (int year = has_years ? h.first_year : 1; has_years && year <= h.last_year; ++year) {
        // An unknown balance lasts until the next file that is whole: with 2021 missing from 2020
        // to 2022, the start of 2022 is not judged, but its end is known and can be held against
        // the reconciled balance.
        balance = check_year(a, h, year, balance, before);
        before = "THE END OF " + std::to_string(year);
    }
    if (balance && h.reconciled_balance != *balance)
        a.fault(current, "RECONCILED BALANCE " + decimal_amount(h.reconciled_balance) + ", NOT " + decimal_amount(*balance) +
                             " (" + before + ")");
    for (std::size_t i = 0; i < record_count(v.records); ++i) {
        EntryRecord e = record_at(v.records, i);
        check_flags(a, current, i, e);
        if (e.flags & FLAG_CLEARED) a.entry_fault(current, i, e, "MARKED CLEARED IN THE CURRENT FILE");
    }
    check_statements(a);
    return a.faults;
}
