// What an applied import leaves for the next save of the account: the imported ids
// (NAME.FIT) with the lines just noted, and the import answers (NAME.IMR), each with
// whether the save must write it. They live in the open account, so a save that
// cannot be written keeps them with everything else.
#pragma once
#include "bank/fitid_file.h"
#include "bank/import_answers.h"

struct PendingImport {
    FitFile fit;
    ImportAnswersFile answers;
    bool fit_changed = false;
    bool answers_changed = false;
};

// Whether the next save writes an import file at all.
inline bool import_pending(const PendingImport& p) { return p.fit_changed || p.answers_changed; }
