// The state of one ledrep, passed to the functions that use it: the settings that live
// for the whole run of the program, with the category names loaded at start, the state
// of one report, the printer and where messages go.
#pragma once
#include "files/records.h"
#include "ledrep_layout.h"
#include "printer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class OutputDevice { screen, printer };
enum class Selection { current, all, category };

constexpr int DEFAULT_REPORT_YEAR = 1986;
// Every year a date can hold, so every year ledrik stores can be reported.
constexpr int FIRST_REPORT_YEAR = DATE_FIRST_YEAR;
constexpr int LAST_REPORT_YEAR = DATE_LAST_YEAR;
constexpr std::size_t DATE_TEXT_LIMIT = 26;      // 25 characters and the terminator
constexpr std::size_t FILE_NAME_LIMIT = 15;      // 14 characters and the terminator
constexpr std::size_t ACCOUNT_NAME_CHARS = 8;
constexpr int CATEGORY_NUMBER_DIGITS = 2;

inline constexpr char REPORT_BANNER[] = "Ledrep Ver 2.01\n";
// The terminal window's title while the report program runs.
inline constexpr char REPORT_TITLE[] = "ledrep";

struct ReportSettings {
    OutputDevice device = OutputDevice::screen;
    Selection selection = Selection::current;
    int report_year = DEFAULT_REPORT_YEAR;
    char default_drive = 'C';
    std::string date_text;       // today's date, as typed at start, upper case
    std::string account_file;    // the account file name as typed, at most 14 characters
    CategoryTable categories;
    std::optional<int> given_category;   // a category chosen beforehand (batch); else asked
};

struct ReportFrame;

// The state of one report, reset when it starts.
struct ReportRun {
    bool abort = false;
    bool missing_file = false;     // the file being opened could not be read
    bool header_pending = true;
    int line_in_page = 1;          // entry lines on the present page, plus one
    int lines_per_page = SCREEN_PAGE_ENTRIES;
    int category_number = 0;
    // The running balance; none once it has left the range of amounts, until a file
    // starts it afresh (a balance that wrapped would be a wrong one).
    std::optional<Amount> balance = 0;
    AccountType account_type = ACCOUNT_CHECKING;
    int entry_count = 0;
    std::string account_name;      // the name part of the typed name, at most 8 characters
    std::string current_file;      // the names of the two data files, blanks removed
    std::string reconciled_file;
    std::string listing_file;      // the data file opened last, for messages without a screen
    // The two files as read together before the listing; empty when a file is not there.
    std::optional<std::vector<uint8_t>> current_bytes, reconciled_bytes;
    const ReportFrame* frame = nullptr;   // the frame of the run's output device
};

// Where messages go when no screen is used (reports and exports for scripts); empty:
// the message screen.
using ReportMessageSink = std::function<void(std::string_view message)>;

// One ledrep: the interactive program builds one at its start, and each report or
// export for scripts its own, so nothing of one run reaches another.
struct Ledrep {
    ReportSettings settings;
    ReportRun run;
    Printer printer;
    ReportMessageSink sink;

    Ledrep() = default;
    // Never copied: a copy would share the printer's job, and a function handed a copy
    // would lose what the report changed. A fresh one may be moved in.
    Ledrep(const Ledrep&) = delete;
    Ledrep& operator=(const Ledrep&) = delete;
    Ledrep(Ledrep&&) = default;
    Ledrep& operator=(Ledrep&&) = default;
};
