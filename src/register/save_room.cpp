// The save's peak room, for the disk budget. A save writes the year files of one span
// of years only: a mark makes it rewrite every existing year file after the marked
// entry's year and create the missing ones between, and an entry before the first year
// file brings the years up to it. So the budget holds back room for the span from the
// register's earliest date to its latest and the existing year files of the header,
// and grows it (a header and a file for each further year) when a date outside it is
// typed, rather than holding room for every year a date could name.
#include "save_room.h"

#include "balance_summary.h"
#include "bank/fitid_file.h"
#include "bank/import_answers.h"
#include "console/console.h"
#include "exit/program_exit.h"
#include "files/catalog.h"
#include "files/records.h"
#include "files/safe_files.h"
#include "files/save_commit.h"
#include "ledrik_state.h"
#include "save.h"
#include "statement_save.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

constexpr uint64_t TOP = std::numeric_limits<uint64_t>::max();
constexpr uint64_t CATALOG_BYTES_MAX = CATEGORY_COUNT_SIZE + (CATEGORY_SLOTS - 1) * CATEGORY_NAME_SIZE;
// Each summary line is cut to its field: the key, CR LF, the balance text, CR LF.
constexpr uint64_t SUMMARY_BYTES_MAX =
    BALANCE_ROWS * ((sizeof BalanceRecord::key - 1) + 2 + (sizeof BalanceRecord::balance - 1) + 2);
// Besides the files of the commit: the commit record.
constexpr uint64_t FILES_BESIDE_COMMIT = 1;
constexpr uint64_t STAT_BLOCK_BYTES = 512;

uint64_t add(uint64_t a, uint64_t b) { return a > TOP - b ? TOP : a + b; }
uint64_t times(uint64_t a, uint64_t b) { return b != 0 && a > TOP / b ? TOP : a * b; }

uint64_t regular_file_size(std::string_view name) {
    std::optional<fs::path> p = resolve_file(name);
    std::error_code ec;
    if (!p || !fs::is_regular_file(*p, ec)) return 0;
    uint64_t size = fs::file_size(*p, ec);
    return ec ? 0 : size;
}

// The budget count less what the grown save takes more, held in the 32-bit range.
int32_t less(int32_t count, int64_t more) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{count} - more, INT32_MIN, INT32_MAX));
}

// Holds back the room of a grown save instead of what was held: the counts are
// lowered by what it takes more, so the entries already charged to them stay charged.
void hold_more(LedrikState& s, DriveRoom held) {
    DiskBudget& b = s.budget;
    s.disk_records_left = less(s.disk_records_left, int64_t{records_beside(b.room, b.held.bytes)} - records_beside(b.room, held.bytes));
    s.disk_inodes_left =
        less(s.disk_inodes_left, int64_t{inodes_beside(b.free_inodes, b.held.inodes)} - inodes_beside(b.free_inodes, held.inodes));
    b.held = held;
}

}  // namespace

YearSpan span_with(YearSpan span, int year) {
    if (span.empty()) return {year, year};
    return {std::min(span.first, year), std::max(span.last, year)};
}

DriveRoom save_room_beyond_entries(std::string_view current_file_name, YearSpan years, uint64_t unit,
                                   bool with_statement, const ImportRoom& import) {
    std::string name(current_file_name);
    // The largest commit a save of this account makes: every year file of the span,
    // the catalog, the current file and the summary.
    SaveCommit largest;
    largest.account = name.substr(0, name.find('.'));
    // A date past 2027 makes the current file's header one byte longer.
    uint64_t header = years.last > DATE_LAST_EPOCH0_YEAR ? ACCOUNT_HEADER_EPOCH_SIZE : ACCOUNT_HEADER_SIZE;
    uint64_t bytes = header + CATALOG_BYTES_MAX + SUMMARY_BYTES_MAX;
    for (int year = years.first; year <= years.last; ++year) {
        std::string file = year_file_name(name, year);
        // A fresh copy is as large as the old file, or a header for a new one, and
        // grows only by the entries moved into it.
        bytes = add(bytes, std::max<uint64_t>(regular_file_size(file), RECONCILED_HEADER_SIZE));
        largest.files.push_back({file, {}});
    }
    largest.files.push_back({CATALOG_FILE_NAME, {}});
    largest.files.push_back({name, {}});
    largest.files.push_back({BALANCE_FILE_NAME, {}});
    if (with_statement) {
        std::string history = statement_file_name(name);
        bytes = add(bytes, add(regular_file_size(history), STATEMENT_LINE_MOST));
        largest.files.push_back({history, {}});
    }
    const std::string account = largest.account;
    if (import.fit_bytes) {
        bytes = add(bytes, *import.fit_bytes);
        largest.files.push_back({account + FITID_FILE_EXTENSION, {}});
    }
    if (import.answers_bytes) {
        bytes = add(bytes, *import.answers_bytes);
        largest.files.push_back({account + IMPORT_ANSWERS_EXTENSION, {}});
    }
    largest.removals.push_back(TEMP_FILE_NAME);
    bytes = add(bytes, commit_record_size(largest));
    // Every fresh file is new beside the old one until the commit puts it in place.
    uint64_t files = largest.files.size() + FILES_BESIDE_COMMIT;
    return {add(bytes, times(files, unit)), files};
}

