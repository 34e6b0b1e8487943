// A CSV download as a table of text cells (RFC 4180, read by libcsv): its field
// separator (',', ';' or tab) found from the file, a header line told from a first
// line of data, and each row's line in the file.
#pragma once
#include "bank/statement.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The cells of a whole table, one after another in one text: a table of many rows
// takes two blocks of memory, not one for every row.
struct CsvCellStore {
    std::string text;                   // UTF-8
    std::vector<uint32_t> starts{0};    // where each cell starts in text, then where the last one ends
};

// A row's cells, as a view of its table's store.
class CsvCells {
public:
    CsvCells() = default;
    CsvCells(const CsvCellStore* store, uint32_t first, uint32_t count) : store_(store), first_(first), count_(count) {}

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    std::string_view operator[](std::size_t k) const {
        const uint32_t from = store_->starts[first_ + k], to = store_->starts[first_ + k + 1];
        return std::string_view(store_->text).substr(from, to - from);
    }

    struct iterator {
        const CsvCells* cells;
        std::size_t at;
        std::string_view operator*() const { return (*cells)[at]; }
        iterator& operator++() {
            ++at;
            return *this;
        }
        bool operator==(const iterator& other) const { return at == other.at; }
    };
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, count_}; }

private:
    const CsvCellStore* store_ = nullptr;
    uint32_t first_ = 0, count_ = 0;
};

struct CsvRow {
    CsvCells cells;   // UTF-8
    int line = 0;     // the line the row starts on, from 1
};

// Copies of a table share its cells; a row is a view of them, valid while its table
// (or a copy of it) is there.
struct CsvTable {
    char separator = ',';
    std::vector<std::string> header;   // the header line's cells; empty when there is none
    std::vector<CsvRow> rows;          // the rows after any header
    std::shared_ptr<CsvCellStore> cells = std::make_shared<CsvCellStore>();
};

// Adds a row of these cells at the end of the table (a table made by hand).
void add_csv_row(CsvTable& table, const std::vector<std::string>& cells, int line);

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
// read_csv_table with every line read by libcsv itself, none of the plain ones split
// by hand: the reading the quicker one is held to.
CsvTableRead read_csv_table_by_libcsv(std::string_view bytes);
