// A bank download read for one account: the file taken from the user's path (a
// regular file, not too large), its format told from its bytes, read with the
// account's import answers, the statement for this account chosen, and the signs
// turned as the answers say.
#pragma once
#include "bank/csv_table.h"
#include "bank/import_answers.h"
#include "bank/statement.h"
#include "files/file_result.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The largest download read: far beyond any statement (a 100,000-line OFX is about
// 25 MB), and small enough that a wrong file named by mistake is refused at once.
constexpr std::size_t DOWNLOAD_MOST_BYTES = 64u << 20;

// The download's bytes. The path is the user's own, read as it stands; anything but a
// regular file (a directory, a pipe that would wait for ever, a device) is refused
// with FileReason::not_a_regular_file, a larger one with EFBIG ("File too large").
FileResult<std::string> read_download_file(const std::string& path);

// OFX (and QFX) when "OFXHEADER" or an <OFX> element starts the file (after a
// byte-order mark, blanks and an XML declaration); QIF when its first line that is
// not blank starts with '!'; CSV otherwise.
BankFormat download_format(std::string_view bytes);
// "OFX", "QIF", "CSV".
const char* format_name(BankFormat format);

enum class DownloadStatus {
    ready,            // statements read, at least one
    ask_columns,      // a CSV file and no complete column answers: the table is there to ask them
    ask_date_order,   // more than one order reads every date: date_orders are those that fit
    failed,           // error says why
};

struct Download {
    DownloadStatus status = DownloadStatus::failed;
    BankFormat format = BankFormat::csv;
    std::vector<BankStatement> statements;   // ready
    std::vector<DateOrder> date_orders;      // ask_date_order
    CsvTable table;                          // CSV: the cells, for the column screen
    CsvColumns proposed;                     // ask_columns: what the header proposes
    ReadError error;                         // failed
};

// Reads the bytes with the answers given (the CSV columns, each format's date order;
// signs are not turned here), the amounts in the kind's view. Asks for the columns
// before anything else of a CSV file, then for the date order.
Download read_download(std::string_view bytes, const ImportAnswers& answers, StatementKind kind);

// The statement of the download for this account: the only one when the file holds
// one and the answers remember no other OFX account (or it gives no id); the one
// whose masked id is the one remembered; none when the user must pick (several, or a
// single one for another account than the one imported before).
std::optional<std::size_t> remembered_statement(std::span<const BankStatement> statements,
                                                const ImportAnswers& answers);
// True when the file's statement is for another account than the one the answers
// remember (both have ids, and they differ).
bool other_account(const BankStatement& statement, const ImportAnswers& answers);

// The signs as the answers for the format say: turned when the answer is FLIPPED.
void apply_sign_answer(BankStatement& statement, const ImportAnswers& answers, BankFormat format);
// True when the sign question is to be asked: no answer for the format yet and the
// first lines look inverted (statement_sign.h).
bool ask_sign(const BankStatement& statement, const ImportAnswers& answers, BankFormat format);
