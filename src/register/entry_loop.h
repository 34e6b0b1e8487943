// The entry loop: one account opened, new entries typed at the foot of the register
// until F4, F5, Ctrl-C or a full memory or disk.
#pragma once
#include "editors.h"

// Shown after the bell.
inline constexpr char MSG_MEMORY_FULL[] = "COMPUTER MEMORY IS FULL - FINAL ENTRY DELETED!!!";
inline constexpr char MSG_DISK_FULL[] = "DISK FULL";
inline constexpr char MSG_DELETE_BACKUP[] = " - DELETE BACKUP (Y/N)? ";
inline constexpr char MSG_NOTHING_MORE_TO_TYPE[] = "NOTHING MORE CAN BE TYPED - F4 OR F5 SAVES, CTRL-C LEAVES WITHOUT SAVING";

void run_account(LedrikState& s);

// What a command handed back by an editor did to the open account.
enum class CommandOutcome {
    goes_on,   // no command for the account, or a save that could not be written: the
               // editor goes on as if the key had not been pressed
    closed,    // saved (F4) or abandoned (Ctrl-C, Y): the account is closed
};
// Acts on a command given while entry n is typed: F4 saves entries 1 to n - 1 and
// closes the account, F5 saves them and ends the program, a confirmed Ctrl-C closes it
// without saving.
CommandOutcome act_on_command(LedrikState& s, EditCommand command, int n);
