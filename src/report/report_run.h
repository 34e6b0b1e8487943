// One report: the names from the typed account name, the category prompt, the year
// file and the current file read, filtered and balanced entry by entry, the pause and
// abandon keys, and the ending on the screen or the printer.
#pragma once
#include "files/drive_lock.h"
#include "files/records.h"
#include "files/steady_read.h"
#include "report_state.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

inline constexpr char MSG_START_STOP[] = "Type any key to Start/Stop.";
inline constexpr char MSG_END_OF_REPORT[] = "End of Report, Type Any Key to Return To Menu.";
inline constexpr char MSG_PAUSED[] = "\x1bpCONTROL C TO ABORT\x1bq";
inline constexpr char MSG_REPORT_ABORTED[] = "\n\nINCOMPLETE - REPORT ABORTED.";
inline constexpr char MSG_SAVE_BEING_FINISHED[] = "A SAVE ON DRIVE %c: IS BEING FINISHED (%s) - TRY AGAIN LATER.";
inline constexpr char MSG_DRIVE_KEPT_CHANGING[] = "THE FILES ON DRIVE %c: KEPT CHANGING WHILE THEY WERE READ - TRY AGAIN.";

// A data file read whole: its header's fields are in the run, its entries here.
struct ReportDataFile {
    std::vector<uint8_t> bytes;
    std::size_t header_size = 0;
    std::size_t whole_records = 0;   // the entries present, at most the header's count
    bool short_read = false;         // the file ends before its count of entries
    EntryRecord entry(std::size_t i) const;
};

// Runs one report with the settings of rep and returns when it is over or abandoned.
void run_report(Ledrep& rep);
// The run's names from the typed account name, its drive selected and a committed
// ledrik save finished, as a report starts; false, its message shown, when they
// cannot be had. Exports read the account after this, as a report does.
bool take_report_names(Ledrep& rep);

enum class AccountReading {
    read,                  // the files read show one state of the drive
    save_being_finished,   // a save left to be finished cannot be seen whole: its
                           // message has been shown
    kept_changing,         // the files moved under every try: its message has been shown
};

// Runs `gather` over the drive (it reads the run's files through the SteadyRead) under
// the commit lock held shared, until one reading saw no file move, a bounded number of
// times; a ledrik save is then wholly in what was read or not at all.
AccountReading read_account_steadily(Ledrep& rep, const std::function<void(SteadyRead&)>& gather);
// Hands the bytes of a data file of the run to open_data_file.
void hand_data_file(ReportRun& run, bool reconciled, std::optional<std::vector<uint8_t>> bytes);

// Takes a data file the run has read and its header: sets the run's entry count,
// account type and, as the selection asks, its running balance. Empty, with the
// missing-file flag set, when the file could not be read.
std::optional<ReportDataFile> open_data_file(Ledrep& rep, const std::string& name, bool reconciled);
// Lists the year file (reconciled) or the current file, entry by entry.
void list_data_file(Ledrep& rep, bool reconciled);
