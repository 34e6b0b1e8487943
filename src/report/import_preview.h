// The import preview for scripts: what importing a bank's download into an account
// would do with each of its lines, written as CSV, from one steady reading of the
// account's files. Nothing is ever written to the drive, and nothing is asked: a
// question only ledrik's import can ask ends the preview with one line saying so.
#pragma once
#include "bank/fitid_file.h"
#include "bank/import_answers.h"
#include "bank/import_review.h"
#include "bank/new_entry.h"
#include "export_text.h"
#include "report_state.h"

#include <span>
#include <string>
#include <vector>

inline constexpr char IMPORT_PREVIEW_HEADER[] =
    "line,date,amount,check,description,id,action,entry_date,entry_check,entry_description";

// What a download is matched against: the current file's entries (a year file's
// entries are cleared and are never matched), the ids imported before and the
// answers of earlier imports.
struct PreviewAccount {
    AccountType type = ACCOUNT_CHECKING;
    std::vector<MatchEntry> entries;   // slot i + 1 at index i
    FitFile fit;
    ImportAnswers answers;
};

// Reads the account named by rep's settings, its names taken as a report takes them.
// False when it cannot be read: its message has been shown.
bool read_preview_account(Ledrep& rep, PreviewAccount& out);

// Reads the download at `path` (as the user gave it), chooses its statement for the
// account and hands the CSV to `out`, a buffer at a time. Empty when done; otherwise
// the one line (without its end) saying why nothing was handed out.
std::string preview_import(const std::string& path, const PreviewAccount& account, const ExportSink& out);

// The CSV of the matcher's verdicts, one for each line: the header, then one row a
// line in file order, the matched entry's fields only on a MATCH. The verdicts alone
// are what an import starts from, so no entry is proposed for the new lines.
void write_import_preview(std::span<const BankLine> lines, std::span<const LineVerdict> verdicts,
                          std::span<const MatchEntry> entries, const ExportSink& out);
