// The statement history as a save writes it: whether the save records the session's
// statement, and NAME.STM with the statement's line added, a file of the save's
// commit like every other (the form is in ledrik(5)).
#pragma once
#include "files/file_result.h"
#include "files/save_commit.h"
#include "files/statement_file.h"
#include "ledrik_state.h"
#include "save.h"

#include <string>
#include <string_view>

// The longest line a save adds, with its line end: two dates, an ending balance of the
// amount editor, a status, a count of entries and a difference of 64 bits.
constexpr std::size_t STATEMENT_LINE_MOST = 10 + 1 + 10 + 1 + 10 + 1 + 1 + 1 + 7 + 1 + 21 + 2;

// The history's name beside the current file: HOUSE.CUR gives HOUSE.STM.
std::string statement_file_name(std::string_view current_file_name);
// The history as the drive holds it (none when there is no file); the error when a
// file is there that cannot be read, which no save may then write over.
FileResult<StatementFile> read_statement_history(std::string_view current_file_name);

// Whether a save of entries 1 to n - 1 records the session's statement.
bool save_records_statement(const LedrikState& s, int n, StatementSave how);
// NAME.STM with the session's statement added, after the reconciliation moved `moved`
// entries into the year files; recorded on `today`. Its difference is what the ending
// balance lacks of the reconciled balance the save leaves, which is zero unless forced.
FileResult<CommitFile> statement_history_file(const LedrikState& s, int moved, EntryDate today);

// Today, by the clock's local date.
EntryDate today_date();