int32_t records_beside(uint64_t room, uint64_t held) {
    // A drive beyond 64-bit counting has room for anything.
    if (room == TOP) return INT32_MAX;
    uint64_t records = room > held ? (room - held) / ENTRY_RECORD_SIZE : 0;
    return static_cast<int32_t>(std::min<uint64_t>(records, INT32_MAX));
}

int32_t inodes_beside(uint64_t free_inodes, uint64_t held) {
    if (free_inodes == UNLIMITED_INODES) return INT32_MAX;
    constexpr uint64_t most = INT32_MAX;
    if (free_inodes >= held) return static_cast<int32_t>(std::min(free_inodes - held, most));
    return -static_cast<int32_t>(std::min(held - free_inodes, most));
}

YearSpan register_year_span(const LedrikState& s) {
    const AccountHeader& h = s.account.header;
    YearSpan span = span_with({}, header_last_date(h).full_year());
    if (h.first_year != 0) span = span_with(span_with(span, h.first_year), h.last_year);
    // Slot next_slot is the line being typed (an empty account's is linked already).
    for (SlotRef e = 1; e < s.reg.next_slot; ++e) span = span_with(span, entry_date(s.reg.entry_table[e].entry).full_year());
    return span;
}

void disk_budget(LedrikState& s) {
    select_drive(s.default_drive);
    FreeSpace space = drive_free_space().value_or(FreeSpace{});
    if (space.free_units <= 2 || space.unit_size == 0) {
        scr_text_mode();
        fatal_error(MSG_NEED_DISK_SPACE);
    }
    FreeSpace usable{space.free_units - 2, space.unit_size, space.free_inodes};
    DiskBudget& b = s.budget;
    b = DiskBudget{free_bytes(usable), usable.unit_size, usable.free_inodes, YearSpan{}, DriveRoom{}, false, ImportRoom{}};
    // The drive's room alone, until the account's register is loaded and the room its
    // save needs is held back (budget_save_room).
    s.disk_records_left = records_beside(b.room, 0);
    s.disk_inodes_left = inodes_beside(b.free_inodes, 0);
}

void budget_save_room(LedrikState& s) {
    DiskBudget& b = s.budget;
    b.years = register_year_span(s);
    b.held = save_room_beyond_entries(s.account_name, b.years, b.unit, b.statement, b.import);
    s.disk_records_left = records_beside(b.room, b.held.bytes);
    s.disk_inodes_left = inodes_beside(b.free_inodes, b.held.inodes);
}

void budget_years_to(LedrikState& s, int year) {
    DiskBudget& b = s.budget;
    // Until an account's save is counted there is no span to grow.
    if (b.years.empty() || b.years.holds(year)) return;
    YearSpan grown = span_with(b.years, year);
    DriveRoom held = save_room_beyond_entries(s.account_name, grown, b.unit, b.statement, b.import);
    hold_more(s, held);
    b.years = grown;
}

void budget_statement_room(LedrikState& s) {
    DiskBudget& b = s.budget;
    // Until an account's save is counted there is nothing to add to.
    if (b.statement || b.years.empty()) return;
    b.statement = true;
    hold_more(s, save_room_beyond_entries(s.account_name, b.years, b.unit, true, b.import));
}

void budget_import_room(LedrikState& s, const ImportRoom& import) {
    DiskBudget& b = s.budget;
    if (b.years.empty() || b.import == import) return;
    b.import = import;
    hold_more(s, save_room_beyond_entries(s.account_name, b.years, b.unit, b.statement, b.import));
}

DriveRoom remove_leftover_backup(uint64_t unit) {
    std::optional<fs::path> p = resolve_file(TEMP_FILE_NAME);
    struct stat st;
    if (!p || lstat(p->c_str(), &st) != 0 || !S_ISREG(st.st_mode) || unit == 0) return {};
    uint64_t size = static_cast<uint64_t>(st.st_size);
    uint64_t whole_units = times(size / unit + (size % unit != 0), unit);
    // Never more than the file really took (a sparse file takes less than its size).
    uint64_t taken = std::min(whole_units, times(static_cast<uint64_t>(st.st_blocks), STAT_BLOCK_BYTES));
    if (!remove_file(*p)) return {};
    return {taken, 1};
}
