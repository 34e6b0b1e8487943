// The account file chooser: the accounts of the default drive, a name to open, F1 to
// change the drive, F5 to leave. It never returns. Its refusal of a name pauses as
// the banner does.
#pragma once

inline constexpr char MSG_ILLEGAL_FILENAME[] = "%cIllegal filename!!!!";

struct LedrikState;

[[noreturn]] void choose_account(LedrikState& s);
// The bell, "Illegal filename!!!!" on row 25 and the pause.
void show_illegal_filename();
// The short wait after the banner (n = 10000) and after an illegal name (n = 20000),
// cut short by a key, which stays for the next read.
void pause(int n);
