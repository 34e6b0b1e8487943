// Reading a download for one account: the file's bytes, its format, the reader of
// that format with the account's answers, and the statement and signs for the account.
#include "download.h"

#include "bank/csv_reader.h"
#include "bank/ofx_reader.h"
#include "bank/qif_reader.h"
#include "bank/statement_sign.h"
#include "bank/text_encoding.h"
#include "files/drives.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace {

// How far into a file its format is looked for: an OFX header and declarations are
// far shorter.
constexpr std::size_t FORMAT_LOOK_BYTES = 4096;
constexpr std::string_view OFX_HEADER_WORD = "OFXHEADER";
constexpr std::string_view OFX_ELEMENT = "<OFX";
constexpr std::string_view OFX_DECLARATION = "<?OFX";
constexpr char QIF_HEADER_MARK = '!';

// The file's first bytes in upper case without NULs, so a UTF-16 file reads as its
// ASCII does and a byte-order mark stands in front of nothing that matters.
std::string look_at(std::string_view bytes) {
    std::string out;
    for (char c : bytes.substr(0, FORMAT_LOOK_BYTES))
        if (c != '\0') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool only_blanks(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

// The statement in the account's view: a bank statement given to a card account (or
// the other way round) has its signs turned, as the account counts them.
void to_kind(BankStatement& statement, StatementKind kind) {
    if (statement.kind == kind) return;
    flip_signs(statement);
    statement.kind = kind;
}

Download from_read(Download d, BankRead read, StatementKind kind) {
    switch (read.status) {
    case ReadStatus::ok:
        d.status = DownloadStatus::ready;
        d.statements = std::move(read.statements);
        for (BankStatement& statement : d.statements) to_kind(statement, kind);
        break;
    case ReadStatus::ask_date_order:
        d.status = DownloadStatus::ask_date_order;
        d.date_orders = std::move(read.date_orders);
        break;
    case ReadStatus::failed:
        d.status = DownloadStatus::failed;
        d.error = std::move(read.error);
        break;
    }
    return d;
}

}  // namespace

FileResult<std::string> read_download_file(const std::string& path) {
    FileResult<std::string> text = read_whole_text(path, DOWNLOAD_MOST_BYTES + 1);
    if (!text) return text.error();
    if (text->size() > DOWNLOAD_MOST_BYTES) return FileError{path, std::error_code(EFBIG, std::generic_category())};
    return text;
}

BankFormat download_format(std::string_view bytes) {
    const std::string head = look_at(bytes);
    std::string_view text = head;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    text = trim_blanks(text);
    if (text.starts_with(OFX_HEADER_WORD) || text.find(OFX_ELEMENT) != std::string_view::npos ||
        text.find(OFX_DECLARATION) != std::string_view::npos)
        return BankFormat::ofx;
    if (!text.empty() && text.front() == QIF_HEADER_MARK) return BankFormat::qif;
    return BankFormat::csv;
}

const char* format_name(BankFormat format) {
    switch (format) {
    case BankFormat::ofx: return "OFX";
    case BankFormat::qif: return "QIF";
    case BankFormat::csv: return "CSV";
    }
    return "CSV";
}

Download read_download(std::string_view bytes, const ImportAnswers& answers, StatementKind kind) {
    Download d;
    d.format = download_format(bytes);
    if (only_blanks(bytes)) return from_read(std::move(d), read_failure(ReadFault::empty_file), kind);
    switch (d.format) {
    case BankFormat::ofx: return from_read(std::move(d), read_ofx(bytes), kind);
    case BankFormat::qif: return from_read(std::move(d), read_qif(bytes, answers.qif.date_order), kind);
    case BankFormat::csv: break;
    }
    CsvTableRead table = read_csv_table(bytes);
    if (table.failed) return from_read(std::move(d), std::move(*table.failed), kind);
    d.table = std::move(table.table);
    if (!csv_columns_complete(answers.csv_columns)) {
        d.status = DownloadStatus::ask_columns;
        d.proposed = propose_csv_columns(d.table.header);
        return d;
    }
    BankRead read = read_csv(d.table, answers.csv_columns, answers.csv.date_order, kind);
    return from_read(std::move(d), std::move(read), kind);
}

bool other_account(const BankStatement& statement, const ImportAnswers& answers) {
    return !answers.ofx_account.empty() && !statement.masked_id.empty() && statement.masked_id != answers.ofx_account;
}

std::optional<std::size_t> remembered_statement(std::span<const BankStatement> statements,
                                                const ImportAnswers& answers) {
    if (statements.size() == 1) {
        if (other_account(statements.front(), answers)) return std::nullopt;
        return 0;
    }
    if (answers.ofx_account.empty()) return std::nullopt;
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < statements.size(); ++i) {
        if (statements[i].masked_id != answers.ofx_account) continue;
        if (found) return std::nullopt;   // two accounts end alike: the user tells them apart
        found = i;
    }
    return found;
}

void apply_sign_answer(BankStatement& statement, const ImportAnswers& answers, BankFormat format) {
    if (format_answers(answers, format).sign == SignAnswer::flipped) flip_signs(statement);
}

bool ask_sign(const BankStatement& statement, const ImportAnswers& answers, BankFormat format) {
    return !format_answers(answers, format).sign && looks_inverted(statement);
}
