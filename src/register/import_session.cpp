// The import's steps in order: the download and the account's import files read, the
// download read again after each question it asks, the statement taken, its signs
// turned, the review, and applying it; each step may stop the import, which then
// leaves everything as it was.
#include "import_session.h"

#include "account_name.h"
#include "bank/download.h"
#include "bank/import_review.h"
#include "bank/statement_sign.h"
#include "console/console.h"
#include "files/drives.h"
#include "import_apply.h"
#include "import_questions.h"
#include "import_review_screen.h"
#include "ledrik_layout.h"
#include "register_screen.h"
#include "save_session.h"
#include "statement_screen.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// A question is asked once a read; a file that asks the same again after its answer
// reads no better for asking it more.
constexpr int READS_MOST = 4;

// Printable ASCII of a name the user gave, so that no byte of it acts on the screen.
std::string shown_name(std::string_view name) {
    std::string shown(name);
    for (char& c : shown)
        if (c < ' ' || c > '~') c = '?';
    return shown;
}

// The bell and the message on row 25, then a key.
void tell_failure(const std::string& file, std::string_view reason) {
    scr_bell();
    report_file_failure(MSG_IMPORT_CANNOT_READ, shown_name(file), reason);
}

void tell(const std::string& text) {
    scr_bell();
    report_save_message(text);
}

// NAME.FIT and NAME.IMR as read; lines that cannot be read are kept as they stand.
FileResult<PendingImport> read_import_files(const LedrikState& s) {
    const std::string account = account_part(s.account_name);
    FileResult<std::string> fit = read_drive_text_if_there(account + FITID_FILE_EXTENSION);
    if (!fit) return fit.error();
    FileResult<std::string> answers = read_drive_text_if_there(account + IMPORT_ANSWERS_EXTENSION);
    if (!answers) return answers.error();
    PendingImport files;
    files.fit = parse_fitid_file(*fit);
    files.answers = parse_import_answers(*answers);
    return files;
}

// The download read until it is ready, each question it raises asked and its answer
// kept in `files`; none when the user left a question or the file cannot be read
// (told on row 25).
std::optional<Download> read_with_questions(LedrikState& s, std::string_view bytes, PendingImport& files,
                                            StatementKind kind) {
    ImportAnswers& answers = files.answers.answers;
    for (int read = 0; read < READS_MOST; ++read) {
        Download d = read_download(bytes, answers, kind);
        switch (d.status) {
        case DownloadStatus::ready: return d;
        case DownloadStatus::failed: tell(d.error.message); return std::nullopt;
        case DownloadStatus::ask_columns: {
            std::optional<CsvColumns> columns = ask_csv_columns(s, d.table, d.proposed);
            if (!columns) return std::nullopt;
            answers.csv_columns = *columns;
            break;
        }
        case DownloadStatus::ask_date_order: {
            std::optional<DateOrder> order = ask_date_order(s, d.date_orders);
            if (!order) return std::nullopt;
            format_answers(answers, d.format).date_order = *order;
            break;
        }
        }
        files.answers_changed = true;
    }
    tell(MSG_IMPORT_NOT_READ);
    return std::nullopt;
}

// The account's statement of the download, its signs as the account's answers turn
// them (the question asked when a card file looks inverted); none when the user left
// a question.
std::optional<BankStatement> account_statement(LedrikState& s, const Download& d, PendingImport& files) {
    ImportAnswers& answers = files.answers.answers;
    std::optional<std::size_t> index = remembered_statement(d.statements, answers);
    if (!index) index = ask_which_statement(s, d.statements, answers.ofx_account);
    if (!index || *index >= d.statements.size()) return std::nullopt;
    BankStatement statement = d.statements[*index];
    // Only the masked id is kept: the whole one is the bank's account number.
    if (d.format == BankFormat::ofx && !statement.masked_id.empty() && statement.masked_id != answers.ofx_account) {
        answers.ofx_account = statement.masked_id;
        files.answers_changed = true;
    }
    apply_sign_answer(statement, answers, d.format);
    if (ask_sign(statement, answers, d.format)) {
        std::optional<SignAnswer> sign = ask_sign_turn(s, statement);
        if (!sign) return std::nullopt;
        format_answers(answers, d.format).sign = *sign;
        files.answers_changed = true;
        apply_sign_answer(statement, answers, d.format);
    }
    return statement;
}

