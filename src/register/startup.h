// The start of ledrik: the banner, the tables allocated once, the memory and disk
// budgets, and the hand-over to the account named on the command line.
#pragma once
#include "ledrik_state.h"

#include <string>
#include <vector>

// The start-up before any account: text mode, banner, tables, drive, command keys.
void ledrik_start(const LedrikConfig& config = {});
// The whole program after the command line has been read: words are the arguments.
void ledrik_main(const std::vector<std::string>& words, const LedrikConfig& config = {});

// Bytes the entry table may use: the free memory less the reserve; 0 below it.
unsigned memory_budget();
// Makes the default drive current and sets disk_records_left (and disk_inodes_left)
// from its free room, or ends the program when two units or fewer are free. The room
// the account's save needs is held back once its register is loaded (budget_save_room).
void disk_budget();
// The short wait after the banner (n = 10000) and after an illegal name (n = 20000),
// cut short by a key, which stays for the next read.
void pause(int n);
