// What each column of a CSV download is taken as while the columns are asked: one role
// a column, each role held by one column at most, and an amount column never beside a
// debit or credit column; turned from and into the CsvColumns answer.
#pragma once
#include "bank/csv_columns.h"
#include "bank/csv_table.h"

#include <vector>

enum class ColumnRole { none, date, amount, debit, credit, description, check };

// The columns a table has: its header's, or its widest first rows', at most
// CSV_COLUMN_MOST.
int table_columns(const CsvTable& table);

// The role of every column 1 to count from an answer; a column beyond count is not
// taken, nor the debit and credit of an answer that names an amount.
std::vector<ColumnRole> roles_of(const CsvColumns& columns, int count);
CsvColumns columns_of(const std::vector<ColumnRole>& roles);

// The column at index takes the role, which every other column gives up, and an
// amount the debit and credit (a debit or credit the amount) wherever they stand.
void give_role(std::vector<ColumnRole>& roles, int index, ColumnRole role);
// The role after the column's own, in the order of the enum and back to none, that
// takes nothing from another column.
ColumnRole next_free_role(const std::vector<ColumnRole>& roles, int index);
