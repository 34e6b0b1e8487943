// "BALANCE.DAT": the balance of every saved account of the drive, two text lines each
// (the account key padded to 8, the balance text), in the order first saved. A save
// works out the file's new bytes before its commit, which puts them in place with the
// account's own files; what the summary has to tell comes once the account is saved.
#pragma once
#include "ledrik_state.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

inline constexpr char BALANCE_FILE_NAME[] = "BALANCE.DAT";
inline constexpr char MSG_TOO_MANY_BALANCES[] = "THERE ARE TO MANY FILES FOR THE BALANCE DATA FILE\n";

// What the summary has to tell once the account is saved.
enum class SummaryNote {
    none,
    no_room,     // a new account where 32 are kept: it is not added (row 25, a key)
    too_long,    // the file holds a 33rd record: the program ends
};

struct SummaryUpdate {
    std::optional<std::vector<uint8_t>> bytes;   // the file's new bytes; none: it stays as it is
    SummaryNote note = SummaryNote::none;
};

// The summary with the account's balance in it: the old file (none when there is no
// readable one) read into the table, the account's record replaced or added. Nothing
// is written or shown.
SummaryUpdate updated_balance_summary(const std::optional<std::vector<uint8_t>>& old_file,
                                      std::string_view account_name, Amount balance,
                                      std::span<BalanceRecord, BALANCE_ROWS> table);
// Tells the note: the refusal of a new account on row 25, or the end of the program.
void tell_summary_note(SummaryNote note);
