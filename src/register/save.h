// Saving the open account, as the loops that own it ask for it: the one call, what
// came of it, and the backup name of old that every save removes. The reconciliation
// the save runs first is in reconcile.h.
#pragma once
#include <cstdint>

struct LedrikState;

inline constexpr char TEMP_FILE_NAME[] = "TEMP.$$$";

enum class SaveOutcome {
    saved,       // the account is on disk, or its commit stands and the next opening
                 // puts the rest in place
    not_saved,   // nothing was written; the session is as it was before the save
};

// Whether the save records the bank statement of the session in the account's
// statement history: only an open statement is, and unless forced only one that
// balances.
enum class StatementSave {
    if_balanced,
    forced,      // saved with its difference
};

// Saves the entries of slots 1 to n - 1; slot n is never written. A save that cannot
// be written says why on row 25, waits for a key and gives everything back: the
// register, the account's header and name, and the screen.
SaveOutcome save_account(LedrikState& s, int16_t n, StatementSave statement = StatementSave::if_balanced);