// The register's entries as the matcher sees them, in the register's order.
std::vector<MatchEntry> register_entries(const LedrikState& s, int n) {
    std::vector<MatchEntry> entries;
    entries.reserve(static_cast<std::size_t>(std::max(0, n - 1)));
    for (SlotRef e = 1; e < n; ++e) {
        const EntryRecord& r = entry_at(s, e);
        entries.push_back({e, r, (r.flags & FLAG_CLEARED) != 0});
    }
    return entries;
}

// The register drawn again around the new entry's line, as the entry loop leaves it
// for the date.
void back_to_register(const LedrikState& s, int n) {
    redraw_register(s, n);
    scr_printf("%c ", COLUMN_BAR);
}

// Applying refused: the register as it was, and why on row 25.
void tell_refusal(LedrikState& s, int n, const ApplyResult& result) {
    back_to_register(s, n);
    std::string text = result.status != ApplyStatus::too_many ? std::string(MSG_IMPORT_OUT_OF_RANGE)
                       : result.fit == 0                    ? std::string(MSG_IMPORT_NO_ROOM)
                                                            : format_text(MSG_IMPORT_TOO_MANY, {result.fit});
    tell(text);
    draw_status_line(s, EDIT_ROW, DATE_COL, n - 1);
}

// The statement the download's ledger balance proposes: its date and balance, when
// that date is not after the download's last line.
std::optional<StatementOffer> ledger_offer(const BankStatement& statement) {
    if (!statement.ledger || statement.lines.empty()) return std::nullopt;
    auto latest = std::max_element(statement.lines.begin(), statement.lines.end(),
                                   [](const BankLine& a, const BankLine& b) { return a.date < b.date; });
    if (statement.ledger->as_of > latest->date) return std::nullopt;
    return StatementOffer{statement.ledger->as_of, statement.ledger->amount};
}

}  // namespace

void drop_import_for_room(LedrikState& s) {
    if (s.import_file.empty()) return;
    s.import_file.clear();
    tell(MSG_IMPORT_NO_ROOM);
}

ImportExit run_import(LedrikState& s, int& n) {
    const std::string path = std::exchange(s.import_file, std::string());
    FileResult<std::string> bytes = read_download_file(path);
    if (!bytes) {
        tell_failure(path, bytes.error().reason.message());
        back_to_register(s, n);
        return ImportExit::back;
    }
    FileResult<PendingImport> read = read_import_files(s);
    if (!read) {
        tell_failure(read.error().file, read.error().reason.message());
        back_to_register(s, n);
        return ImportExit::back;
    }
    PendingImport files = std::move(*read);
    const AccountType type = s.account.header.account_type;
    std::optional<Download> download = read_with_questions(s, *bytes, files, statement_kind_of(type));
    std::optional<BankStatement> statement = download ? account_statement(s, *download, files) : std::nullopt;
    if (!statement) {
        back_to_register(s, n);
        return ImportExit::back;
    }

    std::vector<ReviewLine> lines = review_lines(statement->lines, register_entries(s, n), files.fit, type);
    const ReviewHeading heading{path, download->format, statement->masked_id};
    const ReviewExit exit = run_import_review(s, n, lines, heading);
    if (exit == ReviewExit::drop) {
        back_to_register(s, n);
        return ImportExit::back;
    }
    const ApplyResult applied = apply_import(s, n, import_plan(lines), std::move(files));
    if (applied.status != ApplyStatus::applied) {
        tell_refusal(s, n, applied);
        return ImportExit::back;
    }
    if (std::optional<StatementOffer> offer = ledger_offer(*statement)) {
        if (run_statement(s, n, offer) == StatementExit::closed) return ImportExit::closed;
    }
    back_to_register(s, n);
    return ImportExit::back;
}
