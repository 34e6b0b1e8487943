// An import of the bank's download into the open account, from ledrik --import=FILE:
// the file read with the account's import answers, the questions a first import asks,
// the review, and the register with the import applied (nothing saved yet).
#pragma once
#include "ledrik_state.h"

// Row 25, with the bell, then a key: a file that cannot be read (the download, or
// the account's NAME.FIT or NAME.IMR) and the reason, as a save names a file.
inline constexpr char MSG_IMPORT_CANNOT_READ[] = "CANNOT READ %s: %s";
// A download that asks again what was just answered.
inline constexpr char MSG_IMPORT_NOT_READ[] = "THE FILE DOES NOT READ WITH THE ANSWERS GIVEN - NOTHING WAS IMPORTED";

enum class ImportExit {
    back,     // the register again: the import applied, dropped or refused
    closed,   // the account was saved and closed from the statement screen the import opened
};

// Runs the import of s.import_file (taken, so it runs once) into the register whose
// line being typed is slot n, which moves on past the entries the import adds. Applied,
// the register is drawn again with them; when the download carries a ledger balance
// dated within it, the statement screen follows with that date and balance offered.
// Anything else leaves the register, the account and its files as they were.
ImportExit run_import(LedrikState& s, int& n);

// The disk is full before the import could be shown: says so on row 25, with the
// bell, and waits for a key, so the full-disk question that follows does not stand
// for the import; the import is not made. Nothing when no import was asked.
void drop_import_for_room(LedrikState& s);
