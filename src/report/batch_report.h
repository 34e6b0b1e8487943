// ledrep for scripts: a report or an export of one account run without a terminal.
// A report streams to its destination as it is made, an export is gathered for
// standard output, and a message goes to standard error: a run that fails writes
// nothing but that one line.
#pragma once
#include "report_command_line.h"
#include "report_main.h"

#include <functional>
#include <string>
#include <string_view>

enum class BatchStatus { done, unreadable };

struct BatchResult {
    BatchStatus status = BatchStatus::done;
    std::string out;   // for standard output: the printer's bytes or the export
    std::string err;   // for standard error: the line saying what could not be read
};

// The exit status of a run.
int batch_exit_status(BatchStatus status);

// --report: the bytes the printer gets for the report, CR LF line ends, page headers
// and form feeds included, handed to `out` as they are made. The account is named as
// at the options screen. Every message the report can meet is met before the first
// byte: a run with a message hands nothing to `out`.
BatchResult run_batch_report(const ReportCommand& command, const ReportConfig& config,
                             const std::function<void(std::string_view bytes)>& out);
// The same with what was handed out gathered in the result's `out`.
BatchResult run_batch_report(const ReportCommand& command, const ReportConfig& config = {});
// --export: the account's entries as CSV or as a journal, handed out a buffer at a
// time once every file is read; nothing is handed out when a message ends the run.
BatchResult run_export(const ReportCommand& command, const ReportConfig& config,
                       const std::function<void(std::string_view bytes)>& out);
// The same with the export gathered in the result's `out`.
BatchResult run_export(const ReportCommand& command, const ReportConfig& config = {});

// --statements: the account's statement history as a table.
BatchResult run_statements(const ReportCommand& command, const ReportConfig& config = {});
// --check: nothing but a line that all holds, or status 1 and a line for each fault.
BatchResult run_check(const ReportCommand& command, const ReportConfig& config = {});
// --summary: every account of the drive (the one given, or C), a line each.
BatchResult run_summary(const ReportCommand& command, const ReportConfig& config = {});
// --import-preview: what importing the download would do with each of its lines, as
// CSV handed out a buffer at a time once the account and the download are read;
// nothing is handed out when a message ends the run, and nothing is written.
BatchResult run_import_preview(const ReportCommand& command, const ReportConfig& config,
                               const std::function<void(std::string_view bytes)>& out);
// The same with the CSV gathered in the result's `out`.
BatchResult run_import_preview(const ReportCommand& command, const ReportConfig& config = {});

// Today's date as the title shows it by default: MM/DD/YY.
std::string today_date_text();
