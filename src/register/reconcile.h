// The reconciliation of a save (save.h): cleared entries move into the year file of
// their calendar year, merged in date order. The year files are worked on in memory;
// the save puts them in place with the categories, the current file and the balance
// summary, all at once, by the commit of save_commit.h.
#pragma once
#include "ledrik_state.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

inline constexpr char MSG_CANNOT_FIND_RECONCILED[] = "CANNOT FIND RECONCILED DATA FILE!!\n";
inline constexpr char MSG_READING_RECONCILED[] = "ERROR READING RECONCILED DATA FILE \n\n";
inline constexpr char MSG_YEAR_FILE_FULL[] = "%s IS FULL - %d CLEARED ENTRIES STAY IN THE CURRENT FILE";
inline constexpr char MSG_YEAR_FILE_DAMAGED[] = "%s IS DAMAGED - %d CLEARED ENTRIES STAY IN THE CURRENT FILE";

// What the pass found to tell the user, in the order found: a year file too full or
// too damaged for its cleared entries (which stay in the current file, unmarked), and
// the console messages of a year file that could not be read.
struct ReconcileNote {
    enum class Kind { year_file_full, year_file_damaged, cannot_find_reconciled, reading_reconciled };
    Kind kind;
    std::string file;   // the year file; for the first two kinds
    int entries = 0;    // the cleared entries left in the current file
};

// A year file as the save sees it: its bytes and a file position.
struct YearFile {
    std::string name;   // on the drive
    std::vector<uint8_t> bytes;
    size_t pos = 0;
};

// The working state of one save.
struct SaveWork {
    std::map<int, YearFile> files;      // every year file the save has opened or created
    ReconciledHeader year_header;       // the header of the open year file
    int open_year = 0;
    YearFile* handle = nullptr;         // the open year file; none when null
    Amount moved_sum = 0;
    SlotRef current = NO_SLOT;          // the cleared entry being moved
    RegisterEntry scratch;              // a record read back from a year file; never linked
    std::set<int> damaged;              // years whose file is damaged: never written
    std::vector<ReconcileNote> notes;   // for the save to tell; the pass itself says nothing
    // The date runs of the list, so that a displaced record goes back in without a scan
    // over every later entry. Off, each goes back by the scan from the tail: the way
    // the index is checked against.
    bool index_dates = true;
    DateRuns runs;
    // The year file whose amounts took a sum out of range; the save then writes nothing.
    std::optional<std::string> out_of_range;
    // A year file the save was to create, found on the drive: it was never read, so
    // the save writes nothing rather than replace it.
    std::optional<std::string> unread_year_file;
};

// Why the pass could not go on: the year file, and the reason.
struct ReconcileFailure {
    std::string file;
    std::error_code error;
};

// The parts of the reconciliation, in the order a save uses them. The pass gives the
// name of a year file it needed and could not read, or nothing.
std::optional<ReconcileFailure> reconcile_cleared_entries(LedrikState& s, SaveWork& work, int16_t n);
YearFile* open_year_file(LedrikState& s, SaveWork& work, int year);
YearFile* create_year_file(const LedrikState& s, SaveWork& work, int year, Amount starting_balance);
YearFile* reopen_year_file(LedrikState& s, SaveWork& work, int year);
void finish_year_file(SaveWork& work);
