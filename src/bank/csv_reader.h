// A CSV download's rows read into one statement by the account's column answers:
// dates in the order the file's dates allow (asked when both readings fit every
// row), amounts from one signed column or from debit and credit columns.
#pragma once
#include "bank/csv_columns.h"
#include "bank/csv_table.h"
#include "bank/statement.h"

#include <optional>

// One statement of the given kind, its account id empty, every line with its digest
// id, amounts in the kind's view: an amount column as signed in the file, a debit and
// a credit column as credit less debit (each taken without its sign), the card kind
// turned after. Blank rows are passed over; a row short of a named column, or whose
// date or amount does not read (an empty amount, or empty debit and credit, too),
// fails the whole file at its line. Answers that are not complete fail at once.
BankRead read_csv(const CsvTable& table, const CsvColumns& columns, std::optional<DateOrder> answer,
                  StatementKind kind);
