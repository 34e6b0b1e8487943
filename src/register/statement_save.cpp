// Reading the statement history for a save and adding the statement's line to it.
#include "statement_save.h"

#include "account_name.h"
#include "files/drives.h"
#include "statement.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

// Prepares the statement history that goes with a save, without writing anything to the drive
// itself. statement_history_file reads the whole history, appends the session's statement and
// encodes it all again as one file for the commit. A history that cannot be read stops this with
// its error.
std::string statement_file_name(std::string_view current_file_name) {
    return account_part(current_file_name) + STATEMENT_FILE_EXTENSION;
}

FileResult<StatementFile> read_statement_history(std::string_view current_file_name) {
    FileResult<std::string> text = read_drive_text_if_there(statement_file_name(current_file_name));
    if (!text) {
        // A directory or a pipe there is in the save's way, as the commit would find it.
        std::error_code reason = text.error().reason;
        if (reason == FileReason::not_a_regular_file) reason = FileReason::in_the_way;
        return FileError{text.error().file, reason};
    }
    return parse_statement_file(*text);
}

bool save_records_statement(const LedrikState& s, int n, StatementSave how) {
    // A forced save records an open statement whatever its difference; otherwise it must balance.
    return s.account.statement.open && (how == StatementSave::forced || statement_balanced(s, n));
}

FileResult<CommitFile> statement_history_file(const LedrikState& s, int moved, EntryDate today) {
    FileResult<StatementFile> history = read_statement_history(s.account_name);
    if (!history) return history.error();
    const StatementSession& statement = s.account.statement;
    StatementRecord r;
    r.statement_date = statement.date;
    r.ending_balance = statement.ending_balance;
    r.reconciled_on = today;
    r.marked = moved;
    // Taken from the header as it stands now, so the reconciliation must already have updated it.
    // Widened first so the subtraction is done in 64 bits: 50000 - 49750 leaves 250, recorded as
    // forced.
    r.difference = int64_t{statement.ending_balance} - s.account.header.reconciled_balance;
    r.status = r.difference == 0 ? StatementStatus::balanced : StatementStatus::forced;
    history->lines.push_back({r, {}});
    std::string text = encode_statement_file(*history);
    return CommitFile{statement_file_name(s.account_name), std::vector<uint8_t>(text.begin(), text.end())};
}

EntryDate today_date() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900; tm_mon is passed on counting from 0.
    const int year = std::clamp(local.tm_year + 1900, DATE_FIRST_YEAR, DATE_LAST_YEAR);
    return make_entry_date(year, local.tm_mon, local.tm_mday);
}
