// An open account for in-process tests of ledrik: the account opened into the test's
// own LedrikState from the temporary drive, entries typed into the register as the
// entry loop does, and marks set as browse mode does.
#pragma once
#include "entries.h"
#include "ledrik_state.h"
#include "files/records.h"
#include "temp_drive.h"

#include <string>

// Starts the state afresh with a table of the given slots and opens the account:
// its current file when it exists (after finishing an interrupted save), else a new
// account of the given type, opening balance and year. False when the current file
// cannot be loaded.
bool open_test_account(LedrikState& s, const std::string& name, AccountType type = ACCOUNT_CHECKING,
                       Amount opening = 0, int year = 1986, unsigned slots = 200);

// Types the entry into slot next_slot as the entry loop does: balance from the slot
// before, linked into date order (but for the first of an empty account).
int type_entry(LedrikState& s, const EntryRecord& e);
void mark_cleared(LedrikState& s, int slot);
void mark_deleted(LedrikState& s, int slot);
