// The imported ids NAME.FIT: a CR LF text line for each downloaded line imported into
// the account, with its date and amount, so later downloads skip it; a line that
// cannot be read is kept as it stands (its number told). The form is in ledrik(5).
#pragma once
#include "bank/statement.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char FITID_FILE_EXTENSION[] = ".FIT";

struct FitRecord {
    EntryDate date;
    Amount amount = 0;   // as the register stores it
    std::string id;      // any bytes but none empty

    friend bool operator==(const FitRecord&, const FitRecord&) = default;
};

struct FitLine {
    std::optional<FitRecord> record;
    std::string text;   // the line as read, without its line end, when it could not be
};

struct FitFile {
    std::vector<FitLine> lines;
    std::vector<int> damaged;   // the numbers (from 1) of the lines that could not be read
};

// The records of the file's text; a bare LF ends a line as CR LF does, and a last line
// without an end counts.
FitFile parse_fitid_file(std::string_view text);
// One record's line, without its line end: DATE,AMOUNT,ID with an ISO date, the
// amount with two decimals, and the id (all that follows the second comma, commas
// and all) with '%', blanks, controls and bytes past ASCII written as %XX (two
// upper-case hexadecimal digits), so every id has one spelling.
std::string fitid_line(const FitRecord& record);
// The file's bytes: every line, read or not, each ended by CR LF.
std::string encode_fitid_file(const FitFile& file);
// Adds the record of an imported line.
void add_imported_line(FitFile& file, const BankLine& line);
