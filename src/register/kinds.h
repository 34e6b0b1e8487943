// Transaction kinds: from the description and the account type, the column and sign
// of the amount, the check number and the kind flag of a new entry.
#pragma once
#include "editors.h"

// A new entry's kind and amount as far as they are typed, so that after a command the
// field it came from goes on where it stopped.
struct KindProgress {
    enum class Step { start, check_number, amount };
    Step step = Step::start;
    DigitField field;        // the check number or the amount being typed
    bool credit = false;     // the amount goes in the CREDIT column
    bool negative = false;   // the typed amount is stored negated
};

// Completes entry i's flags, check number, amount and balance; a command from one of
// its fields is handed back, and calling again with the same progress goes on.
EditCommand enter_card_kind(LedrikState& s, int i, KindProgress& p);
EditCommand enter_bank_kind(LedrikState& s, int i, KindProgress& p);
