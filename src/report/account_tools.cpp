// The statement history table, the audit's reading of an account's files, and the
// summary of a drive's accounts.
#include "account_tools.h"

#include "account_audit.h"
#include "files/drives.h"
#include "files/iso_text.h"
#include "files/statement_file.h"
#include "files/year_range.h"
#include "report_message.h"
#include "report_names.h"
#include "report_run.h"

#include <cctype>
#include <cstdio>
#include <filesystem>

namespace {

// Turns an account's files into a statement table or a list of audit faults, and a drive's
// accounts into a summary table. read_account_files gathers the bytes inside the callback given to
// read_account_steadily, and parsing and formatting begin after that reading has succeeded. The
// two tools for a named account go through read_named_account, which shows the message when there
// is no current file; the drive summary lists the directory itself. An empty optional from a
// public function means there is no result, while an empty table or list is a valid answer.
inline constexpr char MSG_STATEMENT_LINE_DAMAGED[] = "%s LINE %d CANNOT BE READ";
inline constexpr char BALANCE_SUMMARY_FILE[] = "BALANCE.DAT";
// The columns must agree with the widths in statement_row: 10 + 16 + 2 + 13 + 2 + 8 + 9 + 14 makes
// 74, the length of this heading.
constexpr char STATEMENT_HEADING[] = "DATE        ENDING BALANCE  RECONCILED ON  STATUS    ENTRIES    DIFFERENCE\n";
constexpr char SUMMARY_HEADING[] = "ACCOUNT   TYPE              BALANCE   RECONCILED  UNRECONCILED  LAST STATEMENT\n";

// A missing file reads as empty text here, so a caller that must tell the two apart has to test
// the optional first.
std::string text_of(const std::optional<std::vector<uint8_t>>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Text already at or over the width is not cut: it is kept whole and pushes the later columns to
// the right.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string right(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Cuts blanks and carriage returns from the end only; leading blanks stay.
std::string trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
    return std::string(text);
}

// The longest name has 12 characters, just the width summary_row gives this column.
const char* type_name(int16_t type) {
    switch (type) {
    case ACCOUNT_CHECKING: return "CHECKING";
    case ACCOUNT_SAVINGS: return "SAVINGS";
    case ACCOUNT_CREDIT_CARD: return "CREDIT CARD";
    default: return "UNKNOWN TYPE";
    }
}

std::string statement_row(const StatementRecord& r) {
    return padded(iso_date(r.statement_date), 10) + right(decimal_amount(r.ending_balance), 16) + "  " +
           padded(iso_date(r.reconciled_on), 13) + "  " +
           padded(r.status == StatementStatus::balanced ? "BALANCED" : "FORCED", 8) + right(std::to_string(r.marked), 9) +
           right(decimal_amount(r.difference), 14) + "\n";
}

// The files of one account: its current file, its statement history, and every year
// file of it on the drive (found by name, whatever the header says).
struct AccountFiles {
    // Empty when the file could not be had; read_account_files leaves it to its callers to decide
    // whether that matters.
    std::optional<std::vector<uint8_t>> current;
    std::optional<std::vector<uint8_t>> statements;
    std::map<int, std::vector<uint8_t>> years;
    std::map<int, std::string> year_names;
};

AccountFiles read_account_files(SteadyRead& read, const std::string& account, bool with_years) {
    AccountFiles files;
    files.current = steady_read_file(read, account + ".CUR").to_optional();
    files.statements = steady_read_file(read, account + STATEMENT_FILE_EXTENSION).to_optional();
    if (!with_years) return files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(drive_state.current_dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::size_t dot = name.find('.');
        // The first dot must stand right after a name of the account's length: for HOUSE it is at
        // index 5, so HOUSES with its dot at 6 is passed over.
        if (dot == std::string::npos || dot != account.size()) continue;
        bool same = true;
        // Only the name from the drive is raised to upper case, so `account` must already be in
        // upper case to match. The cast is needed because toupper is undefined for negative char
        // values.
        for (std::size_t i = 0; i < dot; ++i)
            same = same && std::toupper(static_cast<unsigned char>(name[i])) == account[i];
        int year = same ? year_of_extension(std::string_view(name).substr(dot + 1)) : 0;
        if (year == 0) continue;
        std::optional<std::vector<uint8_t>> bytes = steady_read_file(read, name).to_optional();
        if (!bytes) continue;
        // Both maps are filled together, after the read has succeeded, so a year with bytes also
        // has its name.
        files.years[year] = std::move(*bytes);
        files.year_names[year] = name;
    }
    return files;
}

// The named account's files in one steady reading; empty after a message.
std::optional<AccountFiles> read_named_account(Ledrep& rep, bool with_years) {
    if (!take_report_names(rep)) return std::nullopt;
    const std::string account = remove_blanks(rep.run.account_name);
    AccountFiles files;
    // The callback assigns the whole structure, so nothing of an earlier pass would remain if it
    // were called again.
    if (read_account_steadily(rep, [&](SteadyRead& read) { files = read_account_files(read, account, with_years); }) !=
        AccountReading::read)
        return std::nullopt;
    // The current file is what makes the account exist here: past this test callers may use
    // `current` without asking again.
    if (!files.current) {
        show_report_message(rep, MSG_NO_FILE, remove_blanks(rep.run.current_file));
        return std::nullopt;
    }
    return files;
}

// The keys BALANCE.DAT holds: every other line from the first, blanks cut off.
std::vector<std::string> summary_keys(const std::string& text) {
    std::vector<std::string> keys;
    std::size_t line = 0, from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) break;   // a last line without its end is no key
        // Counting from 0, the even lines are keys: HOUSE, 120, CAR, 80 on four lines gives HOUSE
        // and CAR.
        if (line++ % 2 == 0) keys.push_back(trimmed(std::string_view(text).substr(from, end - from)));
        from = end + 1;
    }
    return keys;
}

