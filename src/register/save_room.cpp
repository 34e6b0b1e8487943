// The save's peak room, for the disk budget. Every year from 1900 to 2027 can have a
// file: a mark on any entry may make the save rewrite each existing year file (the
// starting balances of later years change) and create the missing ones between, and
// an entry of any year can be typed and marked. So the budget counts all of them: the
// existing ones at their size, the others at a header each. Years past 2027 count
// once their file exists, or once the register reaches them (budget_years_to), which
// keeps every older account's budget as it was.
#include "save_room.h"

#include "balance_summary.h"
#include "files/catalog.h"
#include "files/drives.h"
#include "files/records.h"
#include "files/safe_files.h"
#include "files/save_commit.h"
#include "ledrik_state.h"
#include "reconcile.h"

#include <algorithm>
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
// A commit record's line for one year file: "RENAME", the fresh name and the target
// (NAME.$ZZ and NAME.411 at the longest), two tabs and the line feed.
constexpr uint64_t COMMIT_LINE_BYTES_MAX = 6 + 12 + 12 + 3;

uint64_t add(uint64_t a, uint64_t b) { return a > TOP - b ? TOP : a + b; }
uint64_t times(uint64_t a, uint64_t b) { return b != 0 && a > TOP / b ? TOP : a * b; }

uint64_t regular_file_size(std::string_view name) {
    std::optional<fs::path> p = resolve_file(name);
    std::error_code ec;
    if (!p || !fs::is_regular_file(*p, ec)) return 0;
    uint64_t size = fs::file_size(*p, ec);
    return ec ? 0 : size;
}

}  // namespace

uint64_t save_room_beyond_entries(std::string_view current_file_name, uint64_t unit) {
    std::string name(current_file_name);
    // The largest commit a save of this account makes: every year file, the catalog,
    // the current file and the summary.
    SaveCommit largest;
    largest.account = name.substr(0, name.find('.'));
    uint64_t bytes = ACCOUNT_HEADER_SIZE + CATALOG_BYTES_MAX + SUMMARY_BYTES_MAX;
    for (int year = DATE_FIRST_YEAR; year <= DATE_LAST_YEAR; ++year) {
        std::string file = year_file_name(name, year);
        // Years past 2027 count once their file is there, so that the room held for
        // an account of 1900 to 2027 stays what it always was.
        if (year > DATE_LAST_EPOCH0_YEAR && regular_file_size(file) == 0) continue;
        // A fresh copy is as large as the old file, or a header for a new one, and
        // grows only by the entries moved into it.
        bytes = add(bytes, std::max<uint64_t>(regular_file_size(file), RECONCILED_HEADER_SIZE));
        largest.files.push_back({file, {}});
    }
    largest.files.push_back({CATALOG_FILE_NAME, {}});
    largest.files.push_back({name, {}});
    largest.files.push_back({BALANCE_FILE_NAME, {}});
    largest.removals.push_back(TEMP_FILE_NAME);
    bytes = add(bytes, commit_record_size(largest));
    return add(bytes, times(largest.files.size() + FILES_BESIDE_COMMIT, unit));
}

void budget_years_to(int year) {
    LedrikState& s = ledrik_state;
    if (year <= s.budget_last_year) return;
    // Each new year file: its header, its line in the commit record, and a unit it may
    // waste; and the byte of the epoch a version-2 current file adds.
    uint64_t per_year = add(RECONCILED_HEADER_SIZE + COMMIT_LINE_BYTES_MAX, s.budget_unit);
    uint64_t bytes = add(times(static_cast<uint64_t>(year - s.budget_last_year), per_year), 1);
    uint64_t records = (bytes + ENTRY_RECORD_SIZE - 1) / ENTRY_RECORD_SIZE;
    int64_t left = int64_t{s.disk_records_left} - static_cast<int64_t>(std::min<uint64_t>(records, INT32_MAX));
    s.disk_records_left = static_cast<int32_t>(std::max<int64_t>(left, INT32_MIN));
    s.budget_last_year = year;
}

uint64_t remove_leftover_backup(uint64_t unit) {
    std::optional<fs::path> p = resolve_file(TEMP_FILE_NAME);
    struct stat st;
    if (!p || lstat(p->c_str(), &st) != 0 || !S_ISREG(st.st_mode) || unit == 0) return 0;
    uint64_t size = static_cast<uint64_t>(st.st_size);
    uint64_t whole_units = times(size / unit + (size % unit != 0), unit);
    // Never more than the file really took (a sparse file takes less than its size).
    uint64_t taken = std::min(whole_units, times(static_cast<uint64_t>(st.st_blocks), STAT_BLOCK_BYTES));
    return remove_file(*p) ? taken : 0;
}
