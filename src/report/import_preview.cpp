// The import preview: the account's files read in one steady reading, the download
// read with the account's answers, its statement chosen as ledrik's import would
// choose it without asking, the matcher's review of its lines, and the CSV of them.
#include "import_preview.h"

#include "bank/cp437_text.h"
#include "bank/download.h"
#include "bank/statement_sign.h"
#include "console/console.h"
#include "export_csv.h"
#include "files/iso_text.h"
#include "files/records.h"
#include "report_message.h"
#include "report_names.h"
#include "report_run.h"

#include <algorithm>
#include <optional>
#include <span>

namespace {

inline constexpr char MSG_PREVIEW_ASK_COLUMNS[] = "import %s once with ledrik --import to set its columns";
inline constexpr char MSG_PREVIEW_ASK_DATE_ORDER[] = "import %s once with ledrik --import to set its date order";
inline constexpr char MSG_PREVIEW_SEVERAL_ACCOUNTS[] =
    "%s holds statements of several accounts (%s): import it once with ledrik --import to pick one";
inline constexpr char MSG_PREVIEW_OTHER_ACCOUNT[] =
    "%s holds a statement of account %s, not of %s imported before: import it once with ledrik --import to pick one";
inline constexpr char MSG_PREVIEW_FILE_ERROR[] = "%s: %s";
// A statement whose file gives no account id, among several.
inline constexpr char NO_ACCOUNT_ID[] = "no id";

constexpr char CSV_LINE_END[] = "\r\n";
// An id longer than this goes to the sink by itself, so no row outgrows the room the
// export's buffer keeps for a line; the other fields of a row are short.
constexpr std::size_t ID_ROOM = 256;

// A name as a message quotes it: control characters as '?', so it stays one line.
std::string shown(std::string_view value) {
    std::string out;
    for (char c : value) out += static_cast<unsigned char>(c) < ' ' || c == 0x7F ? '?' : c;
    return out;
}

// A file of the account that may be missing: its bytes, none when it is not there,
// or the error of one that is there and cannot be read.
struct OptionalFile {
    std::string name;
    std::optional<std::vector<uint8_t>> bytes;
    std::optional<FileError> error;
};

OptionalFile read_optional_file(SteadyRead& read, const std::string& name) {
    OptionalFile file;
    file.name = name;
    FileResult<std::vector<uint8_t>> result = steady_read_file(read, name);
    if (result) file.bytes = std::move(*result);
    else if (steady_file_exists(read, name)) file.error = result.error();
    return file;
}

std::string text_of(const std::optional<std::vector<uint8_t>>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

struct PreviewFiles {
    std::optional<std::vector<uint8_t>> current;
    OptionalFile fit, answers;
};

// The bank's text of a line as the review shows it: its name, else its memo.
std::string_view bank_text(const BankLine& line, char (&out)[DESCRIPTION_MAX_LENGTH]) {
    std::size_t size = bank_description_into(line.name, out);
    if (size == 0) size = bank_description_into(line.memo, out);
    return {out, size};
}

// The statement the import would take without asking; empty with the line that says
// why when the user must pick one.
std::optional<std::size_t> chosen_statement(const std::string& file, const Download& download,
                                            const ImportAnswers& answers, std::string& problem) {
    std::optional<std::size_t> chosen = remembered_statement(download.statements, answers);
    if (chosen) return chosen;
    if (download.statements.size() == 1) {
        problem = format_text(MSG_PREVIEW_OTHER_ACCOUNT, {file, download.statements[0].masked_id, answers.ofx_account});
        return std::nullopt;
    }
    std::string ids;
    for (const BankStatement& s : download.statements)
        ids += (ids.empty() ? "" : ", ") + (s.masked_id.empty() ? std::string(NO_ACCOUNT_ID) : s.masked_id);
    problem = format_text(MSG_PREVIEW_SEVERAL_ACCOUNTS, {file, ids});
    return std::nullopt;
}

// The download's statement for the account, its signs as the answers say; empty with
// the line that says why it cannot be had.
std::optional<BankStatement> preview_statement(const std::string& path, const PreviewAccount& account,
                                               std::string& problem) {
    const std::string file = shown(path);
    FileResult<std::string> bytes = read_download_file(path);
    if (!bytes) {
        problem = format_text(MSG_PREVIEW_FILE_ERROR, {file, bytes.error().reason.message()});
        return std::nullopt;
    }
    Download download = read_download(*bytes, account.answers, statement_kind_of(account.type));
    switch (download.status) {
    case DownloadStatus::ready: break;
    case DownloadStatus::ask_columns: problem = format_text(MSG_PREVIEW_ASK_COLUMNS, {file}); return std::nullopt;
    case DownloadStatus::ask_date_order: problem = format_text(MSG_PREVIEW_ASK_DATE_ORDER, {file}); return std::nullopt;
    case DownloadStatus::failed:
        problem = format_text(MSG_PREVIEW_FILE_ERROR, {file, download.error.message});
        return std::nullopt;
    }
    std::optional<std::size_t> chosen = chosen_statement(file, download, account.answers, problem);
    if (!chosen) return std::nullopt;
    BankStatement statement = std::move(download.statements[*chosen]);
    apply_sign_answer(statement, account.answers, download.format);
    return statement;
}

void put_check(ExportText& text, int number) {
    if (number != 0) put_number(text, number);
}

constexpr std::size_t ISO_LENGTH = 10;   // YYYY-MM-DD: every year an entry holds has four digits

// The ISO text of the date last written, as iso_date writes it (a day past its
// month's end as the month's last), kept in place: most rows' dates differ from the
// row before's only now and then, and none needs a string.
struct IsoDay {
    EntryDate date;
    bool written = false;
    char text[ISO_LENGTH];

    std::string_view of(EntryDate d) {
        if (!written || d != date) {
            date = d;
            written = true;
            const int year = d.full_year();
            const int month = std::min(d.month(), 11);
            const int day = std::clamp(d.day(), 1, days_in_month(year, month));
            const int fields[] = {year / 1000, year / 100 % 10, year / 10 % 10, year % 10, -1, (month + 1) / 10,
                                  (month + 1) % 10, -1, day / 10, day % 10};
            for (std::size_t k = 0; k < ISO_LENGTH; ++k)
                text[k] = fields[k] < 0 ? '-' : static_cast<char>('0' + fields[k]);
        }
        return {text, ISO_LENGTH};
    }
};

// What the rows share: the date last written, for the bank's dates and the entries'
// each.
struct PreviewWriter {
    IsoDay line_dates, entry_dates;
};

bool is_csv_special(char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; }

// A bank's id mostly needs no quotes: it is put as it is, without a copy.
void put_id(ExportText& text, std::string_view id) {
    // A loop of its own: find_first_of looks each byte up in the set with a call.
    bool plain = id.size() <= ID_ROOM && !(id.starts_with(' ') || id.ends_with(' '));
    for (std::size_t k = 0; plain && k < id.size(); ++k) plain = !is_csv_special(id[k]);
    if (plain) {
        text.put(id);
        return;
    }
    std::string field = csv_field(id);
    if (field.size() <= ID_ROOM) {
        text.put(field);
        return;
    }
    text.flush();
    text.sink(field);
}

void put_row(ExportText& text, PreviewWriter& w, const BankLine& line, const LineVerdict& verdict,
             std::span<const MatchEntry> entries) {
    text.start_line();
    put_number(text, line.source_line);
    text.put(',');
    text.put(w.line_dates.of(line.date));
    text.put(',');
    put_cents(text, line.amount);
    text.put(',');
    put_check(text, line.check_number);
    text.put(',');
    char description[DESCRIPTION_MAX_LENGTH];
    put_csv_description(text, bank_text(line, description));
    text.put(',');
    put_id(text, line.id);
    text.put(',');
    text.put(review_action_name(first_action(verdict.verdict)));
    text.put(',');
    const bool matched = verdict.verdict == MatchVerdict::match && verdict.slot >= 1 &&
                         static_cast<std::size_t>(verdict.slot) <= entries.size();
    if (matched) {
        const EntryRecord& e = entries[static_cast<std::size_t>(verdict.slot - 1)].record;
        text.put(w.entry_dates.of(entry_date(e)));
        text.put(',');
        put_check(text, e.check_number);
        text.put(',');
        put_csv_description(text, description_field(e));
    } else {
        text.put(",,");
    }
    text.put(CSV_LINE_END);
}

}  // namespace

bool read_preview_account(Ledrep& rep, PreviewAccount& out) {
    out = PreviewAccount{};
    if (!take_report_names(rep)) return false;
    ReportRun& run = rep.run;
    const std::string account = remove_blanks(run.account_name);
    PreviewFiles files;
    if (read_account_steadily(rep, [&](SteadyRead& read) {
            files.current = steady_read_file(read, remove_blanks(run.current_file)).to_optional();
            files.fit = read_optional_file(read, account + FITID_FILE_EXTENSION);
            files.answers = read_optional_file(read, account + IMPORT_ANSWERS_EXTENSION);
        }) != AccountReading::read)
        return false;
    hand_data_file(run, false, std::move(files.current));
    std::optional<ReportDataFile> current = open_data_file(rep, run.current_file, false);
    if (!current) return false;
    if (current->short_read) {
        show_report_message(rep, MSG_ERROR_READING_INPUT);
        return false;
    }
    // A file beside the account that is there but cannot be read would leave ids or
    // answers out, and the preview would not be what the import does.
    for (const OptionalFile* f : {&files.fit, &files.answers})
        if (f->error) {
            run.listing_file = f->name;
            show_report_message(rep, MSG_PREVIEW_FILE_ERROR, f->name, f->error->reason.message());
            return false;
        }
    out.type = run.account_type;
    // Every record is whole (whole_records counts only those), so each is decoded
    // straight into its place, not looked up and copied one by one.
    const std::span<const uint8_t> records = std::span<const uint8_t>(current->bytes).subspan(current->header_size);
    out.entries.resize(current->whole_records);
    for (std::size_t i = 0; i < out.entries.size(); ++i) {
        MatchEntry& e = out.entries[i];
        e.slot = static_cast<int>(i) + 1;
        e.record = decode_entry(records.subspan(i * ENTRY_RECORD_SIZE).first<ENTRY_RECORD_SIZE>());
        e.cleared = (e.record.flags & FLAG_CLEARED) != 0;
    }
    out.fit = parse_fitid_file(text_of(files.fit.bytes));
    out.answers = parse_import_answers(text_of(files.answers.bytes)).answers;
    return true;
}

std::string preview_import(const std::string& path, const PreviewAccount& account, const ExportSink& out) {
    std::string problem;
    std::optional<BankStatement> statement = preview_statement(path, account, problem);
    if (!statement) return problem;
    const std::vector<LineVerdict> verdicts = line_verdicts(statement->lines, account.entries, account.fit);
    write_import_preview(statement->lines, verdicts, account.entries, out);
    return {};
}

void write_import_preview(std::span<const BankLine> lines, std::span<const LineVerdict> verdicts,
                          std::span<const MatchEntry> entries, const ExportSink& out) {
    ExportText text(out);
    text.put(IMPORT_PREVIEW_HEADER);
    text.put(CSV_LINE_END);
    PreviewWriter w;
    for (std::size_t i = 0; i < lines.size(); ++i) put_row(text, w, lines[i], verdicts[i], entries);
    text.flush();
}