// Needs files.current to be set, which the caller tests. Any status but ok, a short record
// included, gives a row saying so instead of sums over part of the entries.
std::string summary_row(const std::string& account, const AccountFiles& files) {
    CurrentFileView v = parse_current_file(*files.current);
    if (v.status != DataFileStatus::ok) return padded(account, 10) + "(" + account + ".CUR CANNOT BE READ)\n";
    int64_t balance = v.header.reconciled_balance;
    // The current balance is the reconciled one plus the entries still in the current file: 1000
    // with entries of -250 and 40 gives 790.
    for (std::size_t i = 0; i < record_count(v.records); ++i) balance += record_at(v.records, i).amount;
    std::optional<StatementRecord> last;
    if (files.statements) last = last_statement(parse_statement_file(text_of(files.statements)));
    // Within 78 columns, so the options screen shows the same table.
    return padded(account, 10) + padded(type_name(v.header.account_type), 12) + right(decimal_amount(balance), 13) +
           right(decimal_amount(v.header.reconciled_balance), 13) + right(std::to_string(record_count(v.records)), 14) +
           "  " + (last ? iso_date(last->statement_date) : std::string("NONE")) + "\n";
}

}  // namespace

std::optional<std::string> statement_history_table(Ledrep& rep) {
    std::optional<AccountFiles> files = read_named_account(rep, false);
    if (!files) return std::nullopt;
    StatementFile history = parse_statement_file(text_of(files->statements));
    // One damaged line refuses the whole table, and the message names the first. This return must
    // stay ahead of the loop below, which uses each line's record without testing it.
    if (!history.damaged.empty()) {
        std::string name = remove_blanks(rep.run.account_name) + STATEMENT_FILE_EXTENSION;
        show_report_message(rep, MSG_STATEMENT_LINE_DAMAGED, name, history.damaged.front());
        return std::nullopt;
    }
    std::string out = STATEMENT_HEADING;
    for (const StatementLine& line : history.lines) out += statement_row(*line.record);
    return out;
}

std::optional<std::vector<std::string>> audit_named_account(Ledrep& rep) {
    std::optional<AccountFiles> files = read_named_account(rep, true);
    if (!files) return std::nullopt;
    AuditFiles audit;
    audit.account = remove_blanks(rep.run.account_name);
    audit.current = *files->current;
    audit.years = files->years;
    audit.year_names = files->year_names;
    // Left unset without a history, so that the audit skips its statement checks.
    if (files->statements) audit.statements = text_of(files->statements);
    return audit_account(audit);
}

std::optional<std::string> drive_summary_table(Ledrep& rep) {
    std::vector<std::string> accounts;
    std::map<std::string, AccountFiles> files;
    std::optional<std::vector<uint8_t>> summary;
    if (read_account_steadily(rep, [&](SteadyRead& read) {
            // The lists are emptied inside the callback, so a repeated pass would start afresh
            // instead of listing accounts twice.
            accounts.clear();
            for (const std::string& field : search_directory("????????.CUR")) accounts.push_back(trimmed(field));
            files.clear();
            for (const std::string& a : accounts) files[a] = read_account_files(read, a, false);
            summary = steady_read_file(read, BALANCE_SUMMARY_FILE).to_optional();
        }) != AccountReading::read)
        return std::nullopt;
    std::string out = SUMMARY_HEADING;
    for (const std::string& a : accounts)
        if (files[a].current) out += summary_row(a, files[a]);
    // Without BALANCE.DAT there are no keys and nothing is added. A key is compared exactly with
    // the names from the directory.
    for (const std::string& key : summary_keys(text_of(summary)))
        if (!key.empty() && files.count(key) == 0) out += padded(key, 10) + "(IN BALANCE.DAT, BUT NO " + key + ".CUR)\n";
    return out;
}
