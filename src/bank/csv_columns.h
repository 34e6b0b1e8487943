// Which column of a CSV download holds what: the answers the first import of an
// account asks for, and the answers a header line of well-known names proposes.
#pragma once
#include <string>
#include <vector>

// Columns count from 1; 0 is none. A file gives its amount either in one signed
// column or in separate debit and credit columns.
struct CsvColumns {
    int date = 0;
    int amount = 0;
    int debit = 0;
    int credit = 0;
    int description = 0;
    int check = 0;

    friend bool operator==(const CsvColumns&, const CsvColumns&) = default;
};

// The most columns an answer names.
constexpr int CSV_COLUMN_MOST = 999;

// True when the columns name a date and an amount (one column, or both a debit and a
// credit column), each within 1 to CSV_COLUMN_MOST, and the others 0 or within it.
bool csv_columns_complete(const CsvColumns& columns);

// The columns a header proposes, by the words of its cells in any case: date; amount;
// debit or withdrawal; credit or deposit; description, else payee, else memo; check,
// else number (plurals too). Each cell answers one question, the first cell of the
// best word wins, and an amount column leaves debit and credit unproposed.
CsvColumns propose_csv_columns(const std::vector<std::string>& header);
