// The room a save takes on its drive at its peak: the fresh copy of every file it may
// write stands beside the old one until the commit, each taking whole allocation units
// and a file of its own; the disk budget, from the drive's free room, that holds it
// back; and the room a leftover backup of an older save gives back.
#pragma once
#include "files/drives.h"

#include <cstdint>
#include <optional>
#include <string_view>

struct LedrikState;

// The calendar years whose files a save may write: one unbroken span, since a mark
// makes the save rewrite every later year file and create the missing ones between.
// Empty while first is above last.
struct YearSpan {
    int first = 0;
    int last = -1;

    bool empty() const { return first > last; }
    bool holds(int year) const { return first <= year && year <= last; }
};

// The span grown just enough to hold the year.
YearSpan span_with(YearSpan span, int year);

// Room on a drive: bytes in whole allocation units, and files (inodes).
struct DriveRoom {
    uint64_t bytes = 0;
    uint64_t inodes = 0;
};

// The import files a save writes once an import is applied: the size of each fresh
// copy, none for a file the save leaves as it is.
struct ImportRoom {
    std::optional<uint64_t> fit_bytes;       // NAME.FIT
    std::optional<uint64_t> answers_bytes;   // NAME.IMR

    friend bool operator==(const ImportRoom&, const ImportRoom&) = default;
};

// What the disk budget counts from, and the save it holds room back for.
struct DiskBudget {
    uint64_t room = 0;                          // free bytes beyond the units in reserve
    uint64_t unit = 0;                          // the drive's allocation unit
    uint64_t free_inodes = UNLIMITED_INODES;    // files the drive can still create
    YearSpan years;                             // the year files the held room covers
    DriveRoom held;                             // the save's peak beyond its entries
    bool statement = false;                     // the held room covers the statement history
    ImportRoom import;                          // and the import files
};

// What a save of the account (its current file name given) writing the year files of
// `years` may need at its peak beyond 34 bytes for each entry, on a drive of
// `unit`-byte allocation units: the current file's header, the largest catalog, those
// year files, the commit record, the largest balance summary, and up to a unit wasted
// by each file; and a new file for each of them, all there at once. A save that
// records a statement also writes the statement history afresh, a line longer; one
// after an import its import files.
DriveRoom save_room_beyond_entries(std::string_view current_file_name, YearSpan years, uint64_t unit,
                                   bool with_statement = false, const ImportRoom& import = {});

// The entries that fit in `room` bytes beside `held` ones (none when they do not),
// held in the 32-bit range.
int32_t records_beside(uint64_t room, uint64_t held);
// The files the drive can still create beside the `held` ones a save needs; below 0
// when the save itself would not find them.
int32_t inodes_beside(uint64_t free_inodes, uint64_t held);

// The years a save of the open account may write a file for as its register stands:
// from the earliest date of the register (the default date counted in) to the latest,
// and the years of the existing year files that the header names.
YearSpan register_year_span(const LedrikState& s);

// Makes the default drive current and sets disk_records_left (and disk_inodes_left)
// from its free room, or ends the program when two units or fewer are free. The room
// the account's save needs is held back once its register is loaded (budget_save_room).
void disk_budget(LedrikState& s);

// Once the open account's register is loaded: holds back from the disk budget the room
// its save needs at its peak, so that LEFT counts only entries that save can still take.
void budget_save_room(LedrikState& s);

// A date of `year` typed or changed in the register: outside the span the budget
// holds room for, a save may now create every missing year file from the span to it
// (and the longer current-file header past 2027), so LEFT shrinks by that room and by
// a file for each of those years.
void budget_years_to(LedrikState& s, int year);

// A statement opened in the session: from now on a save may record it, so LEFT shrinks
// by the room of the statement history's fresh copy and by its file. Held once.
void budget_statement_room(LedrikState& s);

// An import applied in the session: from now on a save writes its files too, so LEFT
// holds back the room of their fresh copies (and a file each) instead of what it held
// for them before.
void budget_import_room(LedrikState& s, const ImportRoom& import);

// Removes a "TEMP.$$$" that a save of an older kind left on the current drive; the
// room it took (its bytes in whole units of `unit`, and its file), or none when there
// was none to remove.
DriveRoom remove_leftover_backup(uint64_t unit);
