// The questions a download may have to ask before its review, each on a small screen
// of its own and each answered once for the account (the answers go to NAME.IMR):
// which CSV column holds what, which order the dates are written in, whether the
// signs are turned, and which statement of the file is this account's.
#pragma once
#include "bank/csv_table.h"
#include "bank/import_answers.h"
#include "bank/statement.h"
#include "ledrik_state.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>

// Every question gives back none when the user presses ESC: the import is dropped.

// The columns of a CSV file: the date, the amount or the debit and credit, the
// description and the check number, shown beside the header (or the first row) and
// a few rows of the file, starting from what the header proposes. Only complete
// answers (csv_columns_complete) are given back.
std::optional<CsvColumns> ask_csv_columns(LedrikState& s, const CsvTable& table, const CsvColumns& proposed);

// The order the file's dates are written in, among those that read every one of them.
std::optional<DateOrder> ask_date_order(LedrikState& s, std::span<const DateOrder> orders);

// A card file whose first lines look the wrong way round: turned (FLIPPED) or as read.
std::optional<SignAnswer> ask_sign_turn(LedrikState& s, const BankStatement& statement);

// Which statement is this account's: several in the file, or one for another account
// than `remembered` (the masked id imported before; empty when none). The statements
// are shown by masked id, kind and line count; the index picked.
std::optional<std::size_t> ask_which_statement(LedrikState& s, std::span<const BankStatement> statements,
                                               const std::string& remembered);
