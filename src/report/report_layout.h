// The look of a report: the two frames (ruled lines on the screen, plain columns on
// the printer), the page header with its centred title, the line of one entry and
// the printer's page break. All of it is written through the print routine, so it
// goes to the screen or to the printer as the output route says.
#pragma once
#include "files/records.h"
#include "report_state.h"

#include <optional>
#include <string>
#include <string_view>

inline constexpr char FORM_FEED = 12;
constexpr int FRAME_INNER_WIDTH = 78;   // the columns between the two outer separators

struct ReportFrame {
    std::string top;
    std::string below_title;
    std::string heading;     // the column heading line
    std::string separator;
    std::string bottom;
    char column_separator;   // the first character of the heading line
};

const ReportFrame& screen_frame();
const ReportFrame& printer_frame();

// Makes the screen frame or the printer frame the frame of the run.
void select_report_frame(ReportRun& run, OutputDevice device);

// The title text of the run: account name, selection and today's date.
std::string report_title(const ReportSettings& settings, const ReportRun& run);
// The title centred between two separators, an odd space to the right, and a newline.
std::string title_line(std::string_view title, char separator);
// One entry line with its running balance, newline included; a balance that left the
// range of amounts (none) shows as asterisks.
std::string entry_line(const EntryRecord& e, std::optional<Amount> balance, AccountType type, char separator);

// The parts of a page of the run, in the run's frame.
void print_page_header(const Ledrep& rep);
void print_entry_line(const ReportRun& run, const EntryRecord& e, std::optional<Amount> balance);
// Closes a full printer page and starts the next one with its header.
void printer_page_break(Ledrep& rep);
void print_bottom_line(const ReportRun& run);
