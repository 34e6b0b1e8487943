// Reading an account for an export through the report's own readers, so the files
// are found, checked and reported on as in a report.
// A file that is there but cannot be opened gives no message here: the caller says it.
#include "export_account.h"

#include "files/drives.h"
#include "report_message.h"
#include "report_names.h"
#include "report_run.h"
#include "report_state.h"

#include "files/year_range.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

// The entries of a data file read whole; when a year is given, those of later years
// are skipped and those of earlier ones are the export's earlier entries. The file's
// bytes go to the export with them. False, with the report's message, when the file
// ends before its count of entries.
bool take_entries(Ledrep& rep, ReportDataFile& file, std::optional<int> year, AccountExport& out) {
    if (file.short_read) {
        show_report_message(rep, MSG_ERROR_READING_INPUT);
        return false;
    }
    const uint8_t* records = file.bytes.data() + file.header_size;
    for (std::size_t i = 0; i < file.whole_records; ++i) {
        RecordBytes record(records + i * ENTRY_RECORD_SIZE, ENTRY_RECORD_SIZE);
        const int entry_year = entry_date(decode_entry(record)).full_year();
        if (!year || entry_year == *year) out.entries.push_back(record);
        else if (entry_year < *year) out.earlier.push_back(record);
    }
    // Moving the bytes keeps them where they are, so the records taken stay valid.
    out.files.push_back(std::move(file.bytes));
    return true;
}

// The earliest year of the account: its first year file's, or an entry's before it;
// with neither, the year of its default date (at creation the year chosen).
int earliest_year(const AccountHeader& h, const std::vector<RecordBytes>& entries) {
    int year = h.first_year != 0 ? h.first_year : LAST_REPORT_YEAR + 1;
    for (RecordBytes e : entries) year = std::min(year, entry_date(decode_entry(e)).full_year());
    return year <= LAST_REPORT_YEAR ? year : header_last_date(h).full_year();
}

// The files of an export as one reading found them: the current file, the year files
// of the years it names (or the one year asked for), and the year files on the drive
// against the header.
struct ExportFiles {
    std::optional<std::vector<uint8_t>> current;
    std::map<int, std::optional<std::vector<uint8_t>>> years;
    std::set<int> exists;   // years whose file is there but could not be read
    YearRangeCheck range;
};

ExportFiles gather_export_files(const ReportRun& run, SteadyRead& read, std::optional<int> year) {
    ExportFiles files;
    files.current = steady_read_file(read, remove_blanks(run.current_file)).to_optional();
    if (!files.current) return files;
    CurrentFileView view = parse_current_file(*files.current);
    if (view.status == DataFileStatus::short_header) return files;
    const AccountHeader& h = view.header;
    files.range = check_year_range(remove_blanks(run.current_file), h);
    if (files.range.fault != YearRangeFault::none) return files;
    // Every year the current file names; with a year, that one, also when the current
    // file does not name it (a report of the year reads it all the same).
    const bool has_years = h.first_year != 0;
    const int from = year ? *year : has_years ? h.first_year : 1;
    const int to = year ? *year : has_years ? h.last_year : 0;
    for (int y = from; y <= to; ++y) {
        std::string name = remove_blanks(year_file_name(run.current_file, y));
        files.years[y] = steady_read_file(read, name).to_optional();
        if (!files.years[y] && steady_file_exists(read, name)) files.exists.insert(y);
    }
    return files;
}

// Room for every entry the files can hold, so the list is made once: the bytes read,
// headers and all, over the size of an entry.
std::size_t entry_room(const ExportFiles& files) {
    std::size_t bytes = files.current ? files.current->size() : 0;
    for (const auto& [y, year] : files.years) bytes += year ? year->size() : 0;
    return bytes / ENTRY_RECORD_SIZE;
}

// An account whose year files the header does not cover is not exported, as ledrik
// does not open it: entries of a year file outside the years would be left out.
bool year_files_agree(Ledrep& rep, const YearRangeCheck& range, const AccountHeader& h) {
    const std::string& current = rep.run.current_file;
    switch (range.fault) {
    case YearRangeFault::none: return true;
    case YearRangeFault::bad_years:
        show_report_message(rep, MSG_BAD_YEARS, current, h.first_year, h.last_year);
        break;
    case YearRangeFault::stray_year_file:
        if (h.first_year == 0) show_report_message(rep, MSG_STRAY_YEAR_FILE_NO_YEARS, range.file, current);
        else show_report_message(rep, MSG_STRAY_YEAR_FILE, range.file, current, h.first_year, h.last_year);
        break;
    }
    return false;
}

}  // namespace

bool read_account_export(Ledrep& rep, std::optional<int> year, AccountExport& out) {
    out = AccountExport{};
    if (!take_report_names(rep)) return false;
    ReportRun& run = rep.run;
    // Every file of the export is read in one steady reading, so they all show the
    // same save; nothing is told until then.
    ExportFiles files;
    if (read_account_steadily(rep, [&](SteadyRead& read) { files = gather_export_files(run, read, year); }) !=
        AccountReading::read)
        return false;
    out.entries.reserve(entry_room(files));
    hand_data_file(run, false, std::move(files.current));
    std::optional<ReportDataFile> current = open_data_file(rep, run.current_file, false);
    if (!current) return false;
    // Damage in the current file is told before any year file is read.
    if (current->short_read) {
        show_report_message(rep, MSG_ERROR_READING_INPUT);
        return false;
    }
    const AccountHeader h = parse_current_file(current->bytes).header;
    if (!year_files_agree(rep, files.range, h)) return false;
    const bool has_years = h.first_year != 0;
    out.name = std::string(title_account_name(run.account_name));
    out.type = h.account_type;

    // The balance before the first entry exported: the opening balance, or the year's
    // starting balance: its year file's, before the first year file the opening
    // balance, after the last the reconciled balance.
    out.opening_balance = year && has_years && *year > h.last_year ? h.reconciled_balance : h.opening_balance;
    for (auto& [y, bytes] : files.years) {
        std::string name = year_file_name(run.current_file, y);
        const bool exists = bytes.has_value() || files.exists.count(y);
        hand_data_file(run, true, std::move(bytes));
        std::optional<ReportDataFile> file = open_data_file(rep, name, true);
        if (!file) {
            // A report skips a missing year file; an export cannot skip one the
            // current file names, whose entries would be lost from every later balance.
            const bool named = has_years && y >= h.first_year && y <= h.last_year;
            if (!exists && !named) continue;
            if (!exists) show_report_message(rep, MSG_NO_FILE, name);
            return false;   // one that is there has been told about, or cannot be opened
        }
        if (year) out.opening_balance = parse_year_file(file->bytes).header.starting_balance;
        if (!take_entries(rep, *file, std::nullopt, out)) return false;
    }
    if (!take_entries(rep, *current, year, out)) return false;
    out.opening_year = year ? *year : earliest_year(h, out.entries);
    return true;
}
