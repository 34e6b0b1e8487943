// The statement history NAME.STM: one text line for each bank statement the account
// was balanced against, oldest first, CR LF line ends. A line that cannot be read is
// kept as it stands (its number told), so no save ever writes it away. The form is in
// ledrik(5).
#pragma once
#include "files/dates.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char STATEMENT_FILE_EXTENSION[] = ".STM";

enum class StatementStatus : char {
    balanced = 'F',   // the difference was zero
    forced = 'X',     // saved with a difference
};

struct StatementRecord {
    EntryDate statement_date;
    int64_t ending_balance = 0;   // cents, as the register's BALANCE column shows it
    EntryDate reconciled_on;      // the day the statement's save was made
    StatementStatus status = StatementStatus::balanced;
    int marked = 0;               // entries the statement moved into year files
    int64_t difference = 0;       // cents; 0 unless forced
};

// One line of the file: a record, or the text of a line that could not be read.
struct StatementLine {
    std::optional<StatementRecord> record;
    std::string text;   // the line as read, without its line end, when it could not be
};

struct StatementFile {
    std::vector<StatementLine> lines;
    std::vector<int> damaged;   // the numbers (from 1) of the lines that could not be read
};

// The history of the file's text; a bare LF ends a line as CR LF does, and a last line
// without an end counts.
StatementFile parse_statement_file(std::string_view text);
// One record's line, without its line end:
// STATEMENT_DATE,ENDING_BALANCE,RECONCILED_ON,STATUS,MARKED,DIFFERENCE.
std::string statement_line(const StatementRecord& record);
// The file's bytes: every line, read or not, each ended by CR LF.
std::string encode_statement_file(const StatementFile& file);
// The last record whose statement balanced or was forced; empty when there is none.
std::optional<StatementRecord> last_statement(const StatementFile& file);
