// The program-wide state of ledrep: the report settings that live for the whole run of
// the program, with the category names loaded at start, and the state of one report.
#pragma once
#include "files/records.h"
#include "ledrep_layout.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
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

extern ReportSettings report_settings;
extern ReportRun report_run;
