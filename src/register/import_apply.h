// Applying an import to the open register, all or nothing: the entries it matched
// marked cleared, its new entries added in date order and marked cleared, and the
// lines' ids noted in the import files the next save writes.
#pragma once
#include "bank/import_review.h"
#include "import_pending.h"
#include "ledrik_state.h"

// Row 25, with the bell, when applying is refused; nothing of the import is kept.
inline constexpr char MSG_IMPORT_TOO_MANY[] = "ONLY %d NEW ENTRIES FIT - NOTHING WAS IMPORTED";
// When not one more entry fits, or the import's own files do not: also the words of
// an import the full disk stops before it is shown.
inline constexpr char MSG_IMPORT_NO_ROOM[] = "THERE IS NO ROOM FOR THE IMPORT - NOTHING WAS IMPORTED";
inline constexpr char MSG_IMPORT_OUT_OF_RANGE[] = "A BALANCE WOULD LEAVE THE RANGE OF AMOUNTS - NOTHING WAS IMPORTED";

enum class ApplyStatus {
    applied,
    too_many,       // the new entries do not fit in memory or on the disk
    out_of_range,   // a balance the register shows or the save writes would leave the range
};

struct ApplyResult {
    ApplyStatus status = ApplyStatus::applied;
    int fit = 0;   // too_many: how many new entries would have fitted
};

// The new entries the register can still take with the import's files held back on
// the disk: as many as leave LEFT at 1 or more, so the next typed entry is offered as
// always.
int new_entries_that_fit(const LedrikState& s);

// Applies the plan to the register whose line being typed is slot n, `files` being
// the import files as read, with the answers the import gave (answers_changed set when
// it gave any). Applied: the register holds the plan, n is the new line's slot, and
// the account's pending import is `files` with the plan's ids noted. Refused: nothing
// changed, the disk budget included.
ApplyResult apply_import(LedrikState& s, int& n, const ImportPlan& plan, PendingImport files);
