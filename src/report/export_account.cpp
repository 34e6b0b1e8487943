// Reading an account for an export through the report's own readers, so the files
// are found, checked and reported on as in a report. Balances are summed in 64 bits.
#include "export_account.h"

#include "files/drives.h"
#include "report_message.h"
#include "report_names.h"
#include "report_run.h"
#include "report_state.h"

#include <algorithm>

namespace {

// The entries of a data file read whole, each year's but the given one skipped when a
// year is given; false, with the report's message, when the file ends before its
// count of entries.
bool take_entries(const ReportDataFile& file, std::optional<int> year, int64_t& balance,
                  std::vector<ExportEntry>& out) {
    if (file.short_read) {
        show_report_message(MSG_ERROR_READING_INPUT);
        return false;
    }
    for (std::size_t i = 0; i < file.whole_records; ++i) {
        EntryRecord e = file.entry(i);
        if (year && date_year(e.date) != *year) continue;
        // (The checked amount arithmetic belongs here once there is one.)
        balance += e.amount;
        out.push_back({e, balance});
    }
    return true;
}

// One year file. A report skips a missing one; an export cannot, since its entries
// would be lost from every later balance, so a missing one is said to be missing.
std::optional<ReportDataFile> open_year_file(int year) {
    std::string name = year_file_name(report_run.current_file, year);
    std::optional<ReportDataFile> file = open_data_file(name, true);
    if (!file && !drive_file_exists(name)) show_report_message(MSG_NO_FILE, name);
    return file;
}

// The earliest year of the account: its first year file's, or an entry's before it;
// with neither, the year of its default date (at creation the year chosen).
int earliest_year(const AccountHeader& h, const std::vector<ExportEntry>& entries) {
    int year = h.first_year != 0 ? h.first_year : LAST_REPORT_YEAR + 1;
    for (const ExportEntry& e : entries) year = std::min(year, date_year(e.entry.date));
    return year <= LAST_REPORT_YEAR ? year : date_year(h.last_date);
}

}  // namespace

bool read_account_export(std::optional<int> year, AccountExport& out) {
    out = AccountExport{};
    if (!take_report_names()) return false;
    const ReportRun& run = report_run;
    std::optional<ReportDataFile> current = open_data_file(run.current_file, false);
    if (!current) return false;
    // Damage in the current file is told before any year file is read.
    if (current->short_read) {
        show_report_message(MSG_ERROR_READING_INPUT);
        return false;
    }
    const AccountHeader h = parse_current_file(current->bytes).header;
    const bool has_years = h.first_year != 0;
    if (has_years && (h.first_year < FIRST_REPORT_YEAR || h.last_year > LAST_REPORT_YEAR || h.last_year < h.first_year)) {
        show_report_message(MSG_EXPORT_BAD_YEARS, run.current_file, static_cast<int>(h.first_year),
                            static_cast<int>(h.last_year));
        return false;
    }
    out.name = std::string(title_account_name(run.account_name));
    out.type = h.account_type;

    // The balance before the first entry exported: the opening balance, or the year's
    // starting balance: its year file's, before the first year file the opening
    // balance, after the last the reconciled balance.
    int from = has_years ? h.first_year : 1, to = has_years ? h.last_year : 0;
    int64_t balance = year && has_years && *year > h.last_year ? h.reconciled_balance : h.opening_balance;
    if (year) {
        from = std::max(from, *year);
        to = std::min(to, *year);
    }
    out.opening_balance = balance;
    for (int y = from; y <= to; ++y) {
        std::optional<ReportDataFile> file = open_year_file(y);
        if (!file) return false;
        if (year) out.opening_balance = balance = parse_year_file(file->bytes).header.starting_balance;
        if (!take_entries(*file, std::nullopt, balance, out.entries)) return false;
    }
    if (!take_entries(*current, year, balance, out.entries)) return false;
    out.opening_year = year ? *year : earliest_year(h, out.entries);
    return true;
}
