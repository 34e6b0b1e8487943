// The entry loop: one account opened, new entries typed at the foot of the register
// until F4, F5, Ctrl-C or a full memory or disk.
#pragma once

inline constexpr char MSG_MEMORY_FULL[] = "%cCOMPUTER MEMORY IS FULL - FINAL ENTRY DELETED!!!";
inline constexpr char MSG_DISK_FULL[] = "DISK FULL";
inline constexpr char MSG_DELETE_BACKUP[] = " - DELETE BACKUP (Y/N)? ";

void run_account();
