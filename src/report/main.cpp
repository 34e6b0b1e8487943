// ledrep's entry point: the command line, then the report program on the terminal,
// or a report, an export or an import preview for scripts without one; a report for
// scripts is written to standard output as it is made.
#include "batch_report.h"
#include "printer.h"
#include "report_command_line.h"
#include "report_main.h"
#include "console/terminal.h"
#include "exit/program_exit.h"

#include "exit/version.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <unistd.h>

namespace {

inline constexpr char MSG_CANNOT_WRITE_OUTPUT[] = "ledrep: cannot write to standard output\n";

// A run's message and output; `streamed` is false when what it streamed to standard
// output could not all be written.
int finish_batch(const BatchResult& result, bool streamed = true) {
    std::fputs(result.err.c_str(), stderr);
    bool written = std::fwrite(result.out.data(), 1, result.out.size(), stdout) == result.out.size();
    if (std::fflush(stdout) != 0 || !written || !streamed) {
        std::fputs(MSG_CANNOT_WRITE_OUTPUT, stderr);
        return batch_exit_status(BatchStatus::unreadable);
    }
    return batch_exit_status(result.status);
}

using BatchStream = BatchResult (*)(const ReportCommand&, const ReportConfig&,
                                     const std::function<void(std::string_view)>&);

// A report or an export goes straight to standard output, a buffer at a time. After a
// write that fails, the rest is not tried: the run ends as a failed write ends.
int stream_batch(BatchStream run, const ReportCommand& command) {
    bool written = true;
    BatchResult result = run(command, {}, [&](std::string_view bytes) {
        if (written) written = write_all(STDOUT_FILENO, bytes);
    });
    return finish_batch(result, written);
}

}  // namespace

int main(int argc, char** argv) {
    ReportCommand command = parse_report_command_line(argc, argv);
    switch (command.action) {
    case ReportAction::show_help: std::fputs(LEDREP_USAGE, stdout); return 0;
    case ReportAction::show_version: std::printf(VERSION_LINE_FORMAT, LEDREP_VERSION_TEXT, PROJECT_VERSION); return 0;
    case ReportAction::bad_usage: std::fputs(command.error.c_str(), stderr); return USAGE_EXIT_STATUS;
    case ReportAction::run: break;
    }
    switch (command.mode) {
    case ReportMode::report: return stream_batch(run_batch_report, command);
    case ReportMode::export_entries: return stream_batch(run_export, command);
    case ReportMode::import_preview: return stream_batch(run_import_preview, command);
    case ReportMode::statements: return finish_batch(run_statements(command));
    case ReportMode::check: return finish_batch(run_check(command));
    case ReportMode::summary: return finish_batch(run_summary(command));
    case ReportMode::interactive: break;
    }
    ReportConfig config;
    // Drives do not move the working directory, but the file stays where it was named.
    if (!command.printer_file.empty()) config.printer_file = std::filesystem::absolute(command.printer_file).string();
    Ledrep rep;
    return run_on_terminal("ledrep", [&] { report_main(rep, command.words, config); });
}
