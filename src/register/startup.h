// The start of ledrik: the banner, the tables allocated once, the memory budget, and
// the hand-over to the account named on the command line.
#pragma once
#include "ledrik_state.h"

#include <string>
#include <vector>

// The start-up before any account: the state set afresh, text mode, banner, tables,
// drive, command keys.
void ledrik_start(LedrikState& s, const LedrikConfig& config = {});
// The whole program after the command line has been read: words are the arguments.
// The program and each in-process test build the one state it runs on.
void ledrik_main(LedrikState& s, const std::vector<std::string>& words, const LedrikConfig& config = {});

// Bytes the entry table may use: the free memory less the reserve; 0 below it.
unsigned memory_budget(const LedrikState& s);
