// The batch run: ledrep's start as the interactive program has it, without the banner
// and the date question, in a ledrep of the run's own, then one report through the
// report run with the printer's job streamed to the caller, or one export. Messages
// the report would show on the screen become the line for standard error, and the
// first of them ends the run.
#include "batch_report.h"

#include "account_tools.h"
#include "export_account.h"
#include "export_csv.h"
#include "export_ledger.h"
#include "import_preview.h"
#include "console/keyboard.h"
#include "files/catalog.h"
#include "files/drives.h"
#include "exit/program_exit.h"
#include "printer.h"
#include "report_message.h"
#include "report_names.h"
#include "report_run.h"
#include "report_state.h"

#include <ctime>
#include <filesystem>

namespace {

constexpr char PROGRAM_PREFIX[] = "ledrep: ";
constexpr int STATUS_UNREADABLE = 1;
inline constexpr char MSG_NO_DRIVE_DIRECTORY[] = "THERE IS NO DRIVE %c: - NO DIRECTORY %c HERE!!!";
inline constexpr char MSG_CANNOT_READ[] = "CANNOT BE READ!!";
inline constexpr char MSG_STOPPED[] = "THE RUN STOPPED: ";

// One line for standard error: the program, the file the message is about unless the
// message names it, and the message without its trailing line breaks.
std::string message_line(std::string_view message, const std::string& file) {
    while (!message.empty() && message.back() == '\n') message.remove_suffix(1);
    std::string line = PROGRAM_PREFIX;
    if (!file.empty() && message.find(file) == std::string_view::npos) line += file + ": ";
    for (char c : message) line += c == '\n' ? ' ' : c;
    return line + "\n";
}

// One batch run: its own ledrep, whose messages go to the run's sink. After the first
// message nothing more is listed: the report is not written, so a later part of it
// could only add messages.
struct BatchRun {
    Ledrep rep;
    std::string message;   // the first message of the run, as one line

    BatchRun() {
        rep.sink = [this](std::string_view said) {
            if (message.empty()) message = message_line(said, rep.run.listing_file);
            rep.run.abort = true;
        };
    }
    // The sink holds this run's address.
    BatchRun(const BatchRun&) = delete;
    BatchRun& operator=(const BatchRun&) = delete;
};

BatchResult unreadable(std::string err) {
    BatchResult r;
    r.status = BatchStatus::unreadable;
    r.err = std::move(err);
    return r;
}

// What ended a run that did not end normally (a fatal error of a reader), as its line.
BatchResult stopped(const ProgramEnd& end, const std::string& file) {
    return unreadable(message_line(end.kind == ProgramEnd::Kind::fatal ? end.message : MSG_STOPPED + end.message, file));
}

// The start of the program without its questions: the settings of ledrep's start on
// the start drive, its categories loaded, today's date from the command line or the
// clock, and the account named. Empty when the start can go on.
std::optional<BatchResult> start_batch(BatchRun& batch, const ReportCommand& command, const ReportConfig& config) {
    drives_reset(config.start_dir.empty() ? std::filesystem::current_path() : std::filesystem::path(config.start_dir));
    kbd_use_script({});   // no key is ever read: nothing pauses the listing
    ReportSettings& s = batch.rep.settings;
    ProgramEnd end = run_program([&] { reset_report_settings(s); });
    // Only the category file is read here; a damaged one ends ledrep's start.
    if (end.kind != ProgramEnd::Kind::normal) return stopped(end, CATALOG_FILE_NAME);
    s.date_text = command.date ? *command.date : today_date_text();
    s.account_file = command.words.empty() ? std::string() : command.words.front().substr(0, FILE_NAME_LIMIT - 1);
    if (command.year) s.report_year = *command.year;
    // A drive the options screen cannot select leaves the report on the current
    // drive; a script is told instead, so it never reports another drive's account.
    ReportNames names = report_names(s.account_file, s.report_year);
    if (names.legal && names.drive && !select_drive(names.drive))
        return unreadable(message_line(format_text(MSG_NO_DRIVE_DIRECTORY, {names.drive, names.drive}), ""));
    return std::nullopt;
}

// The end of a run: its message when it had one (then nothing for standard output),
// else its output.
BatchResult finish(const BatchRun& batch, const ProgramEnd& end, bool read, std::string out) {
    const std::string& file = batch.rep.run.listing_file;
    if (end.kind != ProgramEnd::Kind::normal) return stopped(end, file);
    if (!batch.message.empty()) return unreadable(batch.message);
    if (!read) return unreadable(message_line(MSG_CANNOT_READ, file));
    BatchResult r;
    r.out = std::move(out);
    return r;
}

}  // namespace

int batch_exit_status(BatchStatus status) {
    return status == BatchStatus::done ? 0 : STATUS_UNREADABLE;
}

