// ledrep's command line, read with getopt_long: the interactive form with its printer
// file, the report for scripts (--report), the export (--export) and the import
// preview (--import-preview), with the year, category and title date they take; a
// usage error is one line for standard error.
#pragma once
#include "report_state.h"

#include <optional>
#include <string>
#include <vector>

inline constexpr char LEDREP_VERSION_TEXT[] = "ledrep 2.01";
extern const char LEDREP_USAGE[];

enum class ReportAction { run, show_help, show_version, bad_usage };
enum class ReportMode { interactive, report, export_entries, statements, check, summary, import_preview };
enum class ExportFormat { csv, ledger };

constexpr int LAST_CATEGORY_NUMBER = 99;   // two digits, as the category prompt takes

struct ReportCommand {
    ReportAction action = ReportAction::run;
    std::string error;                 // bad_usage: the line for standard error, newline included
    ReportMode mode = ReportMode::interactive;
    std::string printer_file;          // --printer, as given; empty: lp
    Selection selection = Selection::current;   // --report
    ExportFormat format = ExportFormat::csv;    // --export
    std::optional<int> year;           // --year, 1900 to 2411
    std::optional<int> category;       // --category, 0 to 99
    std::optional<std::string> date;   // --date as code page 437 text, upper case
    std::string import_file;           // --import-preview, the download's path as given
    std::vector<std::string> words;    // the arguments that are not options
};

ReportCommand parse_report_command_line(int argc, char** argv);
