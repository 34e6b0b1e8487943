// The account file chooser: the accounts of the default drive, a name to open, F1 to
// change the drive, F5 to leave. It never returns.
#pragma once

inline constexpr char MSG_ILLEGAL_FILENAME[] = "%cIllegal filename!!!!";

[[noreturn]] void choose_account();
// The bell, "Illegal filename!!!!" on row 25 and the pause.
void show_illegal_filename();
