// The import answers NAME.IMR: what the first imports of an account asked (CSV columns,
// date orders, signs turned, the OFX account taken), one KEY=VALUE line each, CR LF; a line that cannot be
// read is kept as it stands (its number told). The form is in ledrik(5).
#pragma once
#include "bank/csv_columns.h"
#include "bank/statement.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char IMPORT_ANSWERS_EXTENSION[] = ".IMR";

enum class SignAnswer { as_read, flipped };

struct FormatAnswers {
    std::optional<DateOrder> date_order;   // never asked of OFX, whose dates say their order
    std::optional<SignAnswer> sign;

    friend bool operator==(const FormatAnswers&, const FormatAnswers&) = default;
};

struct ImportAnswers {
    CsvColumns csv_columns;   // all 0 until answered
    FormatAnswers ofx, qif, csv;
    // The masked id (masked_account_id) of the OFX statement last imported, so a file
    // for another account is asked about; never the whole id, which is the bank's
    // account number. Empty until an OFX file was imported.
    std::string ofx_account;

    friend bool operator==(const ImportAnswers&, const ImportAnswers&) = default;
};

struct ImportAnswersFile {
    ImportAnswers answers;
    std::vector<std::string> unread;   // lines that could not be read, as they stood
    std::vector<int> damaged;          // their numbers, from 1
};

// The answers of the file's text; a bare LF ends a line as CR LF does, a last line
// without an end counts, empty lines are passed over. A line of an unknown key, a
// value out of its range, or a key given a second time is damaged.
ImportAnswersFile parse_import_answers(std::string_view text);
// The file's bytes: the answers given, each a line in a fixed order, then the
// unread lines; every line ended by CR LF.
std::string encode_import_answers(const ImportAnswersFile& file);
// The answers of one format.
FormatAnswers& format_answers(ImportAnswers& answers, BankFormat format);
const FormatAnswers& format_answers(const ImportAnswers& answers, BankFormat format);
