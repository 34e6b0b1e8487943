// The entry loop: one account opened, new entries typed at the foot of the register
// until F4, F5, Ctrl-C or a full memory or disk.
#pragma once

// Shown after the bell.
inline constexpr char MSG_MEMORY_FULL[] = "COMPUTER MEMORY IS FULL - FINAL ENTRY DELETED!!!";
inline constexpr char MSG_DISK_FULL[] = "DISK FULL";
inline constexpr char MSG_DELETE_BACKUP[] = " - DELETE BACKUP (Y/N)? ";
inline constexpr char MSG_NOTHING_MORE_TO_TYPE[] = "NOTHING MORE CAN BE TYPED - F4 OR F5 SAVES, CTRL-C LEAVES WITHOUT SAVING";

void run_account();
