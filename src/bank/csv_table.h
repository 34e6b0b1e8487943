// A CSV download as a table of text cells (RFC 4180, read by libcsv): its field
// separator (',', ';' or tab) found from the file, a header line told from a first
// line of data, and each row's line in the file.
#pragma once
#include "bank/statement.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CsvRow {
    std::vector<std::string> cells;   // UTF-8
    int line = 0;                     // the line the row starts on, from 1
};

struct CsvTable {
    char separator = ',';
    std::vector<std::string> header;   // the header line's cells; empty when there is none
    std::vector<CsvRow> rows;          // the rows after any header
};

struct CsvTableRead {
    CsvTable table;
    std::optional<BankRead> failed;   // set when the bytes make no table
};

// The table of a CSV file's bytes, turned into UTF-8 first (a byte-order mark is
// dropped). The separator is the one of ',', ';' and tab that splits the first lines
// into the same number of cells, two or more, most often (more cells win a tie). The
// first line is a header when none of its cells reads as a date. Fails on an empty
// file, one of a single column, one that ends inside a quoted cell, and one whose
// last row lacks its line end and has fewer cells than the first.
CsvTableRead read_csv_table(std::string_view bytes);
