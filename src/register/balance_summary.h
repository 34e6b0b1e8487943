// "BALANCE.DAT": the balance of every saved account of the drive, two text lines each
// (the account key padded to 8, the balance text), in the order first saved.
#pragma once
#include <cstdint>

inline constexpr char BALANCE_FILE_NAME[] = "BALANCE.DAT";
inline constexpr char MSG_TOO_MANY_BALANCES[] = "THERE ARE TO MANY FILES FOR THE BALANCE DATA FILE\n";

// Records the balance of slot k (slot 0's reconciled balance when k is 0) under the
// open account's key, replacing its line or adding one.
void update_balance_summary(int16_t k);
