// One report: the names from the typed account name, the category prompt, the year
// file and the current file read, filtered and balanced entry by entry, the pause and
// abandon keys, and the ending on the screen or the printer.
#pragma once
#include "files/drive_lock.h"
#include "files/records.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

inline constexpr char MSG_START_STOP[] = "Type any key to Start/Stop.";
inline constexpr char MSG_END_OF_REPORT[] = "End of Report, Type Any Key to Return To Menu.";
inline constexpr char MSG_PAUSED[] = "\x1bpCONTROL C TO ABORT\x1bq";
inline constexpr char MSG_REPORT_ABORTED[] = "\n\nINCOMPLETE - REPORT ABORTED.";

// A data file read whole: its header's fields are in the run, its entries here.
struct ReportDataFile {
    std::vector<uint8_t> bytes;
    std::size_t header_size = 0;
    std::size_t whole_records = 0;   // the entries present, at most the header's count
    bool short_read = false;         // the file ends before its count of entries
    EntryRecord entry(std::size_t i) const;
};

// Runs one report with the present settings and returns when it is over or abandoned.
void run_report();
// The run's names from the typed account name, its drive selected and a committed
// ledrik save finished, as a report starts; false, its message shown, when they
// cannot be had. Exports read the account after this, as a report does.
bool take_report_names();

// The commit lock held shared while a run reads its data files, so a ledrik save is
// wholly in them or not at all; the wait is told on the screen when it lasts.
HeldLock lock_for_reading();
// Reads a data file of the run now, for open_data_file to take.
void read_data_file(const std::string& name, bool reconciled);

// Takes a data file the run has read and its header: sets the run's entry count,
// account type and, as the selection asks, its running balance. Empty, with the
// missing-file flag set, when the file could not be read.
std::optional<ReportDataFile> open_data_file(const std::string& name, bool reconciled);
// Lists the year file (reconciled) or the current file, entry by entry.
void list_data_file(bool reconciled);
