// The room a save takes on its drive at its peak: the fresh copy of every file it
// may write stands beside the old one until the commit, each taking whole allocation
// units; and the room a leftover backup of an older save gives back.
#pragma once
#include <cstdint>
#include <string_view>

// The bytes a save of the account (its current file name given) may need beyond 34
// for each entry, on a drive of `unit`-byte allocation units: the current file's
// header, the largest catalog, every year file the save may rewrite or create, the
// commit record, the largest balance summary, and up to a unit wasted by each file.
uint64_t save_room_beyond_entries(std::string_view current_file_name, uint64_t unit);

// Years past 2027 are counted as the register reaches them: once an entry (or the
// default date) of `year` is there, a save may create every missing year file up to
// it and write the current file's longer header. LEFT then shrinks by that room.
void budget_years_to(int year);

// Removes a "TEMP.$$$" that a save of an older kind left on the current drive; the
// bytes it took (in whole units of `unit`), or 0 when there was none to remove.
uint64_t remove_leftover_backup(uint64_t unit);
