// The start of ledrep, the report program: the banner, today's date, the category
// names, the settings, a report at once for an account named on the command line,
// then the options screen.
#pragma once
#include "report_state.h"

#include <string>
#include <vector>

inline constexpr char MSG_DATE_PROMPT[] = "\n\n\nWhat is todays date? ";

// How a run is set up: the program uses the working directory and the spooler,
// tests choose a data directory and a printer file.
struct ReportConfig {
    std::string start_dir;      // drive C; empty: the working directory
    std::string printer_file;   // printer output is appended here; empty: lp
};

// The settings at start: screen, CURRENT, 1986, the current drive, the categories of
// the current drive; today's date and the account file name are left as they are.
void reset_report_settings(ReportSettings& settings);

// The whole program after the command line has been read, in the context rep, which
// it starts afresh; words are the arguments that are not options. It ends from the
// options screen or the key reader.
[[noreturn]] void report_main(Ledrep& rep, const std::vector<std::string>& words, const ReportConfig& config = {});