std::string today_date_text() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%m/%d/%y", &local);
    return text;
}

BatchResult run_batch_report(const ReportCommand& command, const ReportConfig& config,
                             const std::function<void(std::string_view bytes)>& out) {
    BatchRun batch;
    if (std::optional<BatchResult> failed = start_batch(batch, command, config)) return *failed;
    Ledrep& rep = batch.rep;
    ReportSettings& s = rep.settings;
    s.device = OutputDevice::printer;
    s.selection = command.selection;
    if (s.selection == Selection::category) s.given_category = command.category.value_or(0);
    rep.printer.stream = out;
    ProgramEnd end = run_program([&] { run_report(rep); });
    // A report whose current file is missing has said so; nothing of it was written.
    return finish(batch, end, !rep.run.missing_file, "");
}

BatchResult run_batch_report(const ReportCommand& command, const ReportConfig& config) {
    std::string out;
    BatchResult r = run_batch_report(command, config, [&](std::string_view bytes) { out += bytes; });
    r.out = std::move(out);   // all that went out, also of a run that failed
    return r;
}

BatchResult run_export(const ReportCommand& command, const ReportConfig& config, const ExportSink& out) {
    BatchRun batch;
    if (std::optional<BatchResult> failed = start_batch(batch, command, config)) return *failed;
    Ledrep& rep = batch.rep;
    AccountExport account;
    bool read = false;
    ProgramEnd end = run_program([&] { read = read_account_export(rep, command.year, account); });
    // Every message an export can meet comes while the files are read, so what is
    // written after the reading is the whole export.
    if (end.kind == ProgramEnd::Kind::normal && batch.message.empty() && read) {
        const CategoryTable& categories = rep.settings.categories;
        if (command.format == ExportFormat::csv) export_csv(account, categories, out);
        else export_ledger(account, categories, out);
    }
    return finish(batch, end, read, {});
}

BatchResult run_export(const ReportCommand& command, const ReportConfig& config) {
    std::string gathered;
    BatchResult r = run_export(command, config, [&](std::string_view bytes) { gathered.append(bytes); });
    if (r.status == BatchStatus::done) r.out = std::move(gathered);
    return r;
}

BatchResult run_statements(const ReportCommand& command, const ReportConfig& config) {
    BatchRun batch;
    if (std::optional<BatchResult> failed = start_batch(batch, command, config)) return *failed;
    std::optional<std::string> table;
    ProgramEnd end = run_program([&] { table = statement_history_table(batch.rep); });
    return finish(batch, end, table.has_value(), table.value_or(""));
}

BatchResult run_check(const ReportCommand& command, const ReportConfig& config) {
    BatchRun batch;
    if (std::optional<BatchResult> failed = start_batch(batch, command, config)) return *failed;
    std::optional<std::vector<std::string>> faults;
    ProgramEnd end = run_program([&] { faults = audit_named_account(batch.rep); });
    if (end.kind == ProgramEnd::Kind::normal && batch.message.empty() && faults && !faults->empty()) {
        // Every fault is told, a line each; status 1 says that some did not hold.
        std::string lines;
        for (const std::string& fault : *faults) lines += message_line(fault, "");
        return unreadable(lines);
    }
    std::string account = remove_blanks(batch.rep.run.account_name);
    return finish(batch, end, faults.has_value(), account + ": EVERY FILE OF THE ACCOUNT HOLDS\n");
}

BatchResult run_summary(const ReportCommand& command, const ReportConfig& config) {
    BatchRun batch;
    if (std::optional<BatchResult> failed = start_batch(batch, command, config)) return *failed;
    std::optional<std::string> table;
    ProgramEnd end = run_program([&] { table = drive_summary_table(batch.rep); });
    return finish(batch, end, table.has_value(), table.value_or(""));
}

BatchResult run_import_preview(const ReportCommand& command, const ReportConfig& config, const ExportSink& out) {
    BatchRun batch;
    if (std::optional<BatchResult> failed = start_batch(batch, command, config)) return *failed;
    PreviewAccount account;
    bool read = false;
    ProgramEnd end = run_program([&] { read = read_preview_account(batch.rep, account); });
    if (end.kind != ProgramEnd::Kind::normal || !batch.message.empty() || !read) return finish(batch, end, read, {});
    // The download is the user's own file, not the drive's: it is read after the
    // account, and what stops the preview there is said before anything is handed out.
    std::string problem = preview_import(command.import_file, account, out);
    if (!problem.empty()) return unreadable(message_line(problem, ""));
    return BatchResult{};
}

BatchResult run_import_preview(const ReportCommand& command, const ReportConfig& config) {
    std::string gathered;
    BatchResult r = run_import_preview(command, config, [&](std::string_view bytes) { gathered.append(bytes); });
    if (r.status == BatchStatus::done) r.out = std::move(gathered);
    return r;
}
